/*
 * Prints sheets from rows held in memory to a recording printer, then checks which texts came out
 * and on which page, column and line. Linha supplies a filled row for a sheet number; a test hands
 * rows to form.RsFicha through Registros, calls the sheet's printer with form, and reads the
 * result from impressora->impressos or through lookups such as Achado, Textos and PorPagina. The
 * establishment's number is shared global state, set before the sheets that print it. A test that
 * prints more than one sheet calls NovoDocumento between them, so that pages and texts are counted
 * afresh.
 */
#include "support/fichasImpressaoTeste.h"
#include "printing/sheets/fichaRet.h"
#include "printing/sheets/fichaSocios.h"
#include "printing/sheets/fichasCadastrais.h"
#include "printing/sheets/fichasEstabelecimento.h"
#include "printing/sheets/fichasExterior.h"
#include "printing/sheets/fichasLista.h"
#include "store/estabelecimentoCorrente.h"

#include <gtest/gtest.h>

#include <functional>

using namespace zovi;
using namespace zovi::teste;

namespace {

using PaginacaoFichas = ImpressaoFichasTeste;

// Amounts are integers with four implied decimal places, so Reais(1234) is 12340000 and prints as
// 1.234,00, while a raw 5000 is fifty cents. Percentages use the same scale: Reais(10) prints as
// 10,00%.
qlonglong Reais(qlonglong valor) {
    return valor * 10000;
}

// One row of each list sheet, with the columns its printer reads.
QVariantMap Linha(const QString &ficha, int n) {
    // Eleven digits make the number print in the CPF layout, 123.456.789-01, and the S prints as
    // SIM; the expectations below depend on both.
    if (ficha == "32")
        return {{"N", n},
                {"Nu_CNPJ_CPF", "12345678901"},
                {"Va_Remet_Desti_Mercad_Insumos", Reais(1)},
                {"IN_SUBSTITUICAO_TRIBUTARIA", "S"}};
    // The country is stored as a code and printed by name: 004 comes out as AFEGANISTAO in
    // ValoresZero. The amount and the three percentages all differ, so a value printed after the
    // wrong label is noticed.
    if (ficha == "51")
        return {{"N", n},
                {"Nu_CNPJ", "11222333000181"},
                {"No_Empresarial", "Coligada"},
                {"Va_Total", Reais(1000)},
                {"Va_Percentual_Total", Reais(10)},
                {"Va_Percentual_Votante", Reais(20)},
                {"Va_Result_Patrimonial", Reais(5)},
                {"Co_pais", "004"}};
    // The revenue code is left empty on purpose: Ficha53CodigoDaReceita relies on this row to
    // check that nothing follows the label on its line.
    if (ficha == "53")
        return {{"N", n},
                {"Nu_CNPJ", "11222333000181"},
                {"No_Fonte_Pagadora", "Fonte"},
                {"Co_Receita_IRRF", ""},
                {"Va_Rendimento_Bruto", Reais(100)},
                {"Va_IRRF", Reais(1)}};
    // The two counts are stored differently. Nu_Quotista is a plain integer, 1500 printing as
    // 1.500, while Nu_Quotas has the four implied places, Reais(2000) printing as 2.000 with no
    // decimals.
    if (ficha == "55")
        return {{"N", n},
                {"Nu_CNPJ_Fundo", "11222333000181"},
                {"Nu_Quotista", 1500},
                {"Nu_Quotas", Reais(2000)},
                {"Va_Patrimonio", Reais(3)},
                {"DA_ABERTURA", "01012004"},
                {"DATA_ENCERRAMENTO", "31122004"}};
    // Rows of 49 and 50B carry their own sheet number in In_Ficha, since both sheets go through
    // ImprimeFichaSocios.
    if (ficha == "49")
        return {{"In_Ficha", "49"},
                {"N", n},
                {"Nu_CPF_CNPJ", "12345678901"},
                {"No_Nome_Empresarial", "Sócio"},
                {"In_Qualificacao_Socio", "01"},
                {"Co_pais", "004"},
                {"Va_Percentual_Total", Reais(50)},
                {"Va_Percentual_Votante", Reais(40)},
                {"Nu_CPF_Representante", ""},
                {"In_Qualificacao_Repre", ""}};
    if (ficha == "50B")
        return {{"In_Ficha", "50B"},
                {"N", n},
                {"Nu_CPF_CNPJ", "12345678901"},
                {"No_Nome_Empresarial", "Dirigente"},
                {"Va_Rendimentos", Reais(10)},
                {"Va_IR_Retido_Fonte", Reais(1)}};
    if (ficha == "52")
        return {{"N", n},
                {"Nu_CNPJ_Sucessora", "11222333000181"},
                {"No_Empresarial", "Sucessora"},
                {"Va_Percentual_Patrimonio_Liquido", Reais(10)}};
    // There is no order number in this row, so n is not used and the rows are identical; the page
    // test recognises them by the label that opens each one.
    if (ficha == "28")
        return {{"Nu_CNPJ_Estabelecimento", "000191"},
                {"Co_Tipo_Estabelecimento", "01"},
                {"Co_Atividade_Economica", ""},
                {"In_Substituto", true},
                {"In_Substituido", false},
                {"In_Escrit_Eletronico", "1"},
                {"Da_Periodo_Inicial", "0101"},
                {"Da_Periodo_Final", "3112"}};
    // The row number goes into in_mes, so the six rows of the page test carry the values 1 to 6.
    // The four lines hold 1 to 4 so that a swapped line shows up in ValoresImpressos.
    if (ficha == "29")
        return {{"in_mes", n},          {"In_Periodo", "00"},
                {"In_Movimento", "1"},  {"In_Credor_Devedor", "0"},
                {"Linha_01", Reais(1)}, {"Linha_02", Reais(2)},
                {"Linha_03", Reais(3)}, {"Linha_04", Reais(4)}};
    if (ficha == "43")
        return {{"No_Empresa", "Empresa"},
                {"In_Tipo_Empresa", "1"},
                {"No_PAIS", "ALBANIA"},
                {"Va_Participacao", Reais(10)},
                {"Va_Ativo_Total", Reais(1)},
                {"Va_Patrimonio_Liquido", Reais(2)},
                {"Va_Lucros_Disponibilizados", Reais(3)},
                {"Va_IR_Fonte", Reais(4)},
                {"In_Seq_Empresa", n}};
    // The only row built in steps, because its 28 amounts have numbered column names.
    if (ficha == "19") {
        QVariantMap plano = {{"N", n},
                             {"No_Identificacao_Plano", "Plano"},
                             {"Nu_Planos", 1},
                             {"In_Pessoa_Fisica", false},
                             {"In_Pessoa_Juridica", true},
                             {"In_Pessoa_Imune", false},
                             {"Nu_CNPJ_Patrocinador", "11222333000181"}};
        // The number is padded with a zero to two digits: 7 gives the key Linha_07 with the value
        // 70000, and 28 gives Linha_28 with 280000.
        for (int linha = 1; linha <= 28; ++linha)
            plano[QString("Linha_%1").arg(linha, 2, 10, QLatin1Char('0'))] = Reais(linha);
        return plano;
    }
    if (ficha == "54")
        return {
            {"Nu_Ordem", n},          {"Co_Tipo_Bem", "0101"},      {"No_PAIS", "ALBANIA"},
            {"No_Descricao", "Casa"}, {"Va_AnoAnterior", Reais(1)}, {"Va_AnoCalendario", Reais(2)}};
    // An unlisted sheet number gives a row with no columns, so a new case in the tests below needs
    // its own branch above first.
    return {};
}

// Each sheet's rows a page: of n rows the last opens a new page under a sheet header (pages
// that a long sheet overflows onto by itself carry the header too).
TEST_F(PaginacaoFichas, LimitesDePagina) {
    // The row count is one more than the rows that fit before the break: 55 rows of sheet 32 stay
    // on the first page and the 56th opens the second. The expression in marca has to match
    // exactly one text for each row; for sheet 32 the anchors let 001 through but not
    // 123.456.789-01.
    struct Caso {
        QString ficha;
        int linhas;
        QString marca; // the text that opens each row
        std::function<void(FormImpressao &)> imprime;
    } casos[] = {
        {"32", 56, "^\\d{3}$", [](FormImpressao &f) { ImprimeFichas32a35(f, "32"); }},
        {"51", 8, "^\\d{4}\\.CNPJ:$", ImprimeFicha51},
        {"53", 9, "^\\d{4}\\.CNPJ da Fonte", ImprimeFicha53},
        {"55", 8, "^\\d{4}\\.CNPJ:$", ImprimeFicha55},
        {"49", 7, "^\\d{3}\\.CPF/CNPJ: $", [](FormImpressao &f) { ImprimeFichaSocios(f, "49"); }},
        {"50B", 11, "^\\d{3}\\.CPF:$", [](FormImpressao &f) { ImprimeFichaSocios(f, "50B"); }},
        {"52", 9, "^\\d{3}\\.Evento:", ImprimeFicha52},
        {"28", 11, "^CNPJ do Estabelecimento:", ImprimeFicha28},
        {"43", 7, "^Nome da Empresa:", ImprimeFicha43},
        {"29", 6, "^CNPJ do Estabelecimento:", ImprimeFicha29},
        {"54", 8, "^\\d{4}\\.Tipo de Ativo:", ImprimeFicha54},
        {"19", 4, "^\\d{2}\\.Identificação do Plano", ImprimeFicha19},
    };
    // Only the last six digits are stored here. On paper they follow eight others, giving
    // 12.345.678/0001-91 in the sheet 32 test below.
    RegEstabelecimento.Nu_CNPJ_Estabelecimento = "000191";
    for (const Caso &caso : casos) {
        // Without a new document the pages and texts of the previous sheet would be counted in
        // with this one's.
        NovoDocumento();
        QList<QVariantMap> linhas;
        // Numbering starts at 1 because n is also the order number that the numbered sheets print,
        // as in 001 or 0001.
        for (int n = 1; n <= caso.linhas; ++n)
            linhas.append(Linha(caso.ficha, n));
        form.RsFicha = Registros(linhas);
        caso.imprime(form);
        // Each list gets one page number for each matching text, in printing order, so a position
        // in paginasLinhas is also the row's position in the sheet.
        QList<int> paginasLinhas, paginasCabecalho;
        const QRegularExpression marca(caso.marca);
        for (const zovi::teste::Impresso &impresso : impressora->impressos) {
            if (marca.match(impresso.texto).hasMatch())
                paginasLinhas.append(impresso.pagina);
            else if (impresso.texto.startsWith("ZOVI 2005"))
                paginasCabecalho.append(impresso.pagina);
        }
        // This has to be an ASSERT: the checks below index the list by the expected row count and
        // would read outside it if rows were missing.
        ASSERT_EQ(paginasLinhas.size(), caso.linhas) << caso.ficha.toStdString();
        QList<int> todas;
        // Builds 1, 2, and so on up to the page the printer ended on. Comparing the headers with
        // this list demands exactly one header on each page, in order: a missing one and a
        // repeated one both fail.
        for (int pagina = 1; pagina <= impressora->Pagina(); ++pagina)
            todas.append(pagina);
        // With a single page the comparisons that follow would say nothing about a page break.
        ASSERT_GE(paginasCabecalho.size(), 2) << caso.ficha.toStdString();
        EXPECT_EQ(paginasCabecalho, todas) << caso.ficha.toStdString();
        // The last row has to be on the page of the last header, which rules out an extra page
        // opened after the rows end.
        EXPECT_EQ(paginasLinhas.last(), paginasCabecalho.last()) << caso.ficha.toStdString();
        // Index linhas - 2 is the last row but one. For sheet 32 that is row 55 at index 54, which
        // must lie on an earlier page than row 56; together with the check above, the final row
        // alone caused the break.
        EXPECT_LT(paginasLinhas[caso.linhas - 2], paginasCabecalho.last())
            << caso.ficha.toStdString();
        // Messages shown to the user are recorded in caixa, so a printer that reported a problem
        // fails here even if its pages look right.
        EXPECT_TRUE(caixa.exibidas.isEmpty()) << caso.ficha.toStdString();
    }
}

// One filled row of each list sheet: every amount, percentage, count and date printed after its
// label, as the row holds it.
TEST_F(PaginacaoFichas, ValoresImpressos) {
    // In each pair the first text is matched by its beginning and the second must equal the whole
    // text printed next. Sheet 32 has no labels beside its values, so its pairs form a chain along
    // the row: 001, then the CPF, then 1,00, then SIM.
    struct Caso {
        QString ficha;
        std::function<void(FormImpressao &)> imprime;
        QList<QPair<QString, QString>> seguintes; // a text that starts so, and the next one
    } casos[] = {
        {"32",
         [](FormImpressao &f) { ImprimeFichas32a35(f, "32"); },
         {{"001", "123.456.789-01"},
          {"123.456.789-01", "1,00"},
          {"1,00", "SIM"},
          {"T O T A L", "1,00"}}},
        {"51",
         ImprimeFicha51,
         {{"0001.CNPJ:", "11.222.333/0001-81"},
          {"Valor:", "1.000,00"},
          {"Percentual sobre o Capital Total:", "10,00%"},
          {"Percentual sobre o Capital Votante:", "20,00%"},
          {"Resultado de Equivalência Patrimonial:", "5,00"}}},
        {"53",
         ImprimeFicha53,
         {{"0001.CNPJ da Fonte Pagadora:", "11.222.333/0001-81"},
          {"Rendimento Bruto", "100,00"},
          {"Imposto de Renda Retido na Fonte", "1,00"}}},
        {"55",
         ImprimeFicha55,
         {{"0001.CNPJ:", "11.222.333/0001-81"},
          {"Quantidade de Quotistas:", "1.500"},
          {"Quantidade de Quotas:", "2.000"},
          {"Patrimônio:", "3,00"},
          {"Data de Abertura:", "01/01/2004"},
          {"Data de Encerramento:", "31/12/2004"}}},
        {"49",
         [](FormImpressao &f) { ImprimeFichaSocios(f, "49"); },
         {{"001.CPF/CNPJ:", "123.456.789-01"},
          {"Percentual S/Capital Total", "50,00"},
          {"Percentual S/Capital Votante", "40,00"}}},
        {"50B",
         [](FormImpressao &f) { ImprimeFichaSocios(f, "50B"); },
         {{"001.CPF:", "123.456.789-01"},
          {"Rendimentos:", "10,00"},
          {"Imposto de Renda Retido na Fonte:", "1,00"}}},
        {"29",
         ImprimeFicha29,
         {{"Saldo Credor de Período Anterior", "1,00"},
          {"Débito", "2,00"},
          {"Crédito", "3,00"},
          {"Saldo Apurado", "4,00"}}},
        {"43",
         ImprimeFicha43,
         {{"Participação", "10,00%"},
          {"Ativo Total", "1,00"},
          {"Patrimônio Líquido", "2,00"},
          {"Lucros Disponibilizados", "3,00"},
          {"Imposto de Renda Retido na Fonte", "4,00"}}},
        {"54",
         ImprimeFicha54,
         {{"Valor em 31/12/2003 (R$):", "1,00"}, {"Valor em 31/12/2004 (R$):", "2,00"}}},
    };
    RegEstabelecimento.Nu_CNPJ_Estabelecimento = "000191";
    for (const Caso &caso : casos) {
        NovoDocumento();
        // Row number 1 is what makes the order numbers 001 and 0001 in the expected texts come
        // out.
        form.RsFicha = Registros({Linha(caso.ficha, 1)});
        caso.imprime(form);
        QStringList textos;
        // Some printers pad their texts with blanks, so both ends are trimmed before the
        // comparison; exact blanks are checked in the tests of single sheets.
        for (const QString &t : Textos())
            textos.append(t.trimmed());
        for (const auto &[rotulo, valor] : caso.seguintes) {
            qsizetype i = 0;
            // The search stops at the first text with this beginning. In sheet 32 the text 1,00
            // occurs both in the row and in the total, and the row's one is found because it is
            // printed first.
            while (i < textos.size() && !textos[i].startsWith(rotulo))
                ++i;
            // Covers two failures at once: the label was not found, leaving i at the size of the
            // list, or it was the last text, with no value after it.
            ASSERT_LT(i + 1, textos.size())
                << caso.ficha.toStdString() << " " << rotulo.toStdString();
            EXPECT_EQ(textos[i + 1], valor)
                << caso.ficha.toStdString() << " " << rotulo.toStdString();
        }
        EXPECT_TRUE(caixa.exibidas.isEmpty()) << caso.ficha.toStdString();
    }
}

// 56 rows of sheet 32: the establishment line and the column headings on both pages, one total.
TEST_F(PaginacaoFichas, Ficha32RepeteCabecalhosESomaUmTotal) {
    RegEstabelecimento.Nu_CNPJ_Estabelecimento = "000191";
    QList<QVariantMap> linhas;
    for (int n = 1; n <= 56; ++n)
        linhas.append(Linha("32", n));
    linhas[3]["Va_Remet_Desti_Mercad_Insumos"] = QVariant(); // empty: adds nothing
    // The number is neither 11 nor 14 digits long, so it fits neither layout; this row is the one
    // missing from the CPF count below.
    linhas[4]["Nu_CNPJ_CPF"] = "1234567890123";              // 13 digits: nothing printed
    linhas[5]["IN_SUBSTITUICAO_TRIBUTARIA"] = "N";
    form.RsFicha = Registros(linhas);
    ImprimeFichas32a35(form, "32");
    // PorPagina gives the number of matches on each page, first page first. It puts a zero for an
    // earlier page without a match, as for the total, and stops at the last page that has one, as
    // for NÃO.
    EXPECT_EQ(PorPagina(QRegularExpression("^CNPJ do Estabelecimento: 12.345.678/0001-91$")),
              QList<int>({1, 1}));
    // The {17} applies to the blank before it: exactly 17 blanks separate the two headings inside
    // a single text.
    EXPECT_EQ(PorPagina(QRegularExpression("^Ordem {17}CNPJ/CPF")), QList<int>({1, 1}));
    EXPECT_EQ(PorPagina(QRegularExpression("^T O T A L$")), QList<int>({0, 1}));
    // 56 rows of 1,00 less the one emptied above make 55,00.
    const zovi::teste::Impresso &total = Achado("55,00");
    // The total is aligned on its right edge, so its end is checked, not its start. The tolerance
    // is there because text widths are fractions of a column.
    EXPECT_NEAR(FimDe(total), Largura() - 33, 0.05);
    EXPECT_EQ(Achado("T O T A L").coluna, 5);
    const zovi::teste::Impresso &cpf = Achado("123.456.789-01");
    EXPECT_EQ(cpf.coluna, 21);
    // 55 rows on the first page less the one with 13 digits leave 54, and the 56th row gives the
    // single match on the second page.
    EXPECT_EQ(PorPagina(QRegularExpression("^123\\.456\\.789-01$")), QList<int>({54, 1}));
    EXPECT_EQ(PorPagina(QRegularExpression("^NÃO$")), QList<int>({1}));
    EXPECT_EQ(Achado("SIM").coluna, 82);
}

// Cancel during sheet 32: the rows stop and the total of the rows printed is laid out.
TEST_F(PaginacaoFichas, Ficha32CanceladaImprimeOTotal) {
    RegEstabelecimento.Nu_CNPJ_Estabelecimento = "000191";
    form.RsFicha = Registros({Linha("32", 1), Linha("32", 2)});
    // The flag is already set when printing starts, so no row is printed at all: 001 is absent and
    // the total comes out as 0,00.
    form.CancelaImpressao = true;
    ImprimeFichas32a35(form, "32");
    EXPECT_TRUE(FoiImpresso("T O T A L"));
    EXPECT_TRUE(FoiImpresso("0,00"));
    EXPECT_FALSE(FoiImpresso("001"));
}

// Sheet 33: each value ends 8 columns short of the width and is followed by three blanks; the
// total ends 5.5 short.
TEST_F(PaginacaoFichas, Ficha33) {
    RegEstabelecimento.Nu_CNPJ_Estabelecimento = "000191";
    // The two rows cover both sides of each optional column: the first has a Co_Ex and an empty
    // substitution flag, the second an empty Co_Ex and an S.
    form.RsFicha = Registros({{{"N", 1},
                               {"CO_CLASSIFICACAO_FISCAL", "12345678"},
                               {"Co_Ex", "1"},
                               {"NO_MERCADORIA_INSUMO", "Parafuso"},
                               {"Va_Mercadoria_Insumo", Reais(1234)},
                               {"IN_SUBSTITUICAO_TRIBUTARIA", ""}},
                              {{"N", 2},
                               {"CO_CLASSIFICACAO_FISCAL", "87654321"},
                               {"Co_Ex", ""},
                               {"NO_MERCADORIA_INSUMO", "Porca"},
                               {"Va_Mercadoria_Insumo", qlonglong(5000)},
                               {"IN_SUBSTITUICAO_TRIBUTARIA", "S"}}});
    ImprimeFichas32a35(form, "33");
    const zovi::teste::Impresso &valor = Achado("1.234,00");
    // Achado also finds a text longer than the one asked for, so the three trailing blanks need
    // this comparison of the full text.
    EXPECT_EQ(valor.texto, "1.234,00   ");
    EXPECT_EQ(valor.tamanho, 8.9);
    // LarguraTexto measures in the font in force, so the size the values were printed in is set
    // again before measuring; the total's width further down is measured in it too.
    impressora->DefineFonte("Courier New", 8.9);
    // The width is that of the digits without the trailing blanks, which makes the last digit the
    // point that lies 8 columns from the edge.
    EXPECT_NEAR(valor.coluna + impressora->LarguraTexto("1.234,00"), Largura() - 8, 0.05);
    EXPECT_EQ(Achado("1234.56.78").coluna, 8);
    // Co_Ex 1 is padded to 001 with two blanks on either side, seven characters in all. The second
    // row has no Co_Ex and gets seven blanks instead, so the names stay aligned.
    EXPECT_EQ(Achado("  001  Parafuso").coluna, 17);
    EXPECT_EQ(Achado("       Porca").texto, QString(7, ' ') + "Porca");
    // 12340000 plus the raw 5000 of the second row is 12345000, printed as 1.234,50.
    const zovi::teste::Impresso &total = Achado("1.234,50");
    EXPECT_NEAR(total.coluna + impressora->LarguraTexto("1.234,50"), Largura() - 5.5, 0.05);
    EXPECT_EQ(Achado("T O T A L").coluna, 3);
    // The empty flag of the first row prints as NÃO, on the same line as that row's value.
    EXPECT_EQ(Achado("NÃO").linha, valor.linha);
}

// Zero amounts print 0,00, percentages 0,00%, counts 0.
TEST_F(PaginacaoFichas, ValoresZero) {
    QVariantMap linha51 = Linha("51", 1);
    for (const char *coluna :
         {"Va_Total", "Va_Percentual_Total", "Va_Percentual_Votante", "Va_Result_Patrimonial"})
        linha51[coluna] = qlonglong(0);
    form.RsFicha = Registros({linha51});
    ImprimeFicha51(form);
    // The anchors keep the two counts apart: 0,00% does not match the expression for amounts, so
    // the two percentages and the two amounts are each counted once.
    EXPECT_EQ(Textos().filter(QRegularExpression("^0,00%$")).size(), 2);
    EXPECT_EQ(Textos().filter(QRegularExpression("^0,00$")).size(), 2);
    EXPECT_EQ(Achado("     País: ").texto, "     País: AFEGANISTAO");

    QVariantMap linha55 = Linha("55", 1);
    linha55["Nu_Quotista"] = 0;
    linha55["Nu_Quotas"] = qlonglong(0);
    // Starts over so that only the texts of sheet 55 are searched from here on.
    NovoDocumento();
    form.RsFicha = Registros({linha55});
    ImprimeFicha55(form);
    // Both counts must print as a bare 0, although one is a plain integer and the other has four
    // implied decimal places.
    EXPECT_EQ(Textos().filter(QRegularExpression("^0$")).size(), 2);
    EXPECT_TRUE(Textos().contains("31/12/2004"));
}

// Sheet 53: a row without revenue code ends its line empty; one with a code names it.
TEST_F(PaginacaoFichas, Ficha53CodigoDaReceita) {
    form.RsFicha = Registros({Linha("53", 1)});
    ImprimeFicha53(form);
    const zovi::teste::Impresso &rotulo = Achado("     Código da Receita:  ");
    // Goes through everything printed on the label's line: any text other than the label itself,
    // even an empty one, fails.
    for (const zovi::teste::Impresso &impresso : impressora->impressos)
        if (impresso.linha == rotulo.linha)
            EXPECT_EQ(impresso.texto, rotulo.texto);
    EXPECT_EQ(Achado("0001.CNPJ da Fonte").texto, "0001.CNPJ da Fonte Pagadora:  ");
    EXPECT_EQ(Achado("11.222.333/0001-81").coluna, 29);
}

// Sheet 37: no validity start date, the label alone at column 52.
TEST_F(PaginacaoFichas, Ficha37) {
    // The first row leaves both dates empty and the second fills them, as eight digits with day,
    // month and year.
    form.RsFicha = Registros({{{"N", 1},
                               {"NO_BENEFICIO_FISCAL", "Isenção"},
                               {"No_Projeto", "Novo"},
                               {"NO_NATUREZA_ATO", "Portaria 1"},
                               {"DA_INICIO_VIGENCIA", ""},
                               {"DA_FIM_VIGENCIA", ""}},
                              {{"N", 2},
                               {"NO_BENEFICIO_FISCAL", "Redução"},
                               {"No_Projeto", "Ampliação"},
                               {"NO_NATUREZA_ATO", "Portaria 2"},
                               {"DA_INICIO_VIGENCIA", "01012000"},
                               {"DA_FIM_VIGENCIA", "31122009"}}});
    ImprimeFicha37(form);
    EXPECT_EQ(Achado("01. Benefício Fiscal").texto, "01. Benefício Fiscal: Isenção");
    EXPECT_EQ(Achado("Projeto: Novo").coluna, 52);
    EXPECT_EQ(Achado("Ato Concessório: Portaria 1").coluna, 7);
    // The filter keeps printing order, so the first entry belongs to the row without dates and
    // must end right after the label's blank.
    const QStringList prazos = Textos().filter("Prazo de Vigência: ");
    EXPECT_EQ(prazos,
              QStringList({"Prazo de Vigência: ", "Prazo de Vigência: 01/01/2000  a  31/12/2009"}));
}

} // namespace
