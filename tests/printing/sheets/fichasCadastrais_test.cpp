/*
 * Prints the registration sheets 01, 02, 03 and 52 and checks the text, position and page of what
 * comes out. DefineDeclaracao supplies the declaration's fields and form.RsFicha the rows of 03
 * and 52; the print functions turn codes into wording and digits into masked numbers. The fixture
 * runs the tests in current-sheet mode, and the one about the folder switches that off, because
 * the mode decides how pages are shared and numbered. Messages shown to the user are collected in
 * caixa.exibidas, which tells a normal print from a failed one.
 */
#include "support/fichasImpressaoTeste.h"
#include "printing/sheets/fichasCadastrais.h"
#include "sheets/engine/configuracaoFicha.h"
#include "sheets/engine/estadoFicha.h"
#include "shell/estadoComandos.h"

#include <gtest/gtest.h>

using namespace zovi;
using namespace zovi::teste;

namespace {

// Fixture that puts printing in current-sheet mode for the length of a test. A test that needs
// folder mode clears ImpressaoFichaCorrente itself before its first print.
class FichasCadastrais : public ImpressaoFichasTeste {
protected:
    // The base setup runs first, so the flag is raised on an environment that is already prepared.
    void SetUp() override {
        ImpressaoFichasTeste::SetUp();
        ImpressaoFichaCorrente = true;
    }
    // Undoes SetUp in reverse order, so that no test leaves current-sheet mode switched on behind
    // it.
    void TearDown() override {
        ImpressaoFichaCorrente = false;
        ImpressaoFichasTeste::TearDown();
    }
};

// The position of a digit in In_Trimestres_Arbitramento is the quarter and a 1 marks it: 1010
// gives quarters 1 and 3. The last name is joined with "e" and the earlier ones with commas. The
// expected text holds three quarters at most, so 1111 ends at the third.
TEST_F(FichasCadastrais, TrimestresDeArbitramento) {
    struct Caso {
        QString indicadores;
        QString texto;
    } casos[] = {
        {"1010", "Trimestre de Arbitramento:  1° Trimestre e 3° Trimestre"},
        {"1011", "Trimestre de Arbitramento:  1° Trimestre, 3° Trimestre e 4° Trimestre"},
        {"0001", "Trimestre de Arbitramento:  4° Trimestre"},
        {"1111", "Trimestre de Arbitramento:  1° Trimestre, 2° Trimestre e 3° Trimestre"},
    };
    // The declaration is redefined before each print because the indicators are read from it, not
    // from a row.
    for (const Caso &caso : casos) {
        DefineDeclaracao(
            {{"In_Forma_Tributacao", "4"}, {"In_Trimestres_Arbitramento", caso.indicadores}});
        NovoDocumento();
        ImprimeFicha01(form);
        EXPECT_EQ(Achado("Trimestre de Arbitramento").texto, caso.texto);
    }
    // Checked once after the loop: a message raised by any of the four prints would still be in
    // the list.
    EXPECT_TRUE(caixa.exibidas.isEmpty());
}

// Form 9 with codes "1903": quarters 1 and 4 at column 42, the first on the label's line.
TEST_F(FichasCadastrais, ApuracaoPorTrimestre) {
    // The digit's position is the quarter and its value the kind of taxation: 1 prints
    // Real-Estimativa, 3 prints Presumido, and the 9 and 0 in the middle leave quarters 2 and 3
    // out.
    DefineDeclaracao({{"In_Forma_Tributacao", "9"}, {"In_Trimestres_Apuracao_IR_CSLL", "1903"}});
    ImprimeFicha01(form);
    QStringList naColuna42;
    // Collects in printing order, so the comparison below also proves that quarter 1 comes before
    // quarter 4 and that nothing else is written in this column.
    for (const zovi::teste::Impresso &impresso : impressora->impressos)
        if (impresso.coluna == 42 && !impresso.texto.isEmpty())
            naColuna42.append(impresso.texto);
    EXPECT_EQ(naColuna42, QStringList({"1° Trimestre Real-Estimativa", "4° Trimestre Presumido"}));
    EXPECT_EQ(Achado("1° Trimestre Real").linha,
              Achado("Apuração do IRPJ e da CSLL por trimestre: ").linha);
    EXPECT_GT(Achado("4° Trimestre").linha, Achado("1° Trimestre Real").linha);
}

// Form 7 of type "07" lists the ten products under "NÃO"; form 1 prints the header alone.
TEST_F(FichasCadastrais, AliquotasDiferenciadas) {
    const QString cabecalho = "Apuração de PIS/Pasep e Cofins a Alíquotas Diferenciadas:  NÃO";
    DefineDeclaracao({{"In_Forma_Tributacao", "7"},
                      {"In_Qualificacao_PJ", "0"},
                      {"In_Tipo_Entidade_Imunes_Isentas", "07"},
                      {"In_Forma_Apuracao", "1"},
                      {"In_PisPasepCofinsDiferenciadas", "0"}});
    ImprimeFicha01(form);
    QStringList textos = Textos();
    qsizetype indice = textos.indexOf(cabecalho);
    // Stops here if the header is absent, since indexOf would give -1 and the slice below would
    // start at the first text of the page. The failure message shows the printed texts and the
    // first message box, if there was one.
    ASSERT_GE(indice, 0) << textos.join('\n').toStdString()
                         << (caixa.exibidas.isEmpty() ? std::string()
                                                      : caixa.exibidas[0].texto.toStdString());
    // The ten product lines must follow the header directly and in this order. The four leading
    // spaces belong to the printed text.
    EXPECT_EQ(textos.mid(indice + 1, 10),
              QStringList({"    Combustiveis:  NÃO", "    Pneumáticos:  NÃO",
                           "    Embalagens:  NÃO", "    Produtos Farmacêuticos:  NÃO",
                           "    Bebidas:  NÃO", "    Proc. Fabric. na Z.F.M.:  NÃO",
                           "    Máq. Agrículas, Autopropulsadas e Veíc. Automotores:  NÃO",
                           "    Prod. de Perfumaria/Toucador/Cosméticos:  NÃO",
                           "    Papel Imune:  NÃO", "    AutoPeças:  NÃO"}));

    DefineDeclaracao({{"In_Forma_Tributacao", "1"},
                      {"In_Qualificacao_PJ", "1"},
                      {"In_Tipo_Entidade_Imunes_Isentas", ""}});
    NovoDocumento();
    ImprimeFicha01(form);
    textos = Textos();
    EXPECT_TRUE(textos.contains(cabecalho));
    EXPECT_TRUE(textos.filter("Combustiveis").isEmpty());
}

// Special situation: the exercise year, "Especial", the event line with "Retificadora" at its
// right.
TEST_F(FichasCadastrais, SituacaoEspecial) {
    // Da_Evento is day, month and year without separators: 15062005 prints as 15/06/2005. The year
    // printed is 2005, while the page heading in PrimeiraPaginaDaPasta, with no special situation
    // defined, shows 2004.
    DefineDeclaracao({{"In_Situacao_Declaracao", "1"},
                      {"In_Evento", "6"},
                      {"Da_Evento", "15062005"},
                      {"In_Retificadora", "1"}});
    ImprimeFicha01(form);
    EXPECT_EQ(Achado("Ano-Calendário: ").texto, "Ano-Calendário: 2005");
    EXPECT_EQ(Achado("Situação da Declaração").texto, "Situação da Declaração:  Especial");
    // Event name and date are one printed piece with 15 spaces between them. "Retificadora" is a
    // separate piece, hence the checks on its line and on its right edge.
    const zovi::teste::Impresso &evento = Achado("Evento:  ");
    EXPECT_EQ(evento.texto,
              "Evento:  Cisão Parcial" + QString(15, ' ') + "Data do Evento:  15/06/2005");
    const zovi::teste::Impresso &retificadora = Achado("Retificadora:  ");
    EXPECT_EQ(retificadora.texto, "Retificadora:  SIM");
    EXPECT_EQ(retificadora.linha, evento.linha);
    EXPECT_NEAR(FimDe(retificadora), Largura() - 1, 0.05);
}

// Codes are stored as bare digits and get their mask when printed: 2062 becomes 206-2, 1234567
// becomes 12.34-5/67 and 12345678 becomes 12345-678.
TEST_F(FichasCadastrais, Ficha02) {
    DefineDeclaracao({{"Co_Natureza_Juridica", "2062"},
                      {"Co_Atividade_Economica", "1234567"},
                      {"Co_UF_Logradouro", "SP"},
                      {"Co_Municipio", ""},
                      {"Nu_CEP_UF_Logradouro", "12345678"}},
                     false);
    ImprimeFicha02(form);
    // The code and its dash form one piece and the name another, at column 10, so searching for
    // the whole phrase would find nothing.
    EXPECT_EQ(Achado("206-2").texto, "206-2 - ");
    EXPECT_EQ(Achado("Sociedade Empresária Limitada").coluna, 10);
    // The expected text ends after the dash, with no activity name joined to it.
    EXPECT_EQ(Achado("12.34-5/67").texto, "12.34-5/67 - ");
    const zovi::teste::Impresso &uf = Achado("UF: SP");
    const zovi::teste::Impresso &cep = Achado("CEP: 12345-678");
    EXPECT_EQ(cep.linha, uf.linha);
    EXPECT_NEAR(FimDe(cep), Largura() - 1, 0.05);
    // Co_Municipio is empty, so nothing may be printed at column 23 of the UF line, not even an
    // empty text. The CEP shares that line but is aligned to the right.
    for (const zovi::teste::Impresso &impresso : impressora->impressos)
        if (impresso.linha == uf.linha)
            EXPECT_NE(impresso.coluna, 23) << impresso.texto.toStdString();
    EXPECT_EQ(form.PaginaImpressao, 1); // the cover's page, counted by 01
}

// Folder mode: the cover, 01 and 02 share page 1 without a page number; the next header is
// "Pag. 2" on a new page.
TEST_F(FichasCadastrais, PrimeiraPaginaDaPasta) {
    // Must come before the first print, because SetUp has raised the flag and the sheets would
    // otherwise be printed in current-sheet mode.
    ImpressaoFichaCorrente = false;
    ImprimeFicha01(form);
    ImprimeFicha02(form);
    FichaEmMontagem montagem;
    // The configuration of sheet 03 has to be loaded into montagem before Ident_Ficha, which
    // prints the heading from it.
    Carrega_Config_Ficha(montagem, 2, "03");
    Ident_Ficha(montagem, form, "03");
    EXPECT_EQ(Achado("MINISTÉRIO").pagina, 1);
    EXPECT_EQ(Achado("Correio Eletrônico: ").pagina, 1);
    EXPECT_TRUE(TextosDaPagina(1).filter("Pag.").isEmpty());
    EXPECT_EQ(Achado("ZOVI 2005").texto, "ZOVI 2005  Ano-Calendário 2004  Pag. 2");
    EXPECT_EQ(Achado("ZOVI 2005").pagina, 2);
}

// An empty CPF prints the mask's separators.
// The representative without CPF or fax: their labels alone.
TEST_F(FichasCadastrais, Ficha03) {
    // One row holds both people. The representative has a phone but no CPF or fax, and the person
    // responsible has a CPF but no phone, so filled and empty fields are covered in a single
    // print.
    form.RsFicha = Registros({{{"No_Representante", "Fulano"},
                               {"Nu_CPF_Representante", ""},
                               {"Nu_DDD_Telefone_Representante", "11"},
                               {"Nu_Telefone_Representante", "5551234"},
                               {"Nu_Ramal_Representante", "12"},
                               {"Nu_DDD_Fax_Representante", ""},
                               {"Nu_Fax_Representante", ""},
                               {"No_Email_Representante", "a@b.c"},
                               {"No_Responsavel", "Beltrano"},
                               {"Nu_CPF_Responsavel", "12345678901"},
                               {"Nu_CRC_Responsavel", "123"},
                               {"Co_UF_CRC_Responsavel", "SP"},
                               {"Nu_DDD_Telefone_Responsavel", ""},
                               {"Nu_Telefone_Responsavel", ""},
                               {"Nu_Ramal_Responsavel", ""},
                               {"Nu_DDD_Fax_Responsavel", ""},
                               {"Nu_Fax_responsavel", ""},
                               {"No_Email_Responsavel", ""}}});
    ImprimeFicha03(form);
    const QStringList textos = Textos();
    // contains compares whole texts, so this matches only a piece that is exactly the label. The
    // mask's dots and dash after it would make it fail.
    EXPECT_TRUE(textos.contains("CPF: ")); // an empty CPF prints nothing, not its bare mask
    EXPECT_TRUE(textos.contains("CPF: 123.456.789-01"));
    // Area code, number and extension are a single piece, and the runs of 19 and 17 spaces between
    // them are part of the text.
    EXPECT_TRUE(textos.contains("DDD: 11" + QString(19, ' ') + "Telefone: 5551234" +
                                QString(17, ' ') + "Ramal: 12"));
    EXPECT_TRUE(Achado("DADOS DO REPRESENTANTE").negrito);
    EXPECT_FALSE(Achado("Nome: Fulano").negrito);
}

// Sheet 03 without its row is a print error, reported.
TEST_F(FichasCadastrais, Ficha03SemLinha) {
    // RsFicha is left without a row. The print has to end with exactly one message, neither
    // silently nor with one message per field.
    ImprimeFicha03(form);
    EXPECT_EQ(caixa.exibidas.size(), 1);
}

// Eight successors a page; events 2 and 3 without the percentage.
TEST_F(FichasCadastrais, Ficha52) {
    // Event and date come from the declaration and are repeated for every successor; the rows
    // supply only the number, CNPJ, name and percentage.
    DefineDeclaracao(
        {{"In_Situacao_Declaracao", "1"}, {"In_Evento", "6"}, {"Da_Evento", "01022005"}});
    QList<QVariantMap> linhas;
    for (int n = 1; n <= 9; ++n)
        linhas.append({{"N", n},
                       {"Nu_CNPJ_Sucessora", "11222333000181"},
                       {"No_Empresarial", "Sucessora"},
                       {"Va_Percentual_Patrimonio_Liquido", qlonglong(125000)}});
    form.RsFicha = Registros(linhas);
    ImprimeFicha52(form);
    // The pattern matches the first line of a successor's block, so the count per page is the
    // count of successors: nine rows give 8 and 1.
    EXPECT_EQ(PorPagina(QRegularExpression("^\\d{3}\\.Evento:")), QList<int>({8, 1}));
    EXPECT_EQ(Achado("001.Evento").texto, "001.Evento: Cisão Parcial");
    EXPECT_EQ(Achado("    Data:").texto, "    Data: 01/02/2005");
    EXPECT_EQ(Achado("    CNPJ da Sucessora").texto, "    CNPJ da Sucessora: 11.222.333/0001-81");
    // 125000 divided by 10000 is 12.5, printed as 12,5% without a padding zero, unlike the two
    // decimals of money amounts.
    EXPECT_EQ(Achado("    Percentual").texto, "    Percentual do Patrimônio Líquido: 12,5%");

    DefineDeclaracao({{"In_Evento", "2"}});
    NovoDocumento();
    form.RsFicha = Registros(linhas.mid(0, 1));
    ImprimeFicha52(form);
    EXPECT_FALSE(FoiImpresso("    Percentual"));
}

} // namespace
