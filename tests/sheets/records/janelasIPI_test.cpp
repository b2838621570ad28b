// The windows of the excise-tax establishments and balances, driven as the user drives them.
#include "apoioRegistros.h"

#include "sheets/records/windows/frmApuracaoIPI.h"
#include "sheets/records/windows/frmIPIEstabelecimento.h"
#include "widgets/qtComboCodigos.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>

using namespace zovi;

namespace {

class JanelasIPI : public teste::TesteRegistros {
protected:
    // The cursor is put at the start because the CNPJ and similar fields may have fixed characters
    // in their mask: typing 000262 from there gives 11.222.333/0002-62.
    static void Digita(QLineEdit *campo, const QString &texto) {
        campo->setFocus();
        campo->selectAll();
        QTest::keyClick(campo, Qt::Key_Delete);
        campo->setCursorPosition(0);
        QTest::keyClicks(campo, texto);
    }
    // Tab makes the field lose the focus, and that is when the checks on leaving run.
    static void Sai(QLineEdit *campo) { QTest::keyClick(campo, Qt::Key_Tab); }
    static void Clica(QPushButton *botao) { QTest::mouseClick(botao, Qt::LeftButton); }
    // The order follows the window's own rules: the CNPJ is typed and left first because the dates
    // stay closed until it is accepted. A failed ASSERT ends only this helper and not the test
    // that called it, so callers check the boxes and the mode themselves.
    void IncluiFilial(frmIPIEstabelecimento &janela, const QString &cnpj, const QString &inicio,
                      const QString &fim) {
        Clica(janela.cmdIncluir);
        Digita(janela.tdbmCNPJEstabelecimento, cnpj);
        Sai(janela.tdbmCNPJEstabelecimento);
        Digita(janela.tdbmTipoEstab, "01");
        Sai(janela.tdbmTipoEstab);
        Digita(janela.TDBMAtEcon, "0111202");
        Sai(janela.TDBMAtEcon);
        ASSERT_TRUE(SelecionaCodigoCombo(janela.cboEscrituracao, "1"));
        Digita(janela.tdbmDaPeriodoInicial, inicio);
        Digita(janela.tdbmDaPeriodoFinal, fim);
        Clica(janela.cmdOk);
    }
};

TEST_F(JanelasIPI, ABranchIsIncludedWithItsPeriodAndRepeatedBranchesAreRefused) {
    FichaCorrente = "28";
    frmIPIEstabelecimento janela;
    Ativa(janela);
    EXPECT_FALSE(janela.tdbmCNPJEstabelecimento->isEnabled());
    Clica(janela.cmdIncluir);
    EXPECT_EQ(ModoIPI28, "INCLUIR");
    EXPECT_TRUE(janela.tdbmCNPJEstabelecimento->hasFocus());
    EXPECT_FALSE(janela.tdbmDaPeriodoInicial->isEnabled()); // until a CNPJ is accepted
    // 99 are not the check digits of branch 0002 (they are 62), so leaving the field shows 280010
    // and brings the focus back to it.
    Digita(janela.tdbmCNPJEstabelecimento, "000299");
    Sai(janela.tdbmCNPJEstabelecimento);
    EXPECT_EQ(Caixas(), QStringList{"280010"});
    EXPECT_TRUE(janela.tdbmCNPJEstabelecimento->hasFocus());
    Clica(janela.cmdCancelar);
    caixa.exibidas.clear();

    IncluiFilial(janela, "000262", "0103", "3006");
    EXPECT_EQ(Caixas(), QStringList{"280170"});
    // An accepted Ok ends the inclusion and returns to browsing; the notice 280170 does not hold
    // it back.
    EXPECT_EQ(ModoIPI28, "GRID");
    EXPECT_EQ(teste::DespejaTabela("IPI_ESTABELECIMENTOS",
                                   {"Nu_CNPJ_Estabelecimento", "Co_Tipo_Estabelecimento",
                                    "Co_Atividade_Economica", "In_Escrit_Eletronico",
                                    "In_Cria_IPI_Meses"}),
              QStringList{"000262|01|0111202|1|001111000000"});
    EXPECT_EQ(Conta("IPI_CREDITOS_DEBITOS"), 6);
    // The stored branch also becomes the current establishment, which the sheets that follow work
    // on. Its fields may be padded with blanks, so these are removed before comparing.
    EXPECT_EQ(RegEstabelecimento.Nu_CNPJ_Estabelecimento.semBrancos(), "000262");
    EXPECT_EQ(janela.grade->model()->index(0, 0).data().toString(), "11.222.333/0002-62");
    // The record holds only day and month; the year is added for display.
    EXPECT_EQ(janela.grade->model()->index(0, 6).data().toString(), "01/03/2004");
    EXPECT_TRUE(janela.lblTipoEstab->text().startsWith("Industrial / "));

    caixa.exibidas.clear();
    IncluiFilial(janela, "000262", "0101", "3112");
    EXPECT_EQ(Caixas(), QStringList{"280040"});
    // What is left after emptying is the fixed part of the mask: the root and the punctuation. The
    // mode stays at INCLUIR so that another branch can be typed.
    EXPECT_EQ(janela.tdbmCNPJEstabelecimento->text(), "11.222.333/-");
    EXPECT_EQ(ModoIPI28, "INCLUIR");
    Clica(janela.cmdCancelar);
    EXPECT_EQ(Conta("IPI_ESTABELECIMENTOS"), 1);
}

TEST_F(JanelasIPI, TheHeadOfficeTakesTheDeclarationsPeriodLocked) {
    FichaCorrente = "28";
    frmIPIEstabelecimento janela;
    Ativa(janela);
    Clica(janela.cmdIncluir);
    Digita(janela.tdbmCNPJEstabelecimento, "000181");
    Sai(janela.tdbmCNPJEstabelecimento);
    // Leaving the CNPJ is enough to fill the dates. They are locked because the head office has
    // the declaration's period, and the activity is locked in the same way.
    EXPECT_EQ(janela.tdbmDaPeriodoInicial->text(), "0101");
    EXPECT_EQ(janela.tdbmDaPeriodoFinal->text(), "3112");
    EXPECT_FALSE(janela.tdbmDaPeriodoInicial->isEnabled());
    EXPECT_FALSE(janela.TDBMAtEcon->isEnabled());
    // Locked, they read grey beside the fields still typed in.
    const QColor cinza(0xC0, 0xC0, 0xC0);
    for (QLineEdit *campo :
         {janela.tdbmDaPeriodoInicial, janela.tdbmDaPeriodoFinal, janela.TDBMAtEcon})
        EXPECT_EQ(teste::FundoDoCampo(campo), cinza) << campo->objectName().toStdString();
    EXPECT_EQ(teste::FundoDoCampo(janela.tdbmTipoEstab), QColor(Qt::white));
    // Type and bookkeeping are all that has to be entered for the head office; Ok then stores it
    // without a box.
    Digita(janela.tdbmTipoEstab, "01");
    ASSERT_TRUE(SelecionaCodigoCombo(janela.cboEscrituracao, "2"));
    Clica(janela.cmdOk);
    EXPECT_EQ(Caixas(), QStringList());
    // Back in the list, every field reads grey.
    for (QLineEdit *campo : {janela.tdbmDaPeriodoInicial, janela.tdbmTipoEstab})
        EXPECT_EQ(teste::FundoDoCampo(campo), cinza) << campo->objectName().toStdString();
    EXPECT_EQ(teste::DespejaTabela("IPI_ESTABELECIMENTOS",
                                   {"Da_Periodo_Inicial", "Da_Periodo_Final", "In_Cria_IPI_Meses"}),
              QStringList{"0101|3112|111111111111"});
}

TEST_F(JanelasIPI, AStartBeforeTheDeclarationsIsRefusedWhileTyped) {
    // Made before the window, which offers the start of the current declaration, 1 March, as soon
    // as the CNPJ is accepted.
    CriaDeclaracao({{"Nu_CNPJ", Declarante},
                    {"In_Situacao_Declaracao", "0"},
                    {"Da_Periodo_Inicial", "0103"},
                    {"Da_Periodo_Final", "3112"}});
    FichaCorrente = "28";
    frmIPIEstabelecimento janela;
    Ativa(janela);
    Clica(janela.cmdIncluir);
    Digita(janela.tdbmCNPJEstabelecimento, "000262");
    Sai(janela.tdbmCNPJEstabelecimento);
    EXPECT_EQ(janela.tdbmDaPeriodoInicial->text(), "0103");
    // The field is not left here, so the refusal comes from the typing itself once 28 February is
    // complete. The allowed start is put back and the focus stays for another try.
    Digita(janela.tdbmDaPeriodoInicial, "2802");
    EXPECT_EQ(Caixas(), QStringList{"280110"});
    EXPECT_EQ(janela.tdbmDaPeriodoInicial->text(), "0103");
    EXPECT_TRUE(janela.tdbmDaPeriodoInicial->hasFocus());
}

TEST_F(JanelasIPI, CancelarLooksTheActivityUpAgain) {
    // Inserted by SQL because saving through the window refuses an activity that is not in the
    // table.
    Executa("INSERT INTO IPI_ESTABELECIMENTOS (In_Declaracao, Nu_CNPJ_Estabelecimento, "
            "Co_Tipo_Estabelecimento, Co_Atividade_Economica, In_Escrit_Eletronico, "
            "Da_Periodo_Inicial, Da_Periodo_Final, In_Cria_IPI_Meses) "
            "VALUES (?, '000262', '01', '9999999', '1', '0101', '3112', '111111111111')",
            {declaracao});
    FichaCorrente = "28";
    frmIPIEstabelecimento janela;
    Ativa(janela);
    Clica(janela.cmdAlterar);
    // Boxes shown up to this point are dropped, so the 280080 expected below can only come from
    // Cancelar.
    caixa.exibidas.clear();
    Clica(janela.cmdCancelar);
    EXPECT_EQ(Caixas(), QStringList{"280080"});
    EXPECT_EQ(ModoIPI28, "GRID");
    // The unknown code remains visible and only its description is empty; the lookup does not
    // alter the record.
    EXPECT_EQ(janela.TDBMAtEcon->text(), "9999999");
    EXPECT_TRUE(janela.lblAtEcon->text().isEmpty());

    // A known activity says nothing.
    Executa("UPDATE IPI_ESTABELECIMENTOS SET Co_Atividade_Economica = '0111202'");
    // The row was changed without the window's knowledge, so one round of Incluir and Cancelar
    // goes first, and its boxes are discarded before the round that counts.
    Clica(janela.cmdIncluir);
    Clica(janela.cmdCancelar);
    caixa.exibidas.clear();
    Clica(janela.cmdAlterar);
    Clica(janela.cmdCancelar);
    EXPECT_EQ(Caixas(), QStringList());
}

class JanelaSaldos : public JanelasIPI {
protected:
    // The establishment is inserted directly and made current before a test builds the window,
    // because the balances belong to the current establishment. The sheet is set to 29 for the
    // same reason.
    void SetUp() override {
        JanelasIPI::SetUp();
        Executa("INSERT INTO IPI_ESTABELECIMENTOS (In_Declaracao, Nu_CNPJ_Estabelecimento, "
                "Co_Tipo_Estabelecimento, Co_Atividade_Economica, In_Escrit_Eletronico, "
                "Da_Periodo_Inicial, Da_Periodo_Final, In_Cria_IPI_Meses) "
                "VALUES (?, '000262', '01', '0111202', '1', '0101', '3112', '111111111111')",
                {declaracao});
        QSqlQuery q = Executa("SELECT * FROM IPI_ESTABELECIMENTOS");
        q.next();
        CarregaEstabelecimentoCorrente(q.record());
        FichaCorrente = "29";
    }
};

TEST_F(JanelaSaldos, TheBalanceIsComputedWhenAValueIsLeft) {
    frmApuracaoIPI janela;
    Ativa(janela);
    Clica(janela.cmdIncluir);
    EXPECT_EQ(ModoIPI29, "INCLUIR");
    // A new balance starts with January, the whole-month period 00 and movement 1, so a test that
    // only types amounts gets a complete record.
    EXPECT_EQ(CodigoCombo(janela.cmbMes), "01");
    EXPECT_EQ(CodigoCombo(janela.cmbPeriodo), "00");
    EXPECT_EQ(CodigoCombo(janela.cmbMovimento), "1");
    Digita(janela.TDBNVa_SaldoPAnterior, "300,00");
    Digita(janela.TDBNVa_Debito, "1000");
    Digita(janela.TDBNVa_Credito, "200");
    // Only this last field is left with Tab. The balance is then 1.000,00 - 200,00 - 300,00 =
    // 500,00; amounts typed without decimals count as whole units.
    Sai(janela.TDBNVa_Credito);
    EXPECT_EQ(janela.TDBVa_SaldoApurado->text(), "500,00");
    EXPECT_EQ(janela.TDBVa_CredorDevedor->text(), "Devedor");
    Clica(janela.cmdOk);
    EXPECT_EQ(Caixas(), QStringList());
    EXPECT_EQ(
        teste::DespejaTabela("IPI_APURACAO_SALDO", {"In_Mes", "Linha_04", "In_Credor_Devedor"}),
        QStringList{"01|5000000|2"});
    EXPECT_EQ(janela.grade->model()->index(0, 1).data().toString(), "JAN");
    EXPECT_EQ(janela.grade->model()->index(0, 0).data().toString(), "11.222.333/0002-62");
    EXPECT_EQ(janela.TDBVa_CredorDevedor->text(), "Devedor");

    // The same month and period again.
    Clica(janela.cmdIncluir);
    // The inclusion proposes January and period 00 again, which is the pair just stored, so a
    // debit is enough to bring about the repetition. The focus goes to the month, where the user
    // can resolve it.
    Digita(janela.TDBNVa_Debito, "10");
    Clica(janela.cmdOk);
    EXPECT_EQ(Caixas(), QStringList{"290020"});
    EXPECT_TRUE(janela.cmbMes->hasFocus());
}

TEST_F(JanelaSaldos, OctoberOffersNoHalfMonthAndNoMovementZeroesDebitAndCredit) {
    frmApuracaoIPI janela;
    Ativa(janela);
    Clica(janela.cmdIncluir);
    EXPECT_EQ(janela.cmbPeriodo->count(), 6);
    ASSERT_TRUE(SelecionaCodigoCombo(janela.cmbMes, "10"));
    // Changing to October takes the two half-month entries out of the list. The choice stays at
    // 00, which exists in both lists.
    EXPECT_EQ(janela.cmbPeriodo->count(), 4);
    EXPECT_EQ(CodigoCombo(janela.cmbPeriodo), "00");
    Digita(janela.TDBNVa_Debito, "10");
    ASSERT_TRUE(SelecionaCodigoCombo(janela.cmbMovimento, "2"));
    // Choosing no movement clears the debit already typed and closes the debit and credit frame.
    // The balance carried over stays open because it counts without movement too.
    EXPECT_EQ(janela.TDBNVa_Debito->text(), "0,00");
    EXPECT_FALSE(janela.fraDebitoCredito->isEnabled());
    EXPECT_TRUE(janela.TDBNVa_SaldoPAnterior->isEnabled());
}

TEST_F(JanelaSaldos, AClickOnTheEntryPanelGoesToTheMonthOrToOk) {
    frmApuracaoIPI janela;
    Ativa(janela);
    // Browsing: the panel is no way to the month.
    QTest::mouseClick(janela.Picture3, Qt::LeftButton, {}, QPoint(2, 2));
    EXPECT_FALSE(janela.cmbMes->hasFocus());
    Clica(janela.cmdIncluir);
    // Typing leaves the focus in the debit, which shows that the click below really moves it. The
    // amount is needed as well, since Ok refuses a movement without debit or credit.
    Digita(janela.TDBNVa_Debito, "10");
    QTest::mouseClick(janela.Picture3, Qt::LeftButton, {}, QPoint(2, 2));
    EXPECT_TRUE(janela.cmbMes->hasFocus());
    Clica(janela.cmdOk);
    // An ASSERT because the rest of the test changes the stored row and would mean nothing without
    // it.
    ASSERT_EQ(Caixas(), QStringList());
    // A change keeps month and period: the click goes to Ok.
    Clica(janela.cmdAlterar);
    QTest::mouseClick(janela.Picture3, Qt::LeftButton, {}, QPoint(2, 2));
    EXPECT_TRUE(janela.cmdOk->hasFocus());
}

} // namespace
