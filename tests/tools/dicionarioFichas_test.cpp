#include "support/baseTeste.h"

#include "store/consulta.h"

#include <gtest/gtest.h>

using namespace zovi;

namespace {

// Every sheet code with the caption of its node in the tree of sheets (18A has one per form of
// taxation; the rural variants show the caption of variant A).
const QList<std::pair<QString, QStringList>> TitulosArvore = {
    {"01", {"Dados Iniciais - F01"}},
    {"02", {"Dados Cadastrais - F02"}},
    {"03", {"Dados do Representante e do Responsável - F03"}},
    {"04A", {"Custo dos Bens e Serviços Vendidos - F04A"}},
    {"04AR", {"Custo dos Bens e Serviços Vendidos - F04A"}},
    {"04B", {"Despesas da Atividade Financeira - F04B"}},
    {"04C", {"Receitas e Despesas de Seguros, Previdência e Capitalização- F04C"}},
    {"05A", {"Despesas Operacionais - F05A"}},
    {"05AR", {"Despesas Operacionais - F05A"}},
    {"05B", {"Despesas Operacionais Instituições Financeiras - F05B"}},
    {"05C", {"Despesas Administrativas - F05C"}},
    {"06A", {"Resultado do Período de Apuração - F06A"}},
    {"06AR", {"Resultado do Período de Apuração - F06A"}},
    {"06B", {"Resultado do Período de Apuração - F06B"}},
    {"06C", {"Resultado do Período de Apuração - F06C"}},
    {"07", {"Lucro Inflacionário Realizado - F07"}},
    {"07R", {"Lucro Inflacionário Realizado - F07"}},
    {"08", {"Lucro da Exploração - F08"}},
    {"09A", {"Lucro Real - F09A"}},
    {"09AR", {"Lucro Real - F09A"}},
    {"09B", {"Lucro Real - F09B"}},
    {"09C", {"Lucro Real - F09C"}},
    {"10", {"Isenção e Redução do Imposto - F10"}},
    {"11", {"IR Mensal por Estimativa - F11"}},
    {"12A", {"IR sobre o Lucro Real - F12A"}},
    {"12B", {"IR sobre o Lucro Real - F12B"}},
    {"13", {"Receitas Incentivadas - F13"}},
    {"14A", {"IR sobre o Lucro Presumido - F14A"}},
    {"14B", {"IR sobre o Lucro Presumido e Cálculo da Isenção e Redução - F14B"}},
    {"15", {"IR sobre o Lucro Arbitrado - F15"}},
    {"16", {"CSLL - Mensal por Estimativa - F16"}},
    {"17", {"CSLL - Lucro Real - F17"}},
    {"17R", {"CSLL - Lucro Real - F17"}},
    {"18A",
     {"CSLL - Lucro Presumido - F18A", "CSLL - Lucro Arbitrado - F18A",
      "CSLL - Lucro Presumido/Arbitrado - F18A"}},
    {"18B", {"CSLL - Imunes ou Isentas - F18B"}},
    {"19", {"Cálculo do Imposto de Renda pelo RET - F19"}},
    {"20", {"Apuração dos Créditos da Contribuição para o PIS/Pasep - F20"}},
    {"21", {"Cálculo da Contribuição para o PIS/Pasep - Regime Não-Cumulativo - F21"}},
    {"22A", {"Cálculo da Contribuição para o PIS/Pasep - Regime Cumulativo - F22A"}},
    {"22B", {"Cálculo da Contribuição para o PIS/Pasep - Regime Cumulativo - F22B"}},
    {"22C", {"Cálculo da Contribuição para o PIS/Pasep - Regime Cumulativo- F22C"}},
    {"23A", {"Combustíveis - Alíquotas Diferenciadas - Cálculo do PIS/Pasep - F23A"}},
    {"23B", {"Produtos Farmacêuticos - Alíquotas Diferenciadas - Cálculo do PIS/Pasep - F23B"}},
    {"23C", {"Produtos de Perfumaria - Alíquotas Diferenciadas - Cálculo do PIS/Pasep - F23C"}},
    {"23D", {"Máquinas Agrícolas - Alíquotas Diferenciadas - Cálculo do PIS/Pasep - F23D"}},
    {"23E", {"Pneumáticos - Alíquotas Diferenciadas - Cálculo do PIS/Pasep - F23E"}},
    {"23F", {"Autopeças - Alíquotas Diferenciadas - Cálculo do PIS/Pasep - F23F"}},
    {"23G", {"Bebidas - Alíquotas Diferenciadas - Cálculo do PIS/Pasep - F23G"}},
    {"23H", {"Embalagens - Alíquotas por Unidade de Produto - Cálculo do PIS/Pasep - F23H"}},
    {"23I", {"Zona Franca - Alíquotas Diferenciadas - Cálculo do PIS/Pasep - F23I"}},
    {"23J", {"Papel Imune - Alíquotas Diferenciadas - Cálculo do PIS/Pasep - F23J"}},
    {"24", {"Apuração dos Créditos da Cofins - Regime Não-Cumulativo - F24"}},
    {"25", {"Cálculo da Cofins - Regime Não - Cumulativo (Incidência Total ou Parcial) - F25"}},
    {"26A", {"Cálculo da Cofins - Regime Cumulativo - F26A"}},
    {"26B", {"Cálculo da Cofins - F26B"}},
    {"26C", {"Cálculo da Cofins - F26C"}},
    {"27A", {"Combustíveis - Alíquotas Diferenciadas - Cálculo da Cofins - F27A"}},
    {"27B", {"Produtos Farmacêuticos - Alíquotas Diferenciadas - Cálculo da Cofins - F27B"}},
    {"27C", {"Produtos de Perfumaria - Alíquotas Diferenciadas - Cálculo da Cofins - F27C"}},
    {"27D", {"Máquinas Agrícolas - Alíquotas Diferenciadas - Cálculo da Cofins - F27D"}},
    {"27E", {"Pneumáticos - Alíquotas Diferenciadas - Cálculo da Cofins - F27E"}},
    {"27F", {"Autopeças - Alíquotas Diferenciadas - Cálculo da Cofins - F27F"}},
    {"27G", {"Bebidas - Alíquotas Diferenciadas - Cálculo da Cofins - F27G"}},
    {"27H", {"Embalagens - Alíquotas por Unidade de Produto - Cálculo da Cofins - F27H"}},
    {"27I", {"Zona Franca - Alíquotas Diferenciadas - Cálculo da Cofins - F27I"}},
    {"27J", {"Papel Imune - Alíquotas Diferenciadas - Cálculo da Cofins - F27J"}},
    {"28", {"Estabelecimentos Industriais ou Equiparados - F28"}},
    {"29", {"Apuração do Saldo do IPI - F29"}},
    {"30", {"Entradas e Créditos - F30"}},
    {"31", {"Saídas e Débitos - F31"}},
    {"32", {"Remetentes de Insumos/Mercadorias - F32"}},
    {"33", {"Entradas de Insumos/Mercadorias - F33"}},
    {"34", {"Destinatários de Produtos/Mercadorias/Insumos - F34"}},
    {"35", {"Saídas de Produtos/Mercadorias/Insumos - F35"}},
    {"36", {"Aplicações em Incentivos Fiscais - F36"}},
    {"37", {"Atividades Incentivadas - F37"}},
    {"38A", {"Operações com o Exterior - Pessoa Vinculada - F38A"}},
    {"38B", {"Operações com o Exterior - Pessoa Não Vinculada - F38B"}},
    {"39", {"Exportações - F39"}},
    {"40", {"Contratantes das Exportações - F40"}},
    {"41", {"Importações - F41"}},
    {"42", {"Contratantes das Importações - F42"}},
    {"43", {"Participações no Exterior - F43"}},
    {"44", {"Resultado do Período de Apuração - F44"}},
    {"45A", {"Ativo - Balanço Patrimonial - F45A"}},
    {"45B", {"Ativo - Balanço Patrimonial - F45B"}},
    {"45C", {"Ativo - Balanço Patrimonial - F45C"}},
    {"45D", {"Ativo - Balanço Patrimonial - F45D"}},
    {"46A", {"Passivo - Balanço Patrimonial - F46A"}},
    {"46B", {"Passivo - Balanço Patrimonial - F46B"}},
    {"46C", {"Passivo - Balanço Patrimonial - F46C"}},
    {"46D", {"Passivo - Balanço Patrimonial - F46D"}},
    {"47", {"Lucros ou Prejuízos Acumulados - F47"}},
    {"48", {"Origem e Aplicação de Recursos - F48"}},
    {"49", {"Identificação de Sócios ou Titular - F49"}},
    {"50A", {"Rendimentos de Dirigentes, Sócios ou Titular - F50A"}},
    {"50B", {"Rendimentos de Dirigentes - F50B"}},
    {"51", {"Coligadas ou Controladas - F51"}},
    {"52", {"Dados de Sucessoras - F52"}},
    {"53", {"IR Retido na Fonte - F53"}},
    {"54", {"Ativos no Exterior - F54"}},
    {"55", {"Fundos/Clubes de Investimento - F55"}},
    {"56A", {"Outras Informações - F56A"}},
    {"56B", {"Outras Informações - F56B"}},
    {"57", {"Refis - F57"}},
    {"58", {"Paes - F58"}},
};

class DicionarioFichas : public teste::TesteComBase {};

// "Custo dos Bens e Serviços Vendidos - F04A" names the sheet "Custo dos Bens e Serviços
// Vendidos"; a few captions have no blank before the hyphen.
QString TituloFicha(const QString &legenda) {
    return legenda.left(legenda.lastIndexOf("- F")).trimmed();
}

TEST_F(DicionarioFichas, UmaLinhaPorFichaComOTituloDaArvore) {
    ASSERT_EQ(TitulosArvore.size(), 106);
    EXPECT_EQ(ValorUnico("SELECT count(*) FROM DIC_FICHAS").toInt(), TitulosArvore.size());
    for (const auto &[codigo, legendas] : TitulosArvore) {
        EXPECT_EQ(
            ValorUnico("SELECT count(*) FROM DIC_FICHAS WHERE Nu_Ficha = ?", {codigo}).toInt(), 1)
            << codigo.toStdString();
        const QString descricao =
            ValorUnico("SELECT No_Descricao FROM DIC_FICHAS WHERE Nu_Ficha = ?", {codigo})
                .toString();
        QStringList esperadas;
        for (const auto &legenda : legendas)
            esperadas.append("Ficha " + codigo + " - " + TituloFicha(legenda));
        EXPECT_TRUE(esperadas.contains(descricao)) << descricao.toStdString();
        // The checks read the printed sheet number from characters 7 to 9.
        EXPECT_EQ(descricao.mid(6, 3).trimmed(), codigo.left(3));
    }
}

TEST_F(DicionarioFichas, CadaFichaTemSuaPastaNaOrdemDaArvore) {
    QSqlQuery q = Executa("Select a.*, b.No_Pasta from DIC_FICHAS a, DIC_PASTAS b "
                          " Where a.Nu_Pasta = b.Nu_Pasta ");
    int linhas = 0;
    QString primeira;
    while (q.next()) {
        if (!linhas++)
            primeira = q.value("Nu_Ficha").toString();
    }
    EXPECT_EQ(linhas, 106);
    EXPECT_EQ(primeira, "01");
    const QStringList pastas = {"Cadastro",           "IRPJ", "CSLL",       "RET",
                                "PIS/Pasep - Cofins", "IPI",  "Informações"};
    struct Caso {
        const char *ficha;
        int pasta;
    } casos[] = {{"03", 0}, {"04AR", 1}, {"18B", 2}, {"19", 3}, {"27J", 4}, {"35", 5}, {"58", 6}};
    for (const auto &c : casos)
        EXPECT_EQ(ValorUnico("SELECT b.No_Pasta FROM DIC_FICHAS a JOIN DIC_PASTAS b ON "
                             "a.Nu_Pasta = b.Nu_Pasta WHERE a.Nu_Ficha = ?",
                             {c.ficha})
                      .toString(),
                  pastas[c.pasta])
            << c.ficha;
}

TEST_F(DicionarioFichas, LinhasDaFichaCabemNaSuaTabela) {
    // The table holds one Linha_ column per item of the sheet: up to its last item when its
    // lines are written, else as many as its Nu_Max_Linhas lines (44 and 47 carry heading
    // lines without item).
    QSqlQuery q = Executa("SELECT Nu_Ficha, Nu_Max_Linhas, No_Tabela, (SELECT max(Nu_item) "
                          "FROM DIC_LINHAS l WHERE l.Nu_Ficha = f.Nu_Ficha) FROM DIC_FICHAS f "
                          "WHERE Nu_Ult_Lin_Util_col1 > 0");
    int fichas = 0;
    while (q.next()) {
        ++fichas;
        const QString codigo = q.value(0).toString();
        int itens = q.value(1).toInt();
        if (codigo == "19")
            itens = 28; // seven lines in each of the four quarters
        else if (!q.value(3).isNull())
            itens = q.value(3).toInt();
        else if (codigo == "44")
            itens = 14;
        else if (codigo == "47")
            itens = 18;
        EXPECT_TRUE(NomesColunas(q.value(2).toString())
                        .contains(QString("Linha_%1").arg(itens, 2, 10, QChar('0'))))
            << codigo.toStdString();
    }
    EXPECT_EQ(fichas, 83);
}

} // namespace
