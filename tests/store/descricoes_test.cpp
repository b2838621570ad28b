/*
 * Checks the texts shown for a declaration: its year and period dates, quarterly regimes,
 * characteristics, summary, confirmation window and qualification. Most functions turn short codes
 * passed as arguments into Portuguese sentences, and an empty text means that the item does not
 * apply. The year functions depend on shared state instead, namely the program years set by the
 * fixture and the situation held in RegDeclaracao.
 */
#include "support/baseTeste.h"

#include "store/declaracaoCorrente.h"
#include "store/descricoes.h"
#include "store/erros.h"
#include "store/estadoPrograma.h"
#include "widgets/qtDescricoes.h"

#include <QLabel>

#include <QSqlField>
#include <QSqlRecord>

using namespace zovi;

namespace {

class Descricoes : public ::testing::Test {
protected:
    // Sets the two program years for the duration of each test: situation 0 gives the first, 2004,
    // and situation 1 the second, 2005.
    teste::AnosDoPrograma anos{"2004", "2005"};
};

TEST_F(Descricoes, AnoEDatasDoPeriodoPelaSituacao) {
    RegDeclaracao.In_Situacao_Declaracao = "0";
    EXPECT_EQ(AnoDaDeclaracao(), "2004");
    // The first day of the year is shown as the last day of the year before, so 0101 in 2004 gives
    // 31/12/2003. The other dates tried keep their day and month.
    EXPECT_EQ(DataPeriodoFormatada("0101"), "31/12/2003");
    EXPECT_EQ(DataPeriodoFormatada("3112"), "31/12/2004");
    EXPECT_EQ(DataPeriodoFormatada("3006"), "30/06/2004");
    RegDeclaracao.In_Situacao_Declaracao = "1";
    EXPECT_EQ(AnoDaDeclaracao(), "2005");
    EXPECT_EQ(DataPeriodoFormatada("0101"), "31/12/2004");
    EXPECT_EQ(DataPeriodoFormatada("1503"), "15/03/2005");
    // RegDeclaracao is global and this fixture does not reset it, so the test clears it before
    // leaving.
    LimpaDeclaracaoCorrente();
}

TEST_F(Descricoes, ApuracaoTrimestral) {
    const QString cabecalho = "Apuração do IRPJ e da CSLL por trimestre:";
    // Each position is a quarter and its digit the regime: 1300 names quarters 1 and 2 and skips
    // the zeros. A 9 is skipped too, while 5 names the quarter without a regime. The last two
    // entries are joined by \"e\", earlier ones by a comma and two blanks.
    struct Caso {
        QString codigos, esperado;
    } casos[] = {
        {"1300", cabecalho + "  1º Trimestre Real-Estimativa e 2º Trimestre Presumido"},
        {"0000", cabecalho},
        {"9990", cabecalho},
        {"0040", cabecalho + "  3º Trimestre Arbitrado"},
        {"1234", cabecalho + "  1º Trimestre Real-Estimativa,  2º Trimestre Real-Trimestral,  "
                             "3º Trimestre Presumido e 4º Trimestre Arbitrado"},
        {"5000", cabecalho + "  1º Trimestre"},
    };
    for (const auto &c : casos)
        EXPECT_EQ(TextoApuracaoTrimestral(c.codigos), c.esperado) << c.codigos.toStdString();
}

TEST_F(Descricoes, TrimestresDeArbitramento) {
    EXPECT_EQ(TextoTrimestresArbitramento("0101"),
              "Trimestres de Arbitramento:  2º Trimestre e 4º Trimestre");
    EXPECT_EQ(TextoTrimestresArbitramento("0000"), "Trimestres de Arbitramento:");
    EXPECT_EQ(TextoTrimestresArbitramento("1110"),
              "Trimestres de Arbitramento:  1º Trimestre,  2º Trimestre e 3º Trimestre");
}

TEST_F(Descricoes, CaracteristicasPorFormaEQualificacao) {
    // The tax form and qualification decide whether an item appears at all; its value then picks
    // SIM or NÃO. For some pairs the related value decides as well: item 4 under form 2 is empty
    // with 0 and shown with 1, yet form 3 shows it with 0. Item codes compare as text, so 01 is
    // not item 1.
    struct Caso {
        QString forma, qualificacao, item, valor, relacionado, esperado;
    } casos[] = {
        {"2", "1", "1", "0", "0", "Operações com Exterior:  NÃO"},
        {"2", "1", "1", "1", "1",
         "Operações com Exterior:  SIM\r\n          Operações com Pessoa Vinculada/Interposta "
         "Pessoa/País com Tributação Favorecida:  SIM"},
        {"1", "1", "2", "1", "0", "Lucro Inflacionário:  SIM"},
        {"2", "1", "2", "1", "0", ""},
        {"1", "1", "3", "0", "0", "Lucro da Exploração:  NÃO"},
        {"2", "1", "3", "1", "0", ""},
        {"1", "2", "3", "1", "0", ""},
        {"2", "1", "4", "1", "0", ""},
        {"2", "1", "4", "1", "1", "Participações no Exterior:  SIM"},
        {"3", "1", "4", "0", "0", "Participações no Exterior:  NÃO"},
        {"6", "0", "5", "1", "0", "Administradora de Fundos e Clubes de Investimento:  SIM"},
        {"6", "0", "6", "0", "0",
         "Apuração de PIS/Pasep e Cofins a Alíquotas Diferenciadas e/ou por Unidade de "
         "Produto:  NÃO"},
        {"2", "4", "6", "1", "0",
         "Apuração de PIS/Pasep e Cofins a Alíquotas Diferenciadas e/ou por Unidade de "
         "Produto:  SIM"},
        {"2", "2", "6", "1", "0", ""},
        {"7", "0", "7", "1", "0", "Ativos no Exterior:  SIM"},
        {"5", "1", "8", "1", "1", "Isenção e Redução do Imposto:  SIM"},
        {"5", "1", "8", "1", "0", ""},
        {"9", "1", "9", "1", "0", "Atividade Rural:  SIM"},
        {"8", "3", "10", "0", "0", "Finor/Finam/Funres:  NÃO"},
        {"8", "0", "10", "1", "0", ""},
        {"1", "1", "11", "1", "0", ""},
        {"1", "1", "01", "1", "0", ""},
    };
    for (const auto &c : casos)
        EXPECT_EQ(
            TextoCaracteristicaDeclaracao(c.forma, c.qualificacao, c.item, c.valor, c.relacionado),
            c.esperado)
            << c.forma.toStdString() << "/" << c.item.toStdString();
}

TEST_F(Descricoes, ResumoEmCincoLinhas) {
    EXPECT_EQ(ResumoDeclaracao("11222333000181", "EMPRESA X LTDA", "0", "1"),
              "Nome Empresarial: \r\nEMPRESA X LTDA\r\nCNPJ: 11.222.333/0001-81\r\n"
              "Ano-calendário: 2004\r\nTipo: Retificadora");
    // Blanks around the situation are ignored: \" 1 \" still selects 2005.
    EXPECT_TRUE(ResumoDeclaracao("11222333000181", "X", " 1 ", "0")
                    .endsWith("Ano-calendário: 2005\r\nTipo: Original"));
}

TEST_F(Descricoes, ConfirmacaoDeRetificadoraEmSituacaoEspecial) {
    // A record built by hand stands in for a query result, so this test needs no database.
    QSqlRecord linha;
    for (const char *coluna :
         {"No_Nome_Empresarial", "Nu_CNPJ", "In_Situacao_Declaracao", "In_Retificadora"})
        linha.append(QSqlField(coluna, QMetaType(QMetaType::QString)));
    linha.setValue("No_Nome_Empresarial", "EMPRESA X LTDA");
    linha.setValue("Nu_CNPJ", "11222333000181");
    linha.setValue("In_Situacao_Declaracao", "1");
    linha.setValue("In_Retificadora", "1");
    QWidget janela;
    // The function finds the labels by object name, so they must exist before the call. The window
    // is their parent and deletes them.
    for (const char *nome : {"lblNome", "lblCGC", "lblAnoCalendario", "lblTipo"})
        (new QLabel(&janela))->setObjectName(nome);
    PreencheDadosConfirmacao(&janela, linha);
    const auto texto = [&](const char *nome) { return janela.findChild<QLabel *>(nome)->text(); };
    EXPECT_EQ(texto("lblNome"), "EMPRESA X LTDA");
    EXPECT_EQ(texto("lblCGC"), "11.222.333/0001-81");
    EXPECT_EQ(texto("lblAnoCalendario"), "2005");
    EXPECT_EQ(texto("lblTipo"), "Retificadora");
}

class QualificacaoPJ : public teste::TesteComBase {};

TEST_F(QualificacaoPJ, TextoECodigoPelaFormaDeTributacao) {
    // The last argument sets the direction: 0 turns a code into a text, 1 turns a name into its
    // code. Forms 1 and 2 use the second argument, forms 6 and 7 the third.
    EXPECT_EQ(TextoQualificacaoPJ("1", "4", "00", 0),
              "Qualificação da Pessoa Jurídica:  Sociedade Cooperativa");
    EXPECT_EQ(TextoQualificacaoPJ("2", "Sociedade Cooperativa", "00", 1), "4");
    EXPECT_EQ(TextoQualificacaoPJ("6", "0", "05", 0),
              "Tipo de Entidade:  Templo de Qualquer Culto");
    EXPECT_EQ(TextoQualificacaoPJ("7", "0", "Instituição de Caráter Recreativo", 1), "09");
    EXPECT_EQ(TextoQualificacaoPJ("0", "1", "00", 0), "");
    // The same code 05 is a known entity type under form 6 but raises an error under form 7.
    EXPECT_THROW(TextoQualificacaoPJ("7", "0", "05", 0), ErroZovi);
}

} // namespace
