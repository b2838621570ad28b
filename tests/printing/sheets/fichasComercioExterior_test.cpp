/*
 * Prints the foreign trade sheets: operations on 39 and 41, and the people involved in them on 40
 * and 42. There are two routes. For the current sheet the rows are in form.RsFicha, and the
 * people's sheet gets the chosen operation as a list of ready-made texts. For the folder the
 * operations are in form.RsFichaPai and the people in form.RsFicha, and the operations are printed
 * before their people. Counters kept on the form are checked along with the text.
 */
#include "support/fichasImpressaoTeste.h"
#include "printing/sheets/fichasComercioExterior.h"
#include "sheets/engine/configuracaoFicha.h"
#include "sheets/engine/estadoFicha.h"

#include <gtest/gtest.h>

using namespace zovi;
using namespace zovi::teste;

namespace {

using FichasComercioExterior = ImpressaoFichasTeste;

// A complete operation; tests vary the type and order number. The amounts from 10000 to 40000 all
// differ, so a printed 1,00, 2,00, 3,00 or 4,00 points to one column. Money prints with two
// decimals, 12345000 as 1.234,50, while the interest rates keep four, 12345 as 1,2345.
QVariantMap Operacao(const QString &tipo, int ordem) {
    return {{"Co_Tipo_Operacao", tipo},
            {"Nu_Ordem", ordem},
            {"Va_Total", qlonglong(12345000)},
            {"No_Descricao", "Máquinas"},
            {"Co_Produto_NCM", "84713012"},
            {"Qt_produto_NCM", 0},
            {"No_Unidade_Medida", "UN"},
            {"In_Op_Sujeita_Ajuste", true},
            {"In_Metodo_Ajuste", "1"},
            {"Va_Preco_Medio_Praticado", qlonglong(10000)},
            {"Va_Preco_Medio_Apurado", qlonglong(20000)},
            {"Va_Ajuste", qlonglong(30000)},
            {"Va_Juros", qlonglong(40000)},
            {"Va_Taxa_Juros_Minimo", qlonglong(12345)},
            {"Va_Taxa_Juros_Maximo", qlonglong(23456)},
            {"Co_Natureza_CNC", "12345"},
            {"No_Moeda", "Dólar"}};
}

// Country and condition are codes that are printed as names: 004 as AFEGANISTAO and condition 1 as
// Pessoa Vinculada.
QVariantMap Pessoa(int n) {
    return {{"N", n},
            {"No_Empresa", "Contratante"},
            {"Co_pais", "004"},
            {"Va_Operacao", qlonglong(50000)},
            {"In_Condicao_Pessoa", "1"}};
}

// Type 4 is a financial operation: it prints interest rates and currency and omits the total,
// although the row carries one.
TEST_F(FichasComercioExterior, OperacaoFinanceiraSemTotal) {
    form.RsFicha = Registros({Operacao("4", 3)});
    ImprimeOperacoesTC(form, "39");
    EXPECT_EQ(Achado("3.").texto, "3.Exportações: Operações Financeiras");
    EXPECT_FALSE(FoiImpresso("Total da Operação"));
    EXPECT_EQ(Achado("Valor do Ajuste: ").texto, "Valor do Ajuste: 3,00");
    EXPECT_EQ(Achado("Taxa Juros Mínima: ").texto, "Taxa Juros Mínima: 1,2345");
    EXPECT_NEAR(FimDe(Achado("Moeda: Dólar")), Largura() - 1, 0.05);
    // The 3 in the heading is the row's Nu_Ordem, whereas this counter counts operations printed,
    // so one operation leaves it at 1.
    EXPECT_EQ(form.SeqOperacaoImpressa, 1);
    EXPECT_EQ(form.LinhasPagina, 6);
}

// Goods with quantity 0: "Quantidade: " alone at the right.
TEST_F(FichasComercioExterior, BensSemQuantidade) {
    // Type 1 is goods, the kind that prints NCM code, quantity and total. The zero must not appear
    // as a number after the label.
    form.RsFicha = Registros({Operacao("1", 1)});
    ImprimeOperacoesTC(form, "39");
    const zovi::teste::Impresso &quantidade = Achado("Quantidade: ");
    EXPECT_EQ(quantidade.texto, "Quantidade: ");
    EXPECT_NEAR(FimDe(quantidade), Largura() - 1, 0.05);
    EXPECT_EQ(Achado("Código NCM: ").texto, "Código NCM: 8471.30.12");
    EXPECT_EQ(Achado("Total da Operação: ").texto, "Total da Operação: 1.234,50");
    EXPECT_EQ(Achado("Máquinas").coluna, 15);
}

// Sheet 41: the import methods and no arbitration line; sheet 39 the arbitration line first.
TEST_F(FichasComercioExterior, MetodosDeImportacaoEExportacao) {
    // The sheet code selects the wording: the same set of fields gives "Importações" on 41 and
    // "Exportações" on 39. Method 1 on sheet 41 prints as PIC.
    form.RsFicha = Registros({Operacao("2", 1)});
    ImprimeOperacoesTC(form, "41");
    EXPECT_EQ(Achado("1.").texto, "1.Importações: Serviços");
    EXPECT_EQ(Achado("Método: ").texto, "Método: PIC - Preços Independentes Comparados");
    EXPECT_EQ(Achado("        Preço Parâmetro: ").texto, "        Preço Parâmetro: 1,00");
    EXPECT_FALSE(FoiImpresso("Operação Sujeita"));
    EXPECT_EQ(form.LinhasPagina, 1 + 6);

    NovoDocumento();
    QVariantMap exportacao = Operacao("3", 1);
    // Method 4 on sheet 39 prints as CAP. The adjustment flag is false, so the arbitration line
    // ends in "Não", and the method is still printed below it.
    exportacao["In_Metodo_Ajuste"] = "4";
    exportacao["In_Op_Sujeita_Ajuste"] = false;
    form.RsFicha = Registros({exportacao});
    ImprimeOperacoesTC(form, "39");
    EXPECT_EQ(Achado("Operação Sujeita").texto,
              "Operação Sujeita a Arbitramento (Art.14 da IN OVN nº 243/2002): Não");
    EXPECT_EQ(Achado("Método: ").texto,
              "Método: CAP - Custo de Aquisição/Produção mais Tributos e Lucro");
    EXPECT_GT(Achado("Método: ").linha, Achado("Operação Sujeita").linha);
    EXPECT_EQ(Achado("Preço Praticado: ").texto, "Preço Praticado: 2,00");
}

// Folder mode: an operation without persons prints no title of sheet 40; with persons, the
// title and each person.
TEST_F(FichasComercioExterior, PessoasNaPasta) {
    FichaEmMontagem montagem;
    Carrega_Config_Ficha(montagem, 2, "40");
    // The title is taken from the loaded configuration, so the test does not depend on its
    // wording.
    const QString titulo40 = montagem.RegConfigFicha.No_Descricao_Impressao;
    form.RsFichaPai = Registros({Operacao("5", 1)});
    ImprimeOperacoesTCPasta(form, "39");
    // RsFicha has no people yet, so this call must print nothing that looks like a sheet 40, title
    // included.
    ImprimeContratantesTCPasta(form, "40");
    EXPECT_FALSE(Textos().contains(titulo40));
    EXPECT_EQ(form.SeqOperacaoImpressa, 1);

    // No new document is started: the title appears after the earlier check has already shown it
    // absent, so it can only come from this second call.
    form.RsFicha = Registros({Pessoa(1), Pessoa(2)});
    ImprimeContratantesTCPasta(form, "40");
    EXPECT_TRUE(Textos().contains(titulo40));
    EXPECT_EQ(Textos().filter(".Nome da Pessoa Jurídica/Física: Contratante").size(), 2);
    EXPECT_EQ(Achado("País: ").texto, "País: AFEGANISTAO");
    EXPECT_EQ(Achado("País: ").coluna, 5);
    EXPECT_EQ(Achado("Condição da Pessoa").texto,
              "Condição da Pessoa Envolvida na Operação: Pessoa Vinculada");
}

// Current sheet: the chosen operation's heading; no description lines for financial operations.
TEST_F(FichasComercioExterior, PessoasDaOperacaoCorrente) {
    form.RsFicha = Registros({Pessoa(1)});
    // The list is read by position: NCM code, operation, total, description, order number. The
    // print rearranges it, putting the operation first and the NCM code ten spaces after it on the
    // same line, and splits the description so that its text stands alone at column 13.
    ImprimeContratantesTC(form, "42",
                          {"Código NCM: 8471.30.12", "Importações: Bens",
                           "Total da Operação: 1.234,50", "Descrição: Máquinas pesadas",
                           "Número de Ordem: 7"});
    EXPECT_TRUE(Textos().contains("Número de Ordem: 7"));
    EXPECT_TRUE(
        Textos().contains("Importações: Bens" + QString(10, ' ') + "Código NCM: 8471.30.12"));
    EXPECT_EQ(Achado("Máquinas pesadas").coluna, 13);
    EXPECT_TRUE(FoiImpresso("Descrição:"));

    NovoDocumento();
    form.RsFicha = Registros({Pessoa(1)});
    // A financial operation leaves the first and fourth positions empty and has interest in the
    // third. The empty places must be kept, since the order number is expected in the fifth.
    ImprimeContratantesTC(
        form, "42",
        {"", "Importações: Operações Financeiras", "Juros: 4,00", "", "Número de Ordem: 8"});
    EXPECT_FALSE(FoiImpresso("Descrição:"));
    EXPECT_TRUE(FoiImpresso("1.Nome da Pessoa"));
}

} // namespace

namespace {

// A kind without its row in the code table prints an empty name, as every code of the sheets.
TEST_F(FichasComercioExterior, TipoSemNome) {
    // With an empty type the heading shrinks to the order number and its dot, and no message may
    // be shown.
    form.RsFicha = Registros({Operacao("", 9)});
    ImprimeOperacoesTC(form, "41");
    EXPECT_TRUE(Textos().contains("9."));
    EXPECT_TRUE(caixa.exibidas.isEmpty());
}

} // namespace
