/*
 * Prints a sheet that has no records as a form to fill in by hand. Each template is a list of
 * layout steps (moves, texts, blank places, sizes) that touches no printer. ImprimeFichaEmBranco
 * sets the font, prints the header, looks the list up by sheet code and hands it to
 * ExecutaLeiaute. Sheet 44 takes its own path, since its rows come from the line dictionary loaded
 * at print time. The lists sit in one static table and carry no printer state, so font, weight and
 * size must be set before a list is run.
 */
#include "printing/sheets/fichaEmBranco.h"

#include "printing/paginaFicha.h"
#include "printing/sheets/fichasExterior.h"
#include "printing/sheets/leiauteImpressao.h"
#include "printkit/paginaImpressao.h"
#include "sheets/engine/configuracaoFicha.h"
#include "sheets/engine/dicionarioLinhas.h"
#include "sheets/engine/estadoFicha.h"
#include "store/perfilFicha.h"

#include <QHash>

namespace zovi {

namespace {

using namespace Leiaute;

// Blank places at the right margin.
const QString ValorCurtoEmBranco = "  ,    ";
// The blanks after the comma decide how far it stands from the right margin: 4 in the short place,
// 6 here and 9 in the long one. Trimming these strings would move the comma.
const QString ValorEmBranco = "  ,      ";
const QString ValorLongoEmBranco = "  ,         ";
const QString DataEmBranco = "  /  /   ";
const QString LinhaEmBranco44 = "'    ";

// The lines of sheet 44 that carry no value place.
bool LinhaSemValor44(int indice) {
    // The index counts from 0, so these are the first, fifteenth and sixteenth lines. The test
    // looks at the position and not at the description, so it has to follow the order of the
    // dictionary lines.
    return indice == 0 || indice == 14 || indice == 15;
}

// Tamanho(8) closes the fixed part, so the column heading still has the size in force before it
// and only the value rows are printed smaller.
QList<PassoLeiaute> Modelo19() {
    const QStringList rotulos = {"   01. Parc. do Result. das Aplicações",
                                 "   02. (-) Compensações",
                                 "   03. Base de Cálculo",
                                 "   04. Cál. do Imposto à Aliq. de 20%",
                                 "   05. Contrib. do(s) Patrocinadore(s)",
                                 "   06. Limitador",
                                 "   07. Imposto"};
    QList<PassoLeiaute> passos = {
        Em(3, "01.Identificação do Plano/Conjunto de Planos/FAPI:"),
        NovaLinha(),
        Texto("   Número de Planos: "),
        NovaLinha(),
        Texto("   Plano/Conjunto de Planos/FAPI Patrocinado por: "),
        Avanca(),
        Texto("   (   ) Pessoa(s) Física(s)" + B(4) + "(   ) Pessoa(s) Jurídica(s)" + B(4) +
              "(   ) Pessoa(s) Jurídica(s) Imune(s)" + B(4)),
        NovaLinha(),
        Texto("   CNPJ do Principal Patrocinador/FAPI:"),
        Vazia(),
        NovaLinha(),
        Texto("   Discriminação", true),
        // Built from an empty text each time, whatever was printed before.
        Texto(B(12) + "1º Trimestre" + B(5) + "2º Trimestre" + B(5) + "3º Trimestre" + B(5) +
              "4º Trimestre" + B(1)),
        Tamanho(8),
    };
    // Four ticks with 18 blanks between them mark the quarters. Behind a label padded to 49
    // characters they fall at characters 49, 68, 87 and 106, counted from 0. leftJustified does
    // not cut, so a longer label would push its ticks to the right.
    const QString valores = "'" + B(18) + "'" + B(18) + "'" + B(18) + "'";
    for (const QString &rotulo : rotulos)
        passos << NovaLinha() << Texto(rotulo.leftJustified(49) + valores);
    return passos;
}

QList<PassoLeiaute> Modelo28() {
    return {Avanca(),
            Texto("CNPJ do Estabelecimento:"),
            Avanca(),
            Texto("Código/Tipo de Estabelecimento:"),
            NovaLinha(),
            Texto("Código da Atividade Econômica do Estabelecimento(CNAE-Fiscal):"),
            Avanca(),
            Texto("Regime Especial de Substituição Tributária: (  )Substituto  (  )Substituído"),
            Avanca(),
            Texto("Escrituração por Processamento Eletrônico: (  )Sim   ( )Não"),
            Avanca(),
            Texto("Periodo da Atividade: ___/___/_____    a    ___/___/_____")};
}

// The column headings of 32 to 35 and their line of blank places.
QList<PassoLeiaute> Modelo32a35(const QString &ficha) {
    // segunda stays empty where the heading takes one line; emBranco is the row with the tick for
    // the amount and the S/N choice.
    struct Cabecalho {
        QString primeira, segunda, emBranco;
    };
    // The blanks in emBranco are tied to the heading: the tick falls on the character just after
    // the word Valor. In sheet 32 that word takes characters 54 to 58, counted from 0, and the
    // tick stands at 59; in sheet 33 it takes 63 to 67 and the tick stands at 68. When a heading
    // text changes, the blanks have to follow.
    static const QHash<QString, Cabecalho> cabecalhos = {
        {"32",
         {"Ordem" + B(11) + "CNPJ/CPF" + B(30) + "Valor" + B(7) + "Substituição Tributária",
          {},
          B(59) + "'" + B(18) + "S/N"}},
        {"33",
         {"Ordem" + B(5) + "Classificação" + B(8) + "Ex" + B(7) + "Insumos/" + B(14) + " Valor " +
              B(8) + "Substituição",
          B(16) + "Fiscal" + B(20) + "Mercadorias" + B(28) + "Tributária",
          B(68) + "'" + B(15) + "S/N"}},
        {"34",
         {"Ordem" + B(11) + "CNPJ/CPF" + B(28) + "Valor" + B(9) + "Substituição Tributária",
          {},
          B(57) + "'" + B(19) + "S/N"}},
        {"35",
         {"Ordem" + B(5) + "Classificação" + B(8) + "Ex" + B(6) + "Produtos/Mercadorias/" + B(6) +
              " Valor " + B(4) + "Substituição",
          B(16) + "Fiscal" + B(24) + "   Insumos " + B(24) + "Tributária",
          B(72) + "'" + B(11) + "S/N"}},
    };
    // On a const QHash this operator returns a copy and inserts nothing. Binding it to a const
    // reference keeps the temporary alive until the function returns.
    const Cabecalho &cabecalho = cabecalhos[ficha];
    QList<PassoLeiaute> passos = {Tamanho(10), NovaLinha(), Texto(cabecalho.primeira)};
    if (!cabecalho.segunda.isEmpty())
        passos << Texto(cabecalho.segunda);
    passos << Desce(0.25) << Texto(cabecalho.emBranco);
    return passos;
}

// The blanks make up for the length of the left text, so the right-hand boxes line up at character
// 43 of each text: 18 + 25 for 75%, 21 + 22 for 37,50%, 23 + 20 for BEFIEX, 30 + 13 for
// Reinvestimento. A changed label needs a changed count.
QList<PassoLeiaute> Modelo37() {
    const QList<std::tuple<QString, int, QString>> pares = {
        {"( ) Redução de 75%", 25, "( ) Modernização"},
        {"( ) Redução de 70%", 25, "( ) Ampliação"},
        {"( ) Redução de 50%", 25, "( ) Diversificação"},
        {"( ) Redução de 37,50%", 22, "( ) Manutenção de Empreendimento"},
        {"( ) Redução de 33,33%", 22, "( ) Veículos Automotores"},
        {"( ) BEFIEX até 31/12/87", 20, "( ) Componentes de Veículos"},
        {"( ) Redução por Reinvestimento", 13, "( ) Exportação"},
    };
    QList<PassoLeiaute> passos = {
        NovaLinha(), Texto("Beneficío Fiscal:", true),
        Em(20, "( ) Isenção" + B(22) + "Projeto:  ( ) Novo Empreendimento")};
    for (const auto &[esquerda, brancos, direita] : pares)
        passos << Desce(0.15) << Em(20, esquerda + B(brancos) + direita);
    passos << Desce(0.15) << Em(59, "( ) Outros") << Vazia() << NovaLinha()
           << Texto("Ato Concessório: Natureza e Número:" + B(15) +
                    "Prazo de Vigência:  / /  a  / /");
    return passos;
}

// OperacaoDeExportacao picks the title, the price methods and the arbitration question. The groups
// that goods and services have in common are built once and appended twice, so a change to one of
// them shows in both sections.
QList<PassoLeiaute> Modelo39e41(const QString &ficha) {
    const bool exportacao = OperacaoDeExportacao(ficha);
    const QStringList metodos =
        exportacao ? QStringList{"(  )PVEx - Preço de Venda nas Exportações",
                                 "(  )PVA - Preço de Venda por Atacado menos Lucro",
                                 "(  )PVV - Preço de Venda a Varejo menos Lucro",
                                 "(  )CAP - Custo de Aquisição/Produção mais Tributos e Lucro"}
                   : QStringList{"(  )PIC - Preço Independentes Comparados",
                                 "(  )PRL 20% - Revenda - Preço de Revenda menos Lucro",
                                 "(  )PRL 60% - Produção - Preço de Revenda menos Lucro",
                                 "(  )CPL - Custo de Produção mais Lucro"};
    const QList<PassoLeiaute> totalEDescricao = {Vazia(), Em(9, "Total da Operação: "), Vazia(),
                                                 Em(9, "Descrição: ")};
    QList<PassoLeiaute> arbitramentoMetodosPrecos;
    if (exportacao)
        arbitramentoMetodosPrecos
            << Vazia()
            << Em(9, "Operação Sujeita a Arbitramento (Art.14 da IN OVN nº 243/2002):  Sim ( )  "
                     "Não ( ) ");
    arbitramentoMetodosPrecos << Vazia() << Em(9, "Método: ", true);
    for (qsizetype i = 0; i < metodos.size(); ++i) {
        // The first method stays on the row that the label left open; from the second on, each
        // goes a quarter line down. The four boxes thus stand under one another at column 16.
        if (i > 0)
            arbitramentoMetodosPrecos << Desce(0.25);
        arbitramentoMetodosPrecos << Em(16, metodos[i]);
    }
    arbitramentoMetodosPrecos << Vazia() << Vazia()
                              << Em(9, "Preço Parâmetro: " + B(14) + "Preço Praticado:" + B(14) +
                                           "Valor do Ajuste:");

    QList<PassoLeiaute> passos = {Tamanho(10),
                                  Vazia(),
                                  Desce(0.25),
                                  Em(3, exportacao ? "Exportações: " : "Importações: ", true),
                                  Em(24, "(  )Bens"),
                                  Em(24, "(  )Serviços"),
                                  Em(24, "(  )Direitos"),
                                  Em(24, "(  )Operações Financeiras"),
                                  Em(24, "(  )Não Especificadas"),
                                  Vazia(),
                                  Vazia(),
                                  Em(3, "Bens")};
    passos << totalEDescricao << Vazia()
           << Em(9, "Código NCM: " + B(12) + "Quantidade: " + B(12) + "Unidade de Medida: ")
           << arbitramentoMetodosPrecos;
    passos << Vazia() << Em(3, "Serviços e Direitos") << totalEDescricao
           << arbitramentoMetodosPrecos;
    passos << Vazia() << Vazia() << Vazia() << Em(3, "Operações Financeiras") << Vazia()
           << Em(9, "Valor do Ajuste:") << Vazia() << Em(9, "Juros:") << Vazia()
           << Em(9, "Taxa Juros Mínima:" + B(25) + "Taxa Juros Máxima:") << Vazia()
           << Em(9, "Código CNC:" + B(32) + "Moeda:");
    passos << Vazia() << Vazia() << Vazia() << Em(3, "Não Especificadas") << Vazia()
           << Em(9, "Total da Operação:") << Vazia() << Em(9, "Valor do Ajuste:");
    return passos;
}

// A step with the true flag leaves its row open for the next text, so the four headings from Nome
// da Pessoa on share a row at columns 3, 30, 40 and 65. The right-hand column then runs on alone:
// a box starts at 65 and the rest of its text at 69, past the four characters of the box.
QList<PassoLeiaute> Modelo40e42(const QString &ficha) {
    const bool exportacao = ficha == "40";
    return {Tamanho(10),
            Vazia(),
            Avanca(),
            Texto(exportacao ? "EXPORTAÇÃO" : "IMPORTAÇÃO"),
            Vazia(),
            Em(5, "Número de Ordem:"),
            Desce(0.25),
            Em(5, exportacao ? "Exportações:" : "Importações:", true),
            Em(45, "Descrição: "),
            Desce(0.25),
            Em(5, "Total da Operação/Juros:", true),
            Em(45, "Código NCM/CNC: "),
            Desce(0.25),
            Vazia(),
            Desce(0.25),
            Em(3, "CONTRATANTES"),
            Vazia(),
            Em(3, "Nome da Pessoa", true),
            Em(30, "País", true),
            Em(40, "Valor da Operação", true),
            Em(65, "Condição da Pessoa"),
            Desce(0.25),
            Em(3, "(Jurídica/Física)", true),
            Em(65, "Envolvida na Operação:"),
            Desce(0.25),
            Em(65, "(  )Considerada Vinculada"),
            Desce(0.25),
            Em(65, "(  )Interposta Pessoa -"),
            Desce(0.25),
            Em(69, "Transação com Vinculada"),
            Desce(0.25),
            Em(65, "(  )Residente/Domiciliada"),
            Desce(0.25),
            Em(69, "em País com Tributação"),
            Desce(0.25),
            Em(69, "Favorecida")};
}

QList<PassoLeiaute> Modelo43() {
    QList<PassoLeiaute> passos = {NovaLinha(), Desce(0.25), Texto("Nome da Empresa: "), NovaLinha(),
                                  Texto("Tipo de Empresa:")};
    for (const QString &tipo :
         QStringList{"( ) Filial", "( ) Sucursal", "( ) Controlada", "( ) Coligada"})
        passos << Desce(0.25) << Em(19, tipo);
    passos << NovaLinha() << Texto("País: ");
    const QList<std::pair<QString, QString>> valores = {
        {"Participação", "    %"},
        {"Ativo Total", "    ,"},
        {"Patrimônio Líquido", "    ,"},
        {"Lucros Disponibilizados", "    ,"},
        {"Imposto de Renda Retido na Fonte", "    ,"}};
    // The blank place goes to column 70 and not to the right margin, so the percent sign and the
    // commas, each after four blanks, stand in one column.
    for (const auto &[rotulo, emBranco] : valores)
        passos << NovaLinha() << Texto(rotulo, true) << Em(70, emBranco);
    return passos;
}

// Labels, each after a step (the first at 3); a label with a blank place prints it at the right.
QList<PassoLeiaute> Rotulos(const QList<std::pair<QString, QString>> &rotulos) {
    // The second text of a pair decides the shape of the row. CPF/CNPJ has none and is printed
    // alone; Percentual S/Capital Total has one, so its label leaves the row open and Direita
    // fills it. The flag and the Direita step hang on the same test and must change together.
    QList<PassoLeiaute> passos;
    for (qsizetype i = 0; i < rotulos.size(); ++i) {
        const auto &[rotulo, emBranco] = rotulos[i];
        if (i == 0)
            passos << Em(3, rotulo, !emBranco.isEmpty());
        else
            passos << Avanca() << Texto(rotulo, !emBranco.isEmpty());
        if (!emBranco.isEmpty())
            passos << Direita(emBranco);
    }
    return passos;
}

// The heading between the two rules is set in 10 points. The second Tamanho brings the amounts
// back to 9; without it they would take the size of the heading.
QList<PassoLeiaute> Modelo50B() {
    return {Em(3, "CNPJ:"),
            NovaLinha(),
            Texto("NOME:"),
            Vazia(),
            Regua(),
            Desce(0.25),
            Tamanho(10),
            Em(3, "Discriminação"),
            Desce(0.25),
            Regua(),
            Vazia(),
            Tamanho(9),
            Em(6, "Rendimentos", true),
            Direita(ValorEmBranco),
            Desce(0.25),
            Em(6, "Imposto de Renda Retido na Fonte", true),
            Direita(ValorEmBranco)};
}

// The three texts at column 60 stack one heading over three rows. In the last row the percent
// signs are characters 18 and 39 of a text starting at column 12, to stand below Total and
// Votante, characters 18 and 38 of a text starting at column 10.
QList<PassoLeiaute> Modelo51() {
    return {Em(3, " CNPJ: ", true),
            Em(35, "Nome Empresarial: "),
            Vazia(),
            Vazia(),
            Desce(0.25),
            Em(20, "Percentual sobre o Capital:" + B(17), true),
            Em(60, "Resultado de" + B(8) + "Código do País"),
            Em(60, "Equivalência"),
            Em(60, "Patrimonial"),
            Vazia(),
            Em(10, B(18) + "Total" + B(15) + "Votante"),
            Vazia(),
            Desce(0.5),
            Em(12, "," + B(17) + "%" + B(20) + "%" + B(19) + ",")};
}

QList<PassoLeiaute> Modelo52() {
    QList<PassoLeiaute> passos;
    const QStringList rotulos = {"Evento: ", "Data: ", "CNPJ da Sucessora:", "Nome Empresarial:",
                                 "Percentual do Patrimônio Líquido:"};
    // The five labels share the long blank place, the date included; only the first is placed by
    // column, as no move comes before it.
    for (qsizetype i = 0; i < rotulos.size(); ++i) {
        if (i == 0)
            passos << Em(3, rotulos[i], true);
        else
            passos << NovaLinha() << Texto(rotulos[i], true);
        passos << Direita(ValorLongoEmBranco);
    }
    return passos;
}

QList<PassoLeiaute> Modelo53() {
    return {Em(3, "CNPJ da Fonte Pagadora: "),
            NovaLinha(),
            Texto("Nome: "),
            Vazia(),
            Em(6, "Código da Receita:", true),
            Direita(ValorEmBranco),
            Desce(0.5),
            Em(6, "Rendimento Bruto:", true),
            Direita(ValorEmBranco),
            Desce(0.5),
            Em(6, "Imposto de Renda Retido na Fonte:", true),
            Direita(ValorEmBranco)};
}

QList<PassoLeiaute> Modelo54() {
    // One text serves both rows, so the value can be given at two dates written over the
    // underscores.
    const QString valor = "Valor em __/__/____ (R$):" + B(25) + "'";
    return {Em(3, "Tipo de Ativo:"),
            NovaLinha(),
            Texto("País:"),
            NovaLinha(),
            Texto("Discriminação:"),
            NovaLinha(),
            Texto(valor),
            NovaLinha(),
            Texto(valor)};
}

QList<PassoLeiaute> Modelo55() {
    QList<PassoLeiaute> passos = {Em(3, "CNPJ: "), NovaLinha(),
                                  Texto("Posição no Final do Período")};
    for (const QString &rotulo :
         QStringList{"Quantidade de Quotistas: ", "Quantidade de Quotas: ", "Patrimônio: "})
        passos << Desce(0.15) << Em(5, rotulo, true) << Direita(ValorCurtoEmBranco);
    passos << Vazia() << Desce(0.15) << Em(3, "Data de Abertura", true) << Direita(DataEmBranco)
           << Desce(0.15) << Em(3, "Data de Encerramento", true) << Direita(DataEmBranco);
    return passos;
}

// The template of each sheet code, built once.
const QHash<QString, QList<PassoLeiaute>> &Modelos() {
    // The lambda runs at the first call and its result lives until the program ends, so iterators
    // into it stay valid for the caller. Sheet 44 is absent because it is printed before the
    // lookup is reached.
    static const QHash<QString, QList<PassoLeiaute>> modelos = [] {
        QHash<QString, QList<PassoLeiaute>> m;
        m["19"] = Modelo19();
        m["28"] = Modelo28();
        for (const QString &ficha : QStringList{"32", "33", "34", "35"})
            m[ficha] = Modelo32a35(ficha);
        m["37"] = Modelo37();
        m["39"] = Modelo39e41("39");
        m["41"] = Modelo39e41("41");
        m["40"] = Modelo40e42("40");
        m["42"] = Modelo40e42("42");
        m["43"] = Modelo43();
        m["49"] = Rotulos({{"CPF/CNPJ:", {}},
                           {"Nome:", {}},
                           {"Qualificação:", {}},
                           {"País:", {}},
                           {"Percentual S/Capital Total", ValorEmBranco},
                           {"Percentual S/Capital Votante", ValorEmBranco},
                           {"CPF do Representante:", {}}});
        m["50A"] = Rotulos({{"CPF/CNPJ:", {}},
                            {"Nome:", {}},
                            {"Qualificação:", {}},
                            {"Percentual S/Capital Total", ValorEmBranco},
                            {"Percentual S/Capital Votante", ValorEmBranco},
                            {"País:", {}},
                            {"CPF do Representante Legal:", {}},
                            {"Qualificação do Representante Legal:", {}},
                            {"Lucros / Dividendos", ValorEmBranco},
                            {"Juros sobre o Capital Próprio", ValorEmBranco},
                            {"Demais Rendimentos", ValorEmBranco},
                            {"Imposto de Renda Retido na Fonte", ValorEmBranco}});
        m["50B"] = Modelo50B();
        m["51"] = Modelo51();
        m["52"] = Modelo52();
        m["53"] = Modelo53();
        m["54"] = Modelo54();
        m["55"] = Modelo55();
        return m;
    }();
    return modelos;
}

// Works row by row, because the number of rows and their descriptions are known only after the two
// loads. The heading may end the job, hence the test before anything is loaded. What is thrown
// here reaches the catch in ImprimeFichaEmBranco.
void ImprimeModelo44(FormImpressao &form) {
    ImprimeCabecFicha44(form);
    if (form.CancelaImpressao)
        return;
    FichaEmMontagem montagem;
    Carrega_Config_Ficha(montagem, 2, "44");
    Carrega_Dic_Linhas(montagem, 2, "44");
    PaginaImpressao &impressora = *form.impressora;
    impressora.NovaLinha();
    // The configured maximum rules the number of rows, not the dictionary: with a maximum of 20
    // and 18 loaded lines, the last two rows get an empty description. The size test also keeps
    // the index inside LinhasFicha.
    for (int i = 0; i < montagem.RegConfigFicha.Nu_Max_Linhas; ++i) {
        const QString descricao =
            i < montagem.LinhasFicha.size() ? montagem.LinhasFicha[i].descricao : QString();
        ExecutaLeiaute(form, {Tamanho(9), Em(3, descricao, true),
                              LinhaSemValor44(i) ? Vazia() : Direita(LinhaEmBranco44)});
    }
}

} // namespace

// A job already cancelled leaves the printer untouched. Whatever a load, the header or a layout
// step throws is handed to TrataErroImpressao with the form.
void ImprimeFichaEmBranco(FormImpressao &form, const QString &ficha) {
    if (form.CancelaImpressao)
        return;
    try {
        PaginaImpressao &impressora = *form.impressora;
        // Courier New is fixed pitch, and the templates rely on it, since they line up columns by
        // counting blanks. It is set before the branch so that sheet 44 gets it too.
        impressora.DefineFonte("Courier New", 11);
        if (ficha == "44") {
            ImprimeModelo44(form);
            return;
        }
        FichaEmMontagem montagem;
        Carrega_Config_Ficha(montagem, 2, ficha);
        Ident_Ficha(montagem, form, ficha);
        // Set after the header, so the template starts in plain 9 points whatever the header left
        // behind. A template that wants another size says so in its own steps, as 32 to 35 do.
        impressora.DefineNegrito(false);
        impressora.DefineTamanho(9);
        impressora.NovaLinha();
        // Modelos returns a reference to one table, so this iterator and constEnd belong to the
        // same hash and can be compared.
        const auto modelo = Modelos().constFind(ficha);
        if (modelo != Modelos().constEnd())
            ExecutaLeiaute(form, *modelo);
    } catch (...) {
        TrataErroImpressao(form);
    }
}

} // namespace zovi
