/*
 * Checks how a sheet code leads to a window name and a help number, which sheets are held back
 * until another sheet has a record, and which record a sheet starts on. The first test is a plain
 * table lookup that needs no database. The others share the fixture FichasDependentes, which
 * inserts a declaration and puts its number in the global RegDeclaracao. They add rows through the
 * fixture and then ask by sheet code alone, so the answers depend on that global as much as on the
 * rows.
 */
#include "shell/apoioShell.h"

#include "support/declaracoesTeste.h"
#include "support/linhasTeste.h"

#include "shell/despachoFichas.h"
#include "store/consulta.h"
#include "store/declaracaoCorrente.h"
#include "store/perfilFicha.h"

#include <gtest/gtest.h>

#include <QSqlQuery>

using namespace zovi;

TEST(DespachoFichas, JanelaEAjudaDeCadaFicha) {
    struct Caso {
        const char *ficha;
        const char *janela;
        int ajuda; // 0: kept
    };
    // The suffix of a code can change the window, the help number or neither: 04A and 04AR share
    // both, while 17 and 17R share 7330 but open different windows. 18C has a window and no
    // number; 50C, 56C, 59 and the empty code have neither.
    const Caso casos[] = {
        {"01", "frmDadContr", 7101},
        {"02", "frmDadPJ", 7102},
        {"03", "frmDadRepre", 7103},
        {"04A", "frmGenericoDuasColunas", 7205},
        {"04AR", "frmGenericoDuasColunas", 7205},
        {"04B", "frmGenericoUmaColuna", 8205},
        {"04C", "frmGenericoUmaColuna", 8290},
        {"05AR", "frmGenericoDuasColunas", 7206},
        {"05C", "frmGenericoDuasColunas", 8294},
        {"06A", "frmGenericoUmaColuna", 7207},
        {"06AR", "frmGenericoDuasColunas", 7207},
        {"07R", "frmGenericoUmaColuna", 7208},
        {"09AR", "frmGenericoDuasColunas", 7210},
        {"09B", "frmGenericoUmaColuna", 8300},
        {"09C", "frmGenericoUmaColuna", 8302},
        {"11", "frmGenericoEstimativa", 7212},
        {"12B", "frmGenericoUmaColuna", 8304},
        {"13", "frmGenericoUmaColuna", 7232},
        {"16", "frmGenericoEstimativa", 7329},
        {"17", "frmGenericoUmaColuna", 7330},
        {"17R", "frmGenericoDuasColunas", 7330},
        {"18A", "frmGenericoUmaColuna", 7331},
        {"18B", "frmGenericoUmaColuna", 7332},
        {"18C", "frmGenericoUmaColuna", 0},
        {"19", "frmRET_CalculoImposto", 7865},
        {"20", "frmGenericoDuasColunasMensal", 8208},
        {"22C", "frmGenericoUmaColuna", 8212},
        {"23F", "frmGenericoUmaColuna", 5000},
        {"23J", "frmGenericoUmaColuna", 5350},
        {"25", "frmGenericoDuasColunasMensal", 8224},
        {"26B", "frmGenericoUmaColuna", 8228},
        {"27I", "frmGenericoUmaColuna", 5700},
        {"28", "frmIPIEstabelecimento", 7634},
        {"29", "frmApuracaoIPI", 7635},
        {"31", "frmIPIGenericoTresColunas", 7637},
        {"35", "frmGenericoBound", 7641},
        {"36", "frmIncentivosFiscais", 7216},
        {"38A", "frmResumoEntradaSaida", 7218},
        {"38B", "frmGenericoUmaColuna", 8242},
        {"39", "frmTC_ExpImp", 7219},
        {"40", "frmGenericoBound", 7220},
        {"41", "frmTC_ExpImp", 7221},
        {"43", "frmLE_LucroExterior", 7223},
        {"44", "frmLE_Resultado", 7224},
        {"45A", "frmGenericoDuasColunas", 7225},
        {"45B", "frmGenericoDuasColunas", 8244},
        {"45C", "frmGenericoDuasColunas", 9999},
        {"45D", "frmGenericoDuasColunas", 9999},
        {"46C", "frmGenericoDuasColunas", 9999},
        {"46D", "frmGenericoDuasColunas", 9999},
        {"48", "frmGenericoUmaColuna", 7853},
        {"49", "frmIdentificacaoSocios", 8248},
        {"50A", "frmRendimentosSocios", 7850},
        {"50B", "frmRendimentosDirigentes", 7855},
        {"50C", "", 0},
        {"52", "frmDadosSucessora", 8250},
        {"54", "frmBE_RelBensExterior", 7888},
        {"56A", "frmInformacoesReal", 7228},
        {"56B", "frmInformacoesPresuArbit", 7230},
        {"56C", "", 0},
        {"58", "frmGenericoUmaColuna", 5800},
        {"59", "", 0},
        {"", "", 0},
    };
    for (const auto &c : casos) {
        const DespachoFicha despacho = JanelaDaFicha(c.ficha);
        EXPECT_EQ(despacho.janela, c.janela) << c.ficha;
        EXPECT_EQ(despacho.ajuda.value_or(0), c.ajuda) << c.ficha;
        // The comparison through value_or(0) would also accept an optional that holds 0, so this
        // line tells "no number" from "number zero".
        EXPECT_EQ(despacho.ajuda.has_value(), c.ajuda != 0) << c.ficha;
    }
}

namespace {

class FichasDependentes : public teste::TesteComBase {
protected:
    // The number goes into the global after the base set-up, and TearDown empties it before the
    // base is torn down, so no test inherits the current declaration of the one before.
    void SetUp() override {
        TesteComBase::SetUp();
        RegDeclaracao.In_Declaracao = teste::InsereDeclaracao();
    }
    void TearDown() override {
        LimpaDeclaracaoCorrente();
        TesteComBase::TearDown();
    }
    // Leaving out the declaration, or passing 0, puts the row in the current one, which is read at
    // the time of the call. The result identifies the new row and can be compared with what
    // PrimeiroRegistroFicha returns.
    qint64 Operacao(const char *ficha, int ordem, qint64 declaracao = 0) {
        return teste::InsereLinha(
            "TC_ENTRADAS_SAIDAS_EXTERIOR",
            {{"In_Declaracao", declaracao ? declaracao : RegDeclaracao.In_Declaracao},
             {"In_Ficha", ficha},
             {"Nu_Ordem", ordem}});
    }
    // Same default for the declaration as Operacao, but the row carries no sheet code and no order
    // number.
    qint64 Empresa(qint64 declaracao = 0) {
        return teste::InsereLinha(
            "LE_LUCROS_EXTERIOR",
            {{"In_Declaracao", declaracao ? declaracao : RegDeclaracao.In_Declaracao}});
    }
};

TEST_F(FichasDependentes, AvisoEnquantoAFichaDeCimaNaoTemRegistro) {
    // The other declaration gets a 39 operation and a company, the current one just a 41
    // operation. Sheets 40 and 44 must therefore be held back although their tables are not empty,
    // and 42 must be free.
    const qint64 outra = teste::InsereDeclaracao();
    Operacao("39", 1, outra);
    Empresa(outra);
    Operacao("41", 1);
    EXPECT_EQ(AvisoFichaImpedida("40"), "Nenhuma Operação de Exportação incluída");
    EXPECT_EQ(AvisoFichaImpedida("42"), "");
    EXPECT_EQ(AvisoFichaImpedida("44"), "Nenhuma Empresa incluída");
    Operacao("39", 1);
    Empresa();
    EXPECT_EQ(AvisoFichaImpedida("40"), "");
    EXPECT_EQ(AvisoFichaImpedida("44"), "");
    // Sheet 39 depends on no other sheet's record, so its notice is empty.
    EXPECT_EQ(AvisoFichaImpedida("39"), "");
    // Making the other declaration current reverses the answer for 42, because that one has no 41
    // operation.
    LimpaDeclaracaoCorrente();
    RegDeclaracao.In_Declaracao = outra;
    EXPECT_EQ(AvisoFichaImpedida("42"), "Nenhuma Operação de Importação incluída");
}

// The sheets the notice can stand in place of are those the profile keeps under another
// sheet's record: an operation's counterparties or a company's result.
TEST_F(FichasDependentes, ImpediveisSaoAsQueOPerfilPoeSobOutroRegistro) {
    QSqlQuery q = Executa("SELECT Nu_Ficha FROM DIC_FICHAS");
    int impediveis = 0;
    while (q.next()) {
        const QString ficha = q.value(0).toString();
        const RegistroPai pai = PerfilDaFicha(ficha).pai;
        EXPECT_EQ(FichaImpedivel(ficha),
                  pai == RegistroPai::Operacao || pai == RegistroPai::Empresa)
            << ficha.toStdString();
        // The bool adds 0 or 1. Without the total below, the loop would also pass on an empty
        // DIC_FICHAS; three is the number of sheets the previous test gets a notice for: 40, 42
        // and 44.
        impediveis += FichaImpedivel(ficha);
    }
    EXPECT_EQ(impediveis, 3);
}

TEST_F(FichasDependentes, PrimeiroRegistroPelaOrdemDaFicha) {
    EXPECT_EQ(PrimeiroRegistroFicha("39", "TC_ENTRADAS_SAIDAS_EXTERIOR"), 0);
    EXPECT_EQ(PrimeiroRegistroFicha("43", "LE_LUCROS_EXTERIOR"), 0);
    // Order 3 goes in before order 1, so a search that followed insertion would return the wrong
    // row. The 41 row shares the table and must show up neither as the first record of 39 nor in
    // its count, which stays at 2.
    Operacao("39", 3);
    const qint64 primeira = Operacao("39", 1);
    const qint64 importacao = Operacao("41", 2);
    // Companies are inserted without an order number, and the one inserted first is expected.
    const qint64 empresa = Empresa();
    Empresa();
    EXPECT_EQ(PrimeiroRegistroFicha("39", "TC_ENTRADAS_SAIDAS_EXTERIOR"), primeira);
    EXPECT_EQ(PrimeiroRegistroFicha("41", "TC_ENTRADAS_SAIDAS_EXTERIOR"), importacao);
    EXPECT_EQ(PrimeiroRegistroFicha("43", "LE_LUCROS_EXTERIOR"), empresa);
    EXPECT_EQ(ContaRegistrosFicha("39", "TC_ENTRADAS_SAIDAS_EXTERIOR"), 2);
    EXPECT_EQ(ContaRegistrosFicha("43", "LE_LUCROS_EXTERIOR"), 2);
}

} // namespace
