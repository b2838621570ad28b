// The record-list windows, driven as the user drives them.
#include "apoioRegistros.h"
#include "support/digitacao.h"

#include "app/frmMDIZovi.h"
#include "fileformat/linhasDeclaracao.h"
#include "fileformat/registrosFichas.h"
#include "sheets/records/windows/frmBE_RelBensExterior.h"
#include "sheets/records/windows/frmIdentificacaoSocios.h"
#include "sheets/records/windows/frmLE_LucroExterior.h"
#include "sheets/records/windows/frmRendimentosDirigentes.h"
#include "sheets/records/windows/frmRendimentosSocios.h"
#include "sheets/records/windows/qtJanelaSocios.h"
#include "sheets/records/windows/qtJanelasRegistros.h"
#include "shell/despachoFichas.h"
#include "shell/windows/qtJanelasFichas.h"
#include "widgets/qtComboCodigos.h"

#include <QClipboard>
#include <QComboBox>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QHeaderView>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTableView>
#include <QTest>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

#include <algorithm>
#include <functional>
#include <memory>
#include <utility>

using namespace zovi;

namespace {

// Fixture for these tests. They drive the windows through key and mouse events, so the focus
// changes and field checks a user would set off run here too. FichaCorrente is set before a window
// is built, and the message boxes shown are collected in caixa.exibidas, where they pile up until
// a test clears them.
class JanelasRegistros : public teste::TesteRegistros {
protected:
    // Empties the field with Delete before typing, so its old content is gone before the first new
    // character arrives. That matters for fields that bring back an earlier value when a wrong one
    // is typed over it. The focus stays in the field, so a check made on leaving has not run yet
    // when this returns.
    static void Digita(QLineEdit *campo, const QString &texto) {
        campo->setFocus();
        campo->selectAll();
        QTest::keyClick(campo, Qt::Key_Delete);
        QTest::keyClicks(campo, texto);
    }
    // Sends a real press and release instead of calling click(), so the focus moves as under a
    // user's mouse and the field being left gets its chance to check.
    static void Clica(QPushButton *botao) { QTest::mouseClick(botao, Qt::LeftButton); }
};

// Records the keys a widget is sent.
class TeclasRecebidas : public QObject {
public:
    // Key codes in order of arrival. A key held down would add one entry per repeat.
    QList<int> teclas;

protected:
    // Returning false lets the event go on to the watched widget, so recording does not change
    // what the widget does with the key.
    bool eventFilter(QObject *, QEvent *evento) override {
        // Releases are left out, so one key stroke gives one entry.
        if (evento->type() == QEvent::KeyPress)
            teclas.append(static_cast<QKeyEvent *>(evento)->key());
        return false;
    }
};

TEST_F(JanelasRegistros, TheTreeOpensEachSheetInItsWindow) {
    RegistraJanelasRegistros();
    QStringList nomes;
    for (const QString ficha : {"43", "54", "49", "50A", "50B", "28", "29", "39", "41"}) {
        // The sheet is made current before its window is looked up and created, the order a window
        // meets in the rest of these tests.
        FichaCorrente = ficha;
        const QString nome = JanelaDaFicha(ficha).janela;
        // The factory hands over a bare pointer, so the test owns the window and frees it at the
        // end of the round.
        std::unique_ptr<QWidget> janela(CriaJanelaFicha(nome));
        EXPECT_EQ(janela->objectName(), nome);
        // A window of the provisional class here would mean that no real one was registered under
        // the name. The sheet is printed because the class alone would not tell which round
        // failed.
        EXPECT_FALSE(qobject_cast<JanelaFichaProvisoria *>(janela.get())) << ficha.toStdString();
        nomes.append(nome);
    }
    // The names are registered again with an empty factory, so the registrations made at the top
    // are not left behind for tests that run later.
    for (const QString &nome : nomes)
        RegistraJanelaFicha(nome, {});
}

TEST_F(JanelasRegistros, WhileAnAssetIsIncludedTheMainWindowStaysOpen) {
    FichaCorrente = "54";
    frmBE_RelBensExterior janela;
    Ativa(janela);
    // Both captions carry the closing day of a year, and the two years follow one another: 2003
    // for the earlier column, 2004 for the calendar year.
    EXPECT_EQ(janela.lblAnoAnterior->text(), "Valor em 31/12/2003 (R$)");
    EXPECT_EQ(janela.lblAnoCalendario->text(), "Valor em 31/12/2004 (R$)");
    EXPECT_FALSE(janela.cmdAlterar->isEnabled());
    EXPECT_TRUE(janela.cmdIncluir->hasFocus());

    // Incluir starts an edit, which has to lock everything around the entry fields: the global
    // mode changes, the environment is disabled and the list stops taking input.
    Clica(janela.cmdIncluir);
    EXPECT_EQ(ModoBE, "INCLUIR");
    EXPECT_TRUE(RegistroEmEdicao()); // the main window refuses to close
    EXPECT_FALSE(ambiente.habilitado);
    EXPECT_FALSE(janela.PicGrid->isEnabled());
    // Cancelling must undo each part of that lock and leave no row behind. A part left set would
    // keep the main window from closing or the list from being used.
    Clica(janela.cmdCancelar);
    EXPECT_EQ(ModoBE, "GRID");
    EXPECT_FALSE(RegistroEmEdicao());
    EXPECT_TRUE(ambiente.habilitado);
    EXPECT_EQ(Conta("PJ_BENS_EXTERIOR"), 0);

    Clica(janela.cmdIncluir);
    Digita(janela.TDBMTipoAtivo, "0105");
    // The type name is looked up when the field is left, so Tab is needed before the label can be
    // read.
    QTest::keyClick(janela.TDBMTipoAtivo, Qt::Key_Tab);
    EXPECT_EQ(janela.lblTipoAtivo->text(), "Casa");
    ASSERT_TRUE(SelecionaCodigoCombo(janela.cmbPais, "250"));
    Digita(janela.TDBTDescricao, "CASA EM PARIS");
    // One decimal is typed on purpose: the table must hold 1500,5 x 10000 = 15005000, while the
    // list and the total show it with two decimals as 1.500,50.
    Digita(janela.TDBNVa_AnoCalendario, "1500,5");
    Clica(janela.cmdOk);
    EXPECT_EQ(Caixas(), QStringList());
    // The names of the type and of the country are stored beside the type code, so the row reads
    // without a lookup in the code tables.
    EXPECT_EQ(
        teste::DespejaTabela("PJ_BENS_EXTERIOR", {"Nu_Ordem", "Co_Tipo_Bem", "No_Tipo_Bem",
                                                  "No_PAIS", "No_Descricao", "Va_AnoCalendario"}),
        QStringList{"1|0105|Casa|FRANCA|CASA EM PARIS|15005000"});
    EXPECT_EQ(janela.lblTotalAnoCalendario->text(), "1.500,50");
    EXPECT_EQ(janela.grade->model()->index(0, 4).data().toString(), "1.500,50");
    EXPECT_TRUE(janela.cmdAlterar->isEnabled());
    EXPECT_TRUE(ambiente.habilitado);
    // "TOTAL" under the description, each total under its column, where the eye looks for it.
    QHeaderView *cabecalho = janela.grade->horizontalHeader();
    // Tells whether a label lies within a column. Header and label have different parents, so both
    // left edges are first mapped to the window. A column at x 300 with width 120 holds a label
    // from 310 to 420 but not one from 310 to 421.
    const auto dentroDaColuna = [&](QLabel *rotulo, int coluna) {
        const int esquerda =
            cabecalho->mapTo(&janela, QPoint(cabecalho->sectionViewportPosition(coluna), 0)).x();
        const int x = rotulo->mapTo(&janela, QPoint()).x();
        return x >= esquerda && x + rotulo->width() <= esquerda + cabecalho->sectionSize(coluna);
    };
    // Column 2 is the description, 3 the earlier year and 4 the calendar year. Moving a column in
    // the grid means moving its label and these numbers with it.
    EXPECT_TRUE(dentroDaColuna(janela.lblTotal, 2));
    EXPECT_TRUE(dentroDaColuna(janela.lblTotalAnoAnterior, 3));
    EXPECT_TRUE(dentroDaColuna(janela.lblTotalAnoCalendario, 4));
}

TEST_F(JanelasRegistros, AWrongTypeCodeIsRefusedWhenLeft) {
    FichaCorrente = "54";
    frmBE_RelBensExterior janela;
    Ativa(janela);
    Clica(janela.cmdIncluir);
    Digita(janela.TDBMTipoAtivo, "0105");
    QTest::keyClick(janela.TDBMTipoAtivo, Qt::Key_Tab);
    // Typed over, the code found last comes back; emptied first, nothing does.
    janela.TDBMTipoAtivo->setFocus();
    // Selecting and typing replaces the text in one go, so the field never passes through empty
    // and still has 0105 to return to. Digita would not do here, since it deletes first.
    janela.TDBMTipoAtivo->selectAll();
    QTest::keyClicks(janela.TDBMTipoAtivo, "0000");
    QTest::keyClick(janela.TDBMTipoAtivo, Qt::Key_Tab);
    EXPECT_EQ(Caixas(), QStringList{"540015"});
    EXPECT_EQ(janela.TDBMTipoAtivo->text(), "0105");
    EXPECT_EQ(janela.lblTipoAtivo->text(), "Casa");
    // The same wrong code, this time after Delete. Emptying the field drops the code found before
    // together with its name, so the refusal leaves both blank.
    Digita(janela.TDBMTipoAtivo, "0000");
    QTest::keyClick(janela.TDBMTipoAtivo, Qt::Key_Tab);
    EXPECT_EQ(janela.TDBMTipoAtivo->text(), "");
    EXPECT_EQ(janela.lblTipoAtivo->text(), "");
    // Tab had already asked to move on, so the refusal has to bring the focus back to the field.
    EXPECT_TRUE(janela.TDBMTipoAtivo->hasFocus());
    EXPECT_FALSE(ambiente.habilitado); // still editing
}

TEST_F(JanelasRegistros, AFailedWriteShowsOneBoxAndKeepsTheRecordInEdit) {
    FichaCorrente = "54";
    frmBE_RelBensExterior janela;
    Ativa(janela);
    // The trigger makes the database itself refuse the insert. The record passes the window's own
    // checks first, so the failure comes at the last step of Ok, where the error text is the one
    // given to RAISE.
    Executa("CREATE TRIGGER falha BEFORE INSERT ON PJ_BENS_EXTERIOR "
            "BEGIN SELECT RAISE(ABORT, 'falha de escrita'); END");
    Clica(janela.cmdIncluir);
    Digita(janela.TDBMTipoAtivo, "0105");
    ASSERT_TRUE(SelecionaCodigoCombo(janela.cmbPais, "250"));
    Digita(janela.TDBTDescricao, "CASA");
    Digita(janela.TDBNVa_AnoAnterior, "10");
    Clica(janela.cmdOk);
    // Exactly one box: an error reported both where the write fails and again by the window would
    // give two. ASSERT stops the test here, because the next line reads entry 0.
    ASSERT_EQ(caixa.exibidas.size(), 1);
    EXPECT_TRUE(caixa.exibidas[0].texto.contains("falha de escrita"));
    EXPECT_EQ(Conta("PJ_BENS_EXTERIOR"), 0);
    // After a failed write the window must stay as it was before Ok, with the mode, the buttons
    // and the typed text kept, so that the user can try again without entering the record a second
    // time.
    EXPECT_EQ(ModoBE, "INCLUIR");
    EXPECT_TRUE(janela.cmdOk->isVisible());
    EXPECT_EQ(janela.TDBTDescricao->text(), "CASA");
}

// The context menu's Paste and the paste keys alike: what a field cannot take whole is refused
// with the field's message, nothing of it is cut in, and Ok stores what was typed.
TEST_F(JanelasRegistros, APasteThatDoesNotFitIsRefusedAndNeverStoredCut) {
    // Sets up a record that is valid as it stands. The pastes below must leave it untouched, which
    // is why its two values are checked after each round and once more in the table.
    FichaCorrente = "54";
    frmBE_RelBensExterior janela;
    Ativa(janela);
    Clica(janela.cmdIncluir);
    Digita(janela.TDBMTipoAtivo, "0105");
    QTest::keyClick(janela.TDBMTipoAtivo, Qt::Key_Tab);
    ASSERT_TRUE(SelecionaCodigoCombo(janela.cmbPais, "250"));
    Digita(janela.TDBTDescricao, "CASA EM PARIS");
    Digita(janela.TDBNVa_AnoCalendario, "1500,5");
    // The three ways to paste, each with the name that a failure message shows. They may reach the
    // field by different routes, so each has to meet the same check.
    const std::pair<const char *, std::function<void(QLineEdit *)>> colagens[] = {
        {"menu", [](QLineEdit *campo) { teste::ColaPeloMenu(campo); }},
        {"Ctrl+V",
         [](QLineEdit *campo) { QTest::keyClick(campo, Qt::Key_V, Qt::ControlModifier); }},
        {"Shift+Insert",
         [](QLineEdit *campo) { QTest::keyClick(campo, Qt::Key_Insert, Qt::ShiftModifier); }},
    };
    for (const auto &[modo, cola] : colagens) {
        SCOPED_TRACE(modo);
        // Boxes add up over a test, so they are cleared here for the comparison to cover this
        // round's two refusals and no earlier ones.
        caixa.exibidas.clear();
        // The first text has 196 letters, more than the description takes; the second has twenty
        // digits before the comma, beyond the limit for an amount.
        for (const auto &[campo, colado] :
             {std::pair{janela.TDBTDescricao, QString(196, 'D')},
              std::pair{janela.TDBNVa_AnoCalendario, QString("98765432109876543210,99")}}) {
            QApplication::clipboard()->setText(colado);
            campo->setFocus();
            // With the whole text selected, an accepted paste would replace it. A refusal must
            // also leave the selected text in place, not delete it before finding that the new
            // text does not fit.
            campo->selectAll();
            cola(campo);
        }
        // The messages come in the order of the loop, description first and amount second, and
        // they differ because the description is refused for its length and the amount for its
        // value.
        EXPECT_EQ(teste::TextosExibidos(caixa),
                  (QStringList{QString::fromUtf8("O conteúdo de um campo excede o tamanho "
                                                 "permitido.\r\nA operação foi interrompida."),
                               "Valor fora do limite permitido."}));
        EXPECT_EQ(janela.TDBTDescricao->text(), "CASA EM PARIS");
        EXPECT_EQ(janela.TDBNVa_AnoCalendario->text(), "1500,5");
    }
    caixa.exibidas.clear();
    Clica(janela.cmdOk);
    EXPECT_EQ(Caixas(), QStringList());
    EXPECT_EQ(teste::DespejaTabela("PJ_BENS_EXTERIOR", {"No_Descricao", "Va_AnoCalendario"}),
              QStringList{"CASA EM PARIS|15005000"});
}

TEST_F(JanelasRegistros, ParticipationAboveOneHundredComesBackWhenLeft) {
    FichaCorrente = "43";
    frmLE_LucroExterior janela;
    Ativa(janela);
    // Sheet 43 is about companies abroad, so Brazil is kept out of its country list. findText
    // gives -1 for a text that is not there, and the check on FRANCA shows that the list was
    // filled at all.
    EXPECT_EQ(janela.cmbPais->findText("BRASIL"), -1);
    EXPECT_NE(janela.cmbPais->findText("FRANCA"), -1);
    Clica(janela.cmdIncluir);
    EXPECT_EQ(ModoLE, "INCLUIR");
    // 100 is the highest share taken. It must pass without a box, and it becomes the value the
    // field goes back to.
    Digita(janela.tdbNVa_Participacao, "100");
    QTest::keyClick(janela.tdbNVa_Participacao, Qt::Key_Tab);
    EXPECT_TRUE(caixa.exibidas.isEmpty());
    // 100,01 is the nearest two-decimal value above the limit. Digita empties the field first, yet
    // 100 still comes back, unlike the type code of sheet 54, which stays blank once emptied.
    Digita(janela.tdbNVa_Participacao, "100,01");
    QTest::keyClick(janela.tdbNVa_Participacao, Qt::Key_Tab);
    EXPECT_EQ(Caixas(), QStringList{"430070"});
    EXPECT_EQ(janela.tdbNVa_Participacao->text(), "100");
    EXPECT_TRUE(janela.tdbNVa_Participacao->hasFocus());

    Digita(janela.TDBTNomeEmpresa, "ACME HOLDINGS");
    ASSERT_TRUE(SelecionaCodigoCombo(janela.cmbClassifiscal, "1"));
    ASSERT_TRUE(SelecionaCodigoCombo(janela.cmbPais, "250"));
    Clica(janela.cmdOk);
    // The first code is still the one from the refused share, as the boxes were not cleared. Ok
    // adds 430060 and stores the record all the same.
    EXPECT_EQ(Caixas(), (QStringList{"430070", "430060"}));
    // Saving the company also creates its row in the yearly results table.
    EXPECT_EQ(Conta("LE_LUCROS_EXTERIOR_RESULTADO_EXERCICIO"), 1);
    EXPECT_EQ(janela.grade->model()->index(0, 1).data().toString(), "Filial");
    EXPECT_EQ(janela.grade->model()->index(0, 3).data().toString(), "100,00  %");
    // The new company becomes the current one, so SeqEmpresaCorrente must match its key. The query
    // can do without a filter because the table holds this single row.
    EXPECT_EQ(SeqEmpresaCorrente,
              ValorUnico("SELECT In_Seq_Empresa FROM LE_LUCROS_EXTERIOR").toInt());
}

// In the sheet area of a 1366-pixel screen the name shows 40 characters, and while the fields
// wait for Incluir or Alterar the lists are drawn in the grey of the fields, not as enabled.
TEST_F(JanelasRegistros, NameWideAndListsGreyWhileBrowsing) {
    constexpr int LarguraAreaFichas = 1020;
    // Factories instead of ready windows, so that each window is built after FichaCorrente has
    // been set for its round.
    const struct {
        const char *ficha;
        std::function<QWidget *()> cria;
    } janelas[] = {{"49", [] { return new frmIdentificacaoSocios; }},
                   {"50A", [] { return new frmRendimentosSocios; }}};
    for (const auto &j : janelas) {
        FichaCorrente = j.ficha;
        std::unique_ptr<QWidget> janela(j.cria());
        janela->resize(LarguraAreaFichas, 600);
        janela->show();
        auto *nome = janela->findChild<QLineEdit *>("TDBTNo_PF_PJ");
        ASSERT_NE(nome, nullptr);
        // The width is measured in average characters of the field's own font, so the check holds
        // under another font or screen scaling.
        EXPECT_GE(nome->width(), nome->fontMetrics().averageCharWidth() * 40) << j.ficha;
        const QColor cinza = nome->palette().color(QPalette::Disabled, QPalette::Base);
        // The search starts at the entry panel, so combo boxes elsewhere in the window do not
        // count.
        const auto listas = janela->findChild<QWidget *>("Picture3")->findChildren<QComboBox *>();
        // Without this check an empty result would let the loop below pass without comparing
        // anything.
        EXPECT_FALSE(listas.isEmpty());
        for (const QComboBox *lista : listas)
            EXPECT_EQ(lista->palette().color(QPalette::Disabled, QPalette::Button), cinza)
                << j.ficha << " " << lista->objectName().toStdString();
    }
}

TEST_F(JanelasRegistros, IncluirDisabledAtTheLimit) {
    // The rows go straight into the table before the window is built, so it finds the fiftieth
    // company already there when it loads.
    for (int i = 0; i < 50; ++i)
        Executa("INSERT INTO LE_LUCROS_EXTERIOR (In_Declaracao, No_Empresa) VALUES (?, ?)",
                {declaracao, QString("EMPRESA %1").arg(i)});
    FichaCorrente = "43";
    frmLE_LucroExterior janela;
    Ativa(janela);
    EXPECT_FALSE(janela.cmdIncluir->isEnabled());
    EXPECT_TRUE(janela.cmdExcluir->isEnabled());
    // The answer is queued before the click, because the confirmation is asked and answered while
    // the click is still being handled.
    caixa.Responde(Caixa::RespSim);
    Clica(janela.cmdExcluir);
    EXPECT_EQ(Caixas(), QStringList{"001460"});
    // One row less leaves 49, which is under the limit, so Incluir must come back at once without
    // the window being opened again.
    EXPECT_TRUE(janela.cmdIncluir->isEnabled());
    EXPECT_TRUE(ambiente.habilitado);
}

TEST_F(JanelasRegistros, LeavingTheNumberForCancelarChecksNothing) {
    FichaCorrente = "49";
    frmIdentificacaoSocios janela;
    Ativa(janela);
    // Before Incluir the captions read as text, not greyed out like the fields.
    for (QLabel *rotulo : janela.findChild<QWidget *>("Picture3")->findChildren<QLabel *>())
        EXPECT_EQ(rotulo->palette().color(QPalette::Disabled, QPalette::WindowText),
                  rotulo->palette().color(QPalette::Active, QPalette::WindowText))
            << rotulo->text().toStdString();
    // The list's headings show whole ("Nome/Nome Empresarial", "Percentual s/ Capital Total").
    auto *lista = janela.findChild<QTableView *>("TDBGSO_Socios");
    ASSERT_NE(lista, nullptr);
    for (int c = 0; c + 1 < lista->model()->columnCount(); ++c) // the last one stretches
        EXPECT_GE(lista->columnWidth(c), lista->horizontalHeader()->sectionSizeHint(c)) << c;
    Clica(janela.cmdIncluir);
    EXPECT_EQ(CodigoCombo(janela.cmbPais), "105");
    EXPECT_EQ(CodigoCombo(janela.cmbIn_PF_PJ), "02");
    EXPECT_EQ(janela.cmbIn_Qualificacao_Socio->count(), 4);
    // A number with a wrong check digit: for 111444777 the digits are 35, since 162 mod 11 = 8
    // gives 3 and 204 mod 11 = 6 gives 5. Ending in 36, it would be refused if the field were
    // checked.
    Digita(janela.TDBMNu_CPF_CNPJ, "11144477736");
    // The click takes the focus out of the number field, which would normally set off the check. A
    // record about to be thrown away must not bring up a box about its number.
    Clica(janela.cmdCancelar);
    EXPECT_TRUE(caixa.exibidas.isEmpty());
    EXPECT_EQ(ModoSO, "GRID");

    Clica(janela.cmdIncluir);
    ASSERT_TRUE(SelecionaCodigoCombo(janela.cmbIn_Qualificacao_Socio, "01"));
    Digita(janela.TDBMNu_CPF_CNPJ, "11144477736");
    // The same number left with Tab is checked: the box comes up and the field is emptied.
    QTest::keyClick(janela.TDBMNu_CPF_CNPJ, Qt::Key_Tab);
    EXPECT_EQ(Caixas(), QStringList{"490030"});
    EXPECT_TRUE(janela.TDBMNu_CPF_CNPJ->text().isEmpty());

    // A legal person in Brazil is offered its two qualifications and none.
    janela.cmbIn_PF_PJ->setCurrentIndex(janela.cmbIn_PF_PJ->findText("PESSOA JURÍDICA"));
    EXPECT_EQ(janela.cmbIn_Qualificacao_Socio->count(), 3);
    EXPECT_EQ(CodigoCombo(janela.cmbIn_Qualificacao_Socio), "00");
    // A CNPJ has 14 digits where a CPF has 11, so the field's limit has to follow the person type.
    EXPECT_EQ(janela.TDBMNu_CPF_CNPJ->maxLength(), 14);
}

TEST_F(JanelasRegistros, TheEntryPanelChecksTheSharesThenGoesToThePersonType) {
    FichaCorrente = "49";
    frmIdentificacaoSocios janela;
    Ativa(janela);
    Clica(janela.cmdIncluir);
    Digita(janela.TDBTNo_PF_PJ, "Maria");
    // The click goes to the panel itself, two pixels in from its corner, and not to one of the
    // fields on it.
    QTest::mouseClick(janela.Picture3, Qt::LeftButton, {}, QPoint(2, 2));
    EXPECT_TRUE(caixa.exibidas.isEmpty());
    EXPECT_TRUE(janela.cmbIn_PF_PJ->hasFocus());

    // A share that was never left is checked by the panel, and keeps the focus.
    janela.TDBNVa_Percentual_Votante->setText("150");
    // Typing the name puts the focus there, so the share set in code has never had the focus and
    // no check on leaving it has run.
    Digita(janela.TDBTNo_PF_PJ, "Maria");
    QTest::mouseClick(janela.Picture3, Qt::LeftButton, {}, QPoint(2, 2));
    EXPECT_EQ(Caixas(), QStringList{"490170"});
    EXPECT_TRUE(janela.TDBNVa_Percentual_Votante->hasFocus());
    // The refused 150 goes back to the zero the share had before, shown with two decimals.
    EXPECT_EQ(janela.TDBNVa_Percentual_Votante->text(), "0,00");
}

TEST_F(JanelasRegistros, ManagersWindowStoresAndShowsTheCPF) {
    FichaCorrente = "50B";
    frmRendimentosDirigentes janela;
    Ativa(janela);
    Clica(janela.cmdIncluir);
    // Digits go in without punctuation. After Ok the field and the list both show the number with
    // its dots and dash.
    Digita(janela.TDBMNu_CPF_CNPJ, "11144477735");
    Digita(janela.TDBTNo_PF_PJ, "BELTRANO");
    Digita(janela.TDBNVa_Rendimentos, "1000");
    Clica(janela.cmdOk);
    EXPECT_TRUE(caixa.exibidas.isEmpty());
    EXPECT_EQ(janela.TDBMNu_CPF_CNPJ->text(), "111.444.777-35");
    EXPECT_EQ(janela.grade->model()->index(0, 1).data().toString(), "111.444.777-35");
    EXPECT_EQ(janela.grade->model()->index(0, 3).data().toString(), "1.000,00");
}

// Sheet 50A's amounts show with their thousands separators while browsing and without them
// while typed.
TEST_F(JanelasRegistros, PartnersAmountsShowWithSeparatorsWhileBrowsing) {
    FichaCorrente = "50A";
    frmRendimentosSocios janela;
    Ativa(janela);
    Clica(janela.cmdIncluir);
    Digita(janela.TDBMNu_CPF_CNPJ, "11144477735");
    Digita(janela.TDBTNo_PF_PJ, "MARIA");
    ASSERT_TRUE(SelecionaCodigoCombo(janela.cmbIn_Qualificacao_Socio, "01"));
    Digita(janela.TDBNVa_Lucro, "30000");
    // Seven whole digits make two separators necessary, and the single decimal is filled up:
    // 1234567,8 must read 1.234.567,80.
    Digita(janela.TDBNVa_IR_Retido_Fonte, "1234567,8");
    Clica(janela.cmdOk);
    ASSERT_TRUE(caixa.exibidas.isEmpty()) << Textos().join('\n').toStdString();
    EXPECT_EQ(janela.TDBNVa_Lucro->text(), "30.000,00");
    EXPECT_EQ(janela.TDBNVa_IR_Retido_Fonte->text(), "1.234.567,80");
    // Alterar takes the separators out but keeps the decimals, so 30.000,00 turns into 30000,00.
    // Cancelar must put the browsing form back even though nothing was typed.
    Clica(janela.cmdAlterar);
    EXPECT_EQ(janela.TDBNVa_Lucro->text(), "30000,00");
    Clica(janela.cmdCancelar);
    EXPECT_EQ(janela.TDBNVa_Lucro->text(), "30.000,00");
}

// Enter presses the focused button; Esc, Alt+C and Alt+O act on the record being edited
// without typing into the field that has the keyboard.
TEST_F(JanelasRegistros, EnterEscAndTheAccessKeysOfOkAndCancelar) {
    FichaCorrente = "50B";
    frmRendimentosDirigentes janela;
    Ativa(janela);
    // Return acts on the button that has the keyboard, so the focus is set first.
    const auto enter = [](QPushButton *botao) {
        botao->setFocus();
        QTest::keyClick(botao, Qt::Key_Return);
    };
    // One row for each way to end an edit. The keys that are not Enter are sent to the name field,
    // because they have to work while the user is still typing there.
    const struct {
        const char *nome;
        std::function<void()> tecla;
        QString cpf; // stored when not empty
    } casos[] = {
        {"Enter em Ok", [&] { enter(janela.cmdOk); }, "111.444.777-35"},
        {"Alt+O", [&] { QTest::keyClick(janela.TDBTNo_PF_PJ, Qt::Key_O, Qt::AltModifier); },
         "529.982.247-25"},
        {"Esc", [&] { QTest::keyClick(janela.TDBTNo_PF_PJ, Qt::Key_Escape); }, ""},
        {"Alt+C", [&] { QTest::keyClick(janela.TDBTNo_PF_PJ, Qt::Key_C, Qt::AltModifier); }, ""},
        {"Enter em Cancelar", [&] { enter(janela.cmdCancelar); }, ""},
    };
    // One number for each case, matched by position, so a new case needs a new number here. Their
    // check digits are right, as a wrong one would bring up a box and keep the edit open.
    const QStringList cpfs = {"11144477735", "52998224725", "12345678909", "10000000280",
                              "98765432100"};
    // The numbers expected in the list so far. It grows in the first two rounds and stays at two
    // rows in the three that cancel, so a cancelled record that was stored shows at once.
    QStringList gravados;
    for (int i = 0; i < int(std::size(casos)); ++i) {
        const auto &c = casos[i];
        SCOPED_TRACE(c.nome);
        enter(janela.cmdIncluir);
        // The panel must be seen first, otherwise the wait below for it to disappear would succeed
        // without the key having done anything.
        ASSERT_TRUE(janela.pancmdOkCancel->isVisible());
        Digita(janela.TDBMNu_CPF_CNPJ, cpfs[i]);
        Digita(janela.TDBTNo_PF_PJ, "BELTRANO");
        c.tecla();
        // An access key clicks as the button is seen pressed, once the events have run.
        EXPECT_TRUE(QTest::qWaitFor([&] { return !janela.pancmdOkCancel->isVisible(); }));
        if (!c.cpf.isEmpty())
            gravados.append(c.cpf);
        QStringList lista;
        for (int linha = 0; linha < janela.grade->model()->rowCount(); ++linha)
            lista.append(janela.grade->model()->index(linha, 1).data().toString());
        EXPECT_EQ(lista, gravados);
        EXPECT_EQ(janela.TDBTNo_PF_PJ->text(), "BELTRANO"); // the current row's, nothing typed
    }
    // The ampersands are what give the buttons Alt+O and Alt+C, so the captions must still carry
    // them after the edits.
    EXPECT_EQ(janela.cmdOk->text(), "&Ok");
    EXPECT_EQ(janela.cmdCancelar->text(), "&Cancelar");
    EXPECT_TRUE(caixa.exibidas.isEmpty());
}

TEST_F(JanelasRegistros, RightButtonSendsEscAndThePasteKeysPaste) {
    FichaCorrente = "50B";
    frmRendimentosDirigentes janela;
    Ativa(janela);
    TeclasRecebidas recebidas;
    // The mouse click lands on the grid's viewport, but the Esc it causes is sent to the grid, so
    // that is where the filter listens.
    janela.grade->installEventFilter(&recebidas);
    QTest::mouseClick(janela.grade->viewport(), Qt::RightButton);
    EXPECT_EQ(recebidas.teclas, QList<int>{Qt::Key_Escape});

    // The paste keys paste as the field's context menu does.
    Clica(janela.cmdIncluir);
    QApplication::clipboard()->setText("FULANO");
    janela.TDBTNo_PF_PJ->setFocus();
    QTest::keyClick(janela.TDBTNo_PF_PJ, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(janela.TDBTNo_PF_PJ->text(), "FULANO");
    QApplication::clipboard()->setText(" DE TAL");
    // The cursor stands at the end of the first paste, so this text is added to it. A paste that
    // replaced the field would leave just the second part.
    QTest::keyClick(janela.TDBTNo_PF_PJ, Qt::Key_Insert, Qt::ShiftModifier);
    EXPECT_EQ(janela.TDBTNo_PF_PJ->text(), "FULANO DE TAL");
    janela.TDBTNo_PF_PJ->clear();
    // Plain typing after the pastes shows that handling the paste keys does not swallow ordinary
    // letters.
    QTest::keyClicks(janela.TDBTNo_PF_PJ, "BELTRANO");
    EXPECT_EQ(janela.TDBTNo_PF_PJ->text(), "BELTRANO");
}

TEST_F(JanelasRegistros, CancelAndDeleteLeaveTheListAsTheUserExpects) {
    // Two rows, so that the first deletion leaves one to become current and the second leaves the
    // list empty.
    for (const char *cpf : {"11144477735", "12345678909"})
        Executa("INSERT INTO PJ_DIRIGENTES_SOCIOS_TITULAR (In_Declaracao, In_Ficha, Nu_CPF_CNPJ, "
                "No_Nome_Empresarial) VALUES (?, '50B', ?, 'DIRIGENTE')",
                {declaracao, QString(cpf)});
    FichaCorrente = "50B";
    frmRendimentosDirigentes janela;
    Ativa(janela);
    Clica(janela.cmdAlterar);
    Digita(janela.TDBTNo_PF_PJ, "OUTRO NOME");
    Clica(janela.cmdCancelar);
    EXPECT_EQ(janela.TDBTNo_PF_PJ->text(), "DIRIGENTE");
    // Both rows are read back, so a change written by mistake to either of them would show.
    EXPECT_EQ(teste::DespejaTabela("PJ_DIRIGENTES_SOCIOS_TITULAR", {"No_Nome_Empresarial"}),
              (QStringList{"DIRIGENTE", "DIRIGENTE"}));

    caixa.Responde(Caixa::RespSim);
    Clica(janela.cmdExcluir);
    // The row that is left moves up to position 0 and becomes the current one, so Alterar and
    // Excluir still have a record to act on.
    EXPECT_EQ(janela.LinhaCorrente(), 0);
    EXPECT_TRUE(janela.cmdAlterar->isEnabled());
    EXPECT_TRUE(janela.cmdExcluir->isEnabled());
    caixa.Responde(Caixa::RespSim);
    // With the last row gone nothing can be altered or deleted. Those two buttons go off, the
    // focus moves to Incluir and the fields are emptied, so no deleted record stays in sight.
    Clica(janela.cmdExcluir);
    EXPECT_FALSE(janela.cmdAlterar->isEnabled());
    EXPECT_FALSE(janela.cmdExcluir->isEnabled());
    EXPECT_TRUE(janela.cmdIncluir->hasFocus());
    EXPECT_TRUE(janela.TDBMNu_CPF_CNPJ->text().isEmpty());
}

// Accented letters reach a name as X delivers them: a key of their own (the Latin-1 key code,
// the keysym as native key, the letter as text) or an input-method commit (dead keys). They
// stay in the field, the list, the saved row and the sheet's record of the declaration file.
TEST_F(JanelasRegistros, AccentedLettersOfANameReachTheFile) {
    struct Caso {
        QString ficha;
        // Returns the common base class, so one loop can drive both windows through the members
        // they share.
        std::function<JanelaSocios *()> cria;
        QString extra; // an amount the sheet asks for
    };
    const QList<Caso> casos = {
        {"49", [] { return new frmIdentificacaoSocios; }, "TDBNVa_Percentual_Total"},
        {"50A", [] { return new frmRendimentosSocios; }, "TDBNVa_Lucro"}};
    // A key as the X server gives it: nativeScanCode, nativeVirtualKey (the keysym) and text.
    const auto teclaX = [](QWidget *campo, int tecla, quint32 keysym, const char *letra) {
        // Sends the press and the release by hand, because QTest::keyClick has no way to give the
        // native keysym. sendEvent returns after the event has been handled, so the event can live
        // on the stack.
        for (QEvent::Type tipo : {QEvent::KeyPress, QEvent::KeyRelease}) {
            QKeyEvent evento(tipo, tecla, Qt::NoModifier, 8, keysym, 0, QString::fromUtf8(letra));
            QApplication::sendEvent(campo, &evento);
        }
    };
    const QString nome = QString::fromUtf8("Maria Conceição Souza José");
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.ficha.toStdString());
        // Removes the row of the round before. The list is read at row 0 and the table is expected
        // to hold one row.
        Executa("DELETE FROM PJ_DIRIGENTES_SOCIOS_TITULAR");
        FichaCorrente = c.ficha;
        std::unique_ptr<JanelaSocios> janela(c.cria());
        Ativa(*janela);
        Clica(janela->cmdIncluir);
        Digita(janela->TDBMNu_CPF_CNPJ, "11144477735");
        QTest::keyClick(janela->TDBMNu_CPF_CNPJ, Qt::Key_Tab);
        // The name is put together in five steps: "Maria Concei", then ç as a key, ã as an
        // input-method commit, "o Souza Jos", and é as a key. A letter lost on one route leaves a
        // gap that shows which route failed.
        Digita(janela->TDBTNo_PF_PJ, "Maria Concei");
        teclaX(janela->TDBTNo_PF_PJ, Qt::Key_Ccedilla, 0xe7, "ç");
        QInputMethodEvent morto;
        morto.setCommitString(QString::fromUtf8("ã"));
        QApplication::sendEvent(janela->TDBTNo_PF_PJ, &morto);
        QTest::keyClicks(janela->TDBTNo_PF_PJ, "o Souza Jos");
        teclaX(janela->TDBTNo_PF_PJ, Qt::Key_Eacute, 0xe9, "é");
        EXPECT_EQ(janela->TDBTNo_PF_PJ->text(), nome);
        ASSERT_TRUE(SelecionaCodigoCombo(janela->cmbIn_Qualificacao_Socio, "01"));
        // The amount differs from sheet to sheet, so it is found by its object name and not
        // through a member of the base class.
        Digita(janela->findChild<QLineEdit *>(c.extra), "10");
        Clica(janela->cmdOk);
        EXPECT_TRUE(caixa.exibidas.isEmpty()) << Textos().join('\n').toStdString();
        caixa.exibidas.clear();
        // The name stands in column 2 of sheet 49's list and in column 3 of sheet 50A's.
        const int coluna = c.ficha == "49" ? 2 : 3;
        EXPECT_EQ(janela->grade->model()->index(0, coluna).data().toString(), nome);
        EXPECT_EQ(teste::DespejaTabela("PJ_DIRIGENTES_SOCIOS_TITULAR", {"No_Nome_Empresarial"}),
                  QStringList{nome});
        const QList<RegistroTabela> linhas =
            LeRegistros("PJ_DIRIGENTES_SOCIOS_TITULAR", "1 = 1", {});
        // ASSERT, because the next line reads the first record.
        ASSERT_EQ(linhas.size(), 1);
        // Latin-1 gives one byte per letter, so ç, ã and é must come out as E7, E3 and E9. In
        // UTF-8 each would take two bytes and the search below would fail.
        const QByteArray registro = Monta_REG_OVN(c.ficha, linhas[0], {}, 1).toLatin1();
        EXPECT_TRUE(registro.contains("Maria Concei\xE7\xE3o Souza Jos\xE9"))
            << registro.toStdString();
    }
}

// A minus in an amount that takes no sign is refused with the reason on the status bar, as in
// the value grids.
TEST_F(JanelasRegistros, MinusInAnUnsignedAmountSaysWhy) {
    // The warning is shown in the main window's status bar, so a main window has to exist before
    // the minus is typed.
    QPointer<MDIZovi> principal = new MDIZovi;
    FichaCorrente = "50B";
    frmRendimentosDirigentes janela;
    Ativa(janela);
    Clica(janela.cmdIncluir);
    // The minus is dropped by itself and the digits after it are still taken, so "-2000" leaves
    // 2000.
    Digita(janela.TDBNVa_Rendimentos, "-2000");
    EXPECT_EQ(janela.TDBNVa_Rendimentos->text(), "2000");
    EXPECT_EQ(principal->findChild<QLabel *>("lblAviso")->text(),
              QString::fromUtf8("Este campo não admite valor negativo."));
    delete principal;
}

// In the main window, Tab goes through the entry panel as it is seen, row by row, then to Ok and
// Cancelar, every stop a control that shows the focus; back in the list the record's values
// read dark on the grey fields.
TEST_F(JanelasRegistros, TabSegueOPainelEOValorSeLeNaLista) {
    RegistraJanelasRegistros();
    auto principal = std::make_unique<MDIZovi>();
    principal->resize(1366, 768);
    principal->show();
    // The test reads QApplication::focusWidget(), which needs an active window, so it waits for
    // that and not just for the window to be shown.
    ASSERT_TRUE(QTest::qWaitForWindowActive(principal.get()));
    for (const QString ficha : {"49", "50A", "50B"}) {
        SCOPED_TRACE(ficha.toStdString());
        FichaCorrente = ficha;
        // The window stays owned here after being shown inside the main window. It is destroyed at
        // the end of the round, while the main window is still alive, and a destroyed widget takes
        // itself out of its parent.
        std::unique_ptr<QWidget> criada(CriaJanelaFicha(JanelaDaFicha(ficha).janela));
        principal->MostraJanelaFicha(criada.get());
        auto &janela = static_cast<JanelaSocios &>(*criada);
        Clica(janela.cmdIncluir);

        // The expected stops come from what can be seen on the panel: visible line edits and combo
        // boxes that accept Tab. Taking them from the windows' own tab order would compare that
        // order with itself.
        QList<QWidget *> esperados;
        for (QWidget *w : janela.Picture3->findChildren<QWidget *>())
            if (w->isVisible() && (w->focusPolicy() & Qt::TabFocus) &&
                (qobject_cast<QLineEdit *>(w) || qobject_cast<QComboBox *>(w)))
                esperados.append(w);
        // Sorts by the top edge, then by the left one: a field at y 10, x 200 comes before one at
        // y 40, x 5. Fields of one row must share the same top edge, or the higher one is expected
        // first whatever its x.
        std::sort(esperados.begin(), esperados.end(), [&janela](QWidget *a, QWidget *b) {
            const QPoint pa = a->mapTo(janela.Picture3, QPoint(0, 0));
            const QPoint pb = b->mapTo(janela.Picture3, QPoint(0, 0));
            return std::pair(pa.y(), pa.x()) < std::pair(pb.y(), pb.x());
        });
        // The first field is added again at the end, so the last Tab has to lead from Cancelar
        // back to the start of the panel.
        esperados << janela.cmdOk << janela.cmdCancelar << esperados.first();
        esperados.first()->setFocus(Qt::TabFocusReason);
        // Object names are collected rather than pointers, so a failure prints both routes in full
        // and shows where they part.
        QStringList visitados{esperados.first()->objectName()}, ordem{visitados};
        for (qsizetype i = 1; i < esperados.size(); ++i) {
            // The key goes to whatever has the focus now, so after a wrong stop the test follows
            // the real route.
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QWidget *foco = QApplication::focusWidget();
            ASSERT_NE(foco, nullptr);
            EXPECT_TRUE(foco->isVisible() && foco->isEnabled()) << foco->objectName().toStdString();
            visitados.append(foco->objectName());
            ordem.append(esperados[i]->objectName());
        }
        EXPECT_EQ(visitados, ordem);
        // Tab has just crossed fields that are still empty, and leaving them like that must not
        // bring up a box.
        EXPECT_TRUE(caixa.exibidas.isEmpty()) << Textos().join('\n').toStdString();

        Digita(janela.TDBMNu_CPF_CNPJ, "11144477735");
        Digita(janela.TDBTNo_PF_PJ, "MARIA");
        // The pointer is null in a window without the qualification list. The total share below is
        // likewise looked up by name and filled where it is found.
        if (janela.cmbIn_Qualificacao_Socio)
            ASSERT_TRUE(SelecionaCodigoCombo(janela.cmbIn_Qualificacao_Socio, "01"));
        if (auto *total = janela.findChild<QLineEdit *>("TDBNVa_Percentual_Total"))
            Digita(total, "10");
        Clica(janela.cmdOk);
        // The panel has to be disabled again, since the colours compared below are those Qt uses
        // for disabled fields.
        ASSERT_FALSE(janela.Picture3->isEnabled());
        for (QLineEdit *campo : {janela.TDBMNu_CPF_CNPJ, janela.TDBTNo_PF_PJ}) {
            EXPECT_FALSE(campo->text().isEmpty());
            const QPalette &p = campo->palette();
            EXPECT_EQ(p.color(QPalette::Disabled, QPalette::Text),
                      p.color(QPalette::Active, QPalette::Text))
                << campo->objectName().toStdString();
            // Lightness runs from 0 to 255, so below 64 is the darkest quarter. Without it, two
            // equally pale colours would pass the comparison above.
            EXPECT_LT(p.color(QPalette::Disabled, QPalette::Text).lightness(), 64);
        }
    }
}

// At 1024x768, beside the folder panel, a record window is no wider than the sheet area: its
// buttons in sight and no sideways scroll; its lists take their columns' width, not their
// longest item's. (49, 50A and 19 keep wider fields and grid.)
TEST_F(JanelasRegistros, CabemNaAreaDasFichasA1024) {
    RegistraJanelasRegistros();
    auto principal = std::make_unique<MDIZovi>();
    principal->resize(1024, 768);
    principal->show();
    // The folder panel takes its width from the sheet area, so it is shown to test the narrower
    // case.
    principal->findChild<QWidget *>("picTreeView")->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(principal.get()));
    auto *rolagem = principal->findChild<QScrollArea *>("rolagemFichas");
    ASSERT_NE(rolagem, nullptr);
    for (const QString ficha : {"39", "41", "43", "54", "28", "29", "49", "50A", "50B"}) {
        SCOPED_TRACE(ficha.toStdString());
        FichaCorrente = ficha;
        std::unique_ptr<QWidget> criada(CriaJanelaFicha(JanelaDaFicha(ficha).janela));
        principal->MostraJanelaFicha(criada.get());
        // Layouts are adjusted through posted events, and handling those can post more, so two
        // passes are made before a width is read.
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
        auto &janela = static_cast<JanelaRegistros &>(*criada);
        // A scroll bar whose maximum is 0 has nowhere to go, which means the window fits the width
        // of the area.
        EXPECT_EQ(rolagem->horizontalScrollBar()->maximum(), 0)
            << "window " << criada->width() << " wide in an area of "
            << rolagem->viewport()->width();
        // The right edge of Excluir in the coordinates of the visible area. With the button at x
        // 700 and 80 wide, the edge is 780 and the area must be at least that wide.
        const int direita = janela.cmdExcluir->mapTo(rolagem->viewport(), QPoint()).x() +
                            janela.cmdExcluir->width();
        EXPECT_LE(direita, rolagem->viewport()->width());
        // Sheet 54's amounts keep their headings whole ("Valor em 31/12/2003 (R$)").
        if (ficha == "54")
            for (int coluna : {3, 4})
                EXPECT_GE(janela.grade->horizontalHeader()->sectionSize(coluna),
                          janela.grade->horizontalHeader()->sectionSizeHint(coluna));
        // The tree of types dropped under its field stays inside the area, and each name has
        // its whole width in it (a sideways scroll bar for the longer ones).
        if (ficha == "28" || ficha == "54") {
            // The types are picked while a record is being entered, so an edit is started before
            // the tree's button is clicked.
            Clica(janela.cmdIncluir);
            Clica(
                criada->findChild<QPushButton *>(ficha == "28" ? "cmdTipoEstab" : "cmdTipoAtivo"));
            auto *arvore =
                criada->findChild<QTreeWidget *>(ficha == "28" ? "trvTipos" : "TreTipoAtivo");
            ASSERT_TRUE(arvore && arvore->isVisible());
            // The tree's place is mapped to the visible area, so contains() fails if it sticks out
            // on any of the four sides.
            const QRect lugar(arvore->mapTo(rolagem->viewport(), QPoint()), arvore->size());
            EXPECT_TRUE(rolagem->viewport()->rect().contains(lugar))
                << "tree at x " << lugar.x() << ", " << lugar.width() << " wide, in an area of "
                << rolagem->viewport()->width();
            // An item inside a closed branch has no visible rectangle, so the branches are opened
            // before the widths are measured.
            arvore->expandAll();
            QCoreApplication::processEvents();
            for (QTreeWidgetItemIterator no(arvore); *no; ++no)
                EXPECT_GE(arvore->visualItemRect(*no).width(),
                          arvore->fontMetrics().horizontalAdvance((*no)->text(0)))
                    << (*no)->text(0).toStdString();
            // Ends the edit, so the next sheet does not start with a record still open.
            Clica(janela.cmdCancelar);
        }
    }
}

} // namespace

namespace {

// A code list shows names, not its first column: typing a name's first letters finds it
// whether or not an item was chosen before, closed or with its list open (Enter keeps it).
TEST_F(JanelasRegistros, LetrasDoNomeAchamOItemDaListaDeCodigos) {
    FichaCorrente = "43";
    frmLE_LucroExterior janela;
    Ativa(janela);
    Clica(janela.cmdIncluir);
    QComboBox *pais = janela.cmbPais;
    // The search must work from a list with nothing chosen, so the start is checked before the
    // first letter is typed.
    ASSERT_EQ(pais->currentIndex(), -1);
    pais->setFocus();
    QTest::keyClicks(pais, "URU");
    EXPECT_EQ(pais->currentText(), "URUGUAI");
    // Letters typed within the input interval add up to one search. Without the wait the next ones
    // would look for "URUfra", which matches no country.
    QTest::qWait(QApplication::keyboardInputInterval() + 50);
    // Small letters find the name in capitals, so case plays no part in the search.
    QTest::keyClicks(pais, "fra");
    EXPECT_EQ(pais->currentText(), "FRANCA");
    QTest::qWait(QApplication::keyboardInputInterval() + 50);
    // No country name begins with a digit. A search that looked at the codes could jump to another
    // country here, so the choice must stay as it was.
    QTest::keyClicks(pais, "9");
    EXPECT_EQ(pais->currentText(), "FRANCA");
    // Emptied after a choice that its open list showed (a new record after one shown).
    pais->showPopup();
    // Opening and closing the list leaves its view on the row last chosen. Setting the index to -1
    // then empties the field, and the next search must still find its item.
    pais->hidePopup();
    pais->setCurrentIndex(-1);
    QTest::qWait(QApplication::keyboardInputInterval() + 50);
    QTest::keyClicks(pais, "URU");
    EXPECT_EQ(pais->currentText(), "URUGUAI");

    QComboBox *tipo = janela.cmbClassifiscal;
    ASSERT_EQ(tipo->currentIndex(), -1);
    tipo->setFocus();
    tipo->showPopup();
    QAbstractItemView *lista = tipo->view();
    lista->setCurrentIndex({}); // as at a real screen: the list opens with no row current
    // The letter goes to the open list and not to the combo box, as the list has the keyboard
    // while it is open. Return then has to take the item found and close it.
    QTest::keyClicks(lista, "C");
    QTest::keyClick(lista, Qt::Key_Return);
    EXPECT_FALSE(lista->isVisible());
    EXPECT_TRUE(tipo->currentText().startsWith('C')) << tipo->currentText().toStdString();

    Digita(janela.TDBTNomeEmpresa, "ACME");
    Digita(janela.tdbNVa_Participacao, "50");
    Clica(janela.cmdOk);
    // 858 is the code of URUGUAI, the last country found by typing. The type is compared with the
    // code the combo box still holds, so the test does not depend on which name with C comes
    // first.
    EXPECT_EQ(
        teste::DespejaTabela("LE_LUCROS_EXTERIOR", {"No_Empresa", "In_Tipo_Empresa", "Co_Pais"}),
        QStringList{"ACME|" + CodigoCombo(tipo) + "|858"});
}

} // namespace
