/*
 * Exercises the window that creates a declaration as a user would, with keys and clicks, and
 * checks the focus, the visible controls and the message boxes. What the fields accept is read
 * back from the shared record RegNova, and DeclaracaoCriada tells whether the window ended in a
 * creation. Most checks hang on the moment a field is left: that is when a CNPJ is judged, so the
 * tests take care over which control has the focus. A valid CNPJ and period start come first,
 * since picDados stays hidden until then. Further tests measure the layout, the inputs' names and
 * the opening through the launcher.
 */
#include "declarations/apoioNova.h"

#include "app/qtLancadorPrograma.h"
#include "declarations/windows/frmNova.h"
#include "platform/caixaMensagem.h"
#include "shell/lancadorDialogos.h"
#include "store/controleDados.h"
#include "widgets/qtComboCodigos.h"
#include "widgets/qtFormularios.h"

#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QGroupBox>
#include <QStyle>
#include <QStyleOptionGroupBox>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

using namespace zovi;
using namespace zovi::teste;

namespace {

// The dialog shown and active, driven by keys and clicks.
class JanelaNova : public TesteNova {
protected:
    // The window is built after the base fixture is ready and destroyed before it is taken down,
    // so it never outlives the state it works on.
    void SetUp() override {
        TesteNova::SetUp();
        dialogo = std::make_unique<frmNova>();
        dialogo->show();
        dialogo->activateWindow();
        // Qt reports a focus widget just for the active window. Without this wait Foco() could be
        // null and the keys would have no target.
        ASSERT_TRUE(QTest::qWaitForWindowActive(dialogo.get()));
        Campo("mskCNPJ")->setFocus();
    }
    void TearDown() override {
        dialogo.reset();
        TesteNova::TearDown();
    }

    // Finds by object name and type together, so a right name with the wrong type fails too. It
    // reports the name and still returns null, because a gtest ASSERT can't be used in a function
    // that returns a value.
    template <typename T = QWidget> T *Controle(const QString &nome) {
        T *controle = dialogo->findChild<T *>(nome);
        EXPECT_NE(controle, nullptr) << nome.toStdString();
        return controle;
    }
    QLineEdit *Campo(const QString &nome) { return Controle<QLineEdit>(nome); }
    QWidget *Foco() const { return QApplication::focusWidget(); }

    // Types into a field from its start.
    void Digita(const QString &campo, const QString &texto) {
        QLineEdit *controle = Campo(campo);
        // Taking the focus also makes the previous field lose it, so that field's check may run
        // here, before the first key.
        controle->setFocus();
        // In a field with an input mask, typing fills the places from the cursor on, so it has to
        // start at 0.
        controle->setCursorPosition(0);
        QTest::keyClicks(controle, texto);
    }
    // Goes to whatever has the focus, as a real keyboard would; after a refusal that is the
    // refused field.
    void Tecla(Qt::Key tecla) { QTest::keyClick(Foco(), tecla); }

    // Chooses a list's row by its code with the keyboard.
    void Escolhe(const QString &lista, const QString &codigo) {
        auto *combo = Controle<QComboBox>(lista);
        // The list's rows come from a ControleDados model, and the combo's own property says which
        // column holds the code.
        const auto *linhas = qobject_cast<const ControleDados *>(combo->model());
        const int linha = linhas->ProcuraLinha(combo->property("colunaCodigo").toString(), codigo);
        ASSERT_GE(linha, 0) << codigo.toStdString();
        combo->setFocus();
        // Stands on a neighbouring row first, so that the last step is a real key press:
        // setCurrentIndex alone doesn't emit the signal Qt keeps for a user's choice. For row 3 it
        // stands on 2 and presses Down; for row 0 it stands on 1 and presses Up, which needs a
        // list of at least two rows.
        combo->setCurrentIndex(linha == 0 ? 1 : linha - 1);
        QTest::keyClick(combo, linha == 0 ? Qt::Key_Up : Qt::Key_Down);
        // Confirms that the key landed on the wanted code and that the window let the choice
        // stand.
        ASSERT_EQ(CodigoCombo(combo), codigo);
    }

    // CNPJ and a period from 01/01, left with Enter.
    void Identidade() {
        Digita("mskCNPJ", CNPJValido);
        Tecla(Qt::Key_Return);
        // Day and month without the slash, which the field's mask supplies.
        Digita("TDBMPerInicial", "0101");
        Tecla(Qt::Key_Return);
    }

    std::unique_ptr<frmNova> dialogo;
};

TEST_F(JanelaNova, AbreSoComOTopoEOkDesabilitado) {
    // Measured while picDados is hidden, to show afterwards that the window grows to make room for
    // it.
    const int alturaPequena = dialogo->height();
    EXPECT_FALSE(Controle<QPushButton>("cmdOk")->isEnabled());
    EXPECT_FALSE(Controle("picDados")->isVisible());
    EXPECT_FALSE(Controle("PicSitEsp_0")->isVisible());
    EXPECT_EQ(Controle<QLabel>("lblPerFinal")->text(), "31/12/2004");
    EXPECT_EQ(Foco(), Campo("mskCNPJ"));

    Identidade();
    EXPECT_TRUE(Controle("picDados")->isVisible());
    EXPECT_GT(dialogo->height(), alturaPequena);
    // The record keeps the bare digits, not the text with the slash.
    EXPECT_EQ(RegNova.Da_Periodo_Inicial.texto(), "0101");
    EXPECT_TRUE(Caixas().isEmpty());
}

// A half-typed CNPJ would be refused on leaving the field, yet Escape closes the window without a
// message.
TEST_F(JanelaNova, EscCancela) {
    Digita("mskCNPJ", "11222");
    Tecla(Qt::Key_Escape);
    EXPECT_FALSE(dialogo->isVisible());
    EXPECT_EQ(dialogo->result(), QDialog::Rejected);
    EXPECT_FALSE(DeclaracaoCriada);
    EXPECT_TRUE(Caixas().isEmpty());
}

TEST_F(JanelaNova, EnterVaiAoProximoCampo) {
    Digita("mskCNPJ", CNPJValido);
    Tecla(Qt::Key_Return);
    EXPECT_NE(Foco(), Campo("mskCNPJ"));
    // Enter moves on like Tab and lands on the first year option. The record takes the 14 digits
    // while the field shows them punctuated.
    EXPECT_EQ(Foco(), Controle("optSituacaoDeclaracao_0"));
    EXPECT_EQ(RegNova.Nu_CNPJ.texto(), "11222333000181");
    EXPECT_EQ(Campo("mskCNPJ")->text(), "11.222.333/0001-81");
}

TEST_F(JanelaNova, CampoRecusadoGuardaOFoco) {
    Digita("mskCNPJ", CNPJValido);
    Tecla(Qt::Key_Tab);
    // The first eight digits fill the root and the last two the check digits, turning 81 into 82.
    // The field is refused, and since a good value had been accepted before, that value comes back
    // instead of an empty field.
    Digita("mskCNPJ", "1122233382");
    Tecla(Qt::Key_Tab);
    EXPECT_EQ(Caixas(), QList<CaixaVista>{Mensagem("000010", Caixa::Critico)});
    EXPECT_EQ(Foco(), Campo("mskCNPJ"));
    EXPECT_EQ(Campo("mskCNPJ")->text(), "11.222.333/0001-81");
}

// One click does two things: it takes the focus from the field and would tick the box. When the
// field is refused the second must not happen, neither on the screen nor in the record.
TEST_F(JanelaNova, CliqueQueTiraOFocoDeCampoRecusadoNaoVale) {
    Digita("mskCNPJ", "12345");
    auto *refis = Controle<QCheckBox>("chkRefis");
    QTest::mouseClick(refis, Qt::LeftButton);
    EXPECT_EQ(Caixas(), QList<CaixaVista>{Mensagem("000010", Caixa::Critico)});
    EXPECT_EQ(Foco(), Campo("mskCNPJ"));
    EXPECT_FALSE(refis->isChecked());
    EXPECT_EQ(RegNova.In_Refis.texto(), "0");
}

// The same incomplete CNPJ as in the refused click, but the Cancel button takes the focus without
// setting off the check.
TEST_F(JanelaNova, CancelarNaoConfereOCampo) {
    Digita("mskCNPJ", "12345");
    QTest::mouseClick(Controle("cmdCancelar"), Qt::LeftButton);
    EXPECT_TRUE(Caixas().isEmpty());
    EXPECT_FALSE(dialogo->isVisible());
    EXPECT_FALSE(DeclaracaoCriada);
}

TEST_F(JanelaNova, InicioRecusadoEnquantoDigitaVolta) {
    Digita("mskCNPJ", CNPJValido);
    // 30 February. No key leaves the field here: the refusal comes with the last digit, and the
    // field is emptied down to its slash.
    Digita("TDBMPerInicial", "3002");
    EXPECT_EQ(Caixas(), QList<CaixaVista>{Mensagem("000030", Caixa::Critico)});
    EXPECT_EQ(Campo("TDBMPerInicial")->text(), "/");
    EXPECT_EQ(Foco(), Campo("TDBMPerInicial"));
    EXPECT_FALSE(Controle("picDados")->isVisible());
}

TEST_F(JanelaNova, RetificadoraAvisaEVaiAoRecibo) {
    // Ticking the box does three things in a row: it shows a notice, enables the receipt's group
    // and puts the focus on the receipt number.
    QTest::mouseClick(Controle("chkRetificadora"), Qt::LeftButton);
    EXPECT_EQ(Caixas(), QList<CaixaVista>{Mensagem("000053", Caixa::Informacao)});
    EXPECT_EQ(Foco(), Campo("TDBMNu_Retificada"));
    EXPECT_TRUE(Controle("fraRetificadora")->isEnabled());
    EXPECT_EQ(RegNova.In_Retificadora.texto(), "1");
}

TEST_F(JanelaNova, OkComCombinacaoRecusadaFicaAberto) {
    Identidade();
    Escolhe("cboFormaTributacao", "8");
    Escolhe("cboQualificacao", "4");
    // One code per quarter, the list for quarter q taking codigos[q - 1].
    const QString codigos[] = {"3", "2", "3", "2"};
    for (int q = 1; q <= 4; ++q)
        Escolhe(QString("cboApuraIR_CSLL_%1").arg(q), codigos[q - 1]);
    auto *ok = Controle<QPushButton>("cmdOk");
    // OK is enabled once the fields are filled in; whether the values go together is judged when
    // it is pressed, so both states have to be checked.
    ASSERT_TRUE(ok->isEnabled());
    QTest::mouseClick(ok, Qt::LeftButton);
    EXPECT_EQ(Caixas(), QList<CaixaVista>{Mensagem("000168", Caixa::Critico)});
    EXPECT_TRUE(dialogo->isVisible());
    EXPECT_FALSE(DeclaracaoCriada);
}

TEST_F(JanelaNova, ArbitrarOUltimoTrimestreDesmarcaACaixa) {
    Identidade();
    Escolhe("cboFormaTributacao", "5");
    for (int q = 1; q <= 4; ++q)
        QTest::mouseClick(Controle(QString("chkArbitramento_%1").arg(q)), Qt::LeftButton);
    // Four clicks but one box: quarters 1 to 3 are accepted in silence, and the fourth, which
    // would complete the year, is refused and unticks itself alone.
    EXPECT_EQ(Caixas(), QList<CaixaVista>{Mensagem("000140", Caixa::Critico)});
    EXPECT_FALSE(Controle<QCheckBox>("chkArbitramento_4")->isChecked());
    EXPECT_TRUE(Controle<QCheckBox>("chkArbitramento_3")->isChecked());
}

// A masked field takes what is typed at once: on opening, after a refusal that emptied it, and
// after a Tab into it.
TEST_F(JanelaNova, CampoMascaradoDigitadoSemHome) {
    auto *cnpj = Campo("mskCNPJ");
    QTest::keyClicks(cnpj, "12345");
    // Five digits fill the first five places; the branch 0001 is already in the field, and the
    // places still blank are left out of the text.
    EXPECT_EQ(cnpj->text(), "12.345./0001-");
    Tecla(Qt::Key_Tab);
    EXPECT_EQ(Caixas(), QList<CaixaVista>{Mensagem("000010", Caixa::Critico)});
    ASSERT_EQ(Foco(), cnpj);
    // Nothing had been accepted before, so the field is emptied, and the cursor must be at the
    // start for the next keys to fall into place.
    EXPECT_EQ(cnpj->cursorPosition(), 0);
    QTest::keyClicks(cnpj, CNPJValido);
    EXPECT_EQ(cnpj->text(), "11.222.333/0001-81");

    auto *inicio = Campo("TDBMPerInicial");
    // The reason matters: QLineEdit places its cursor by itself when the focus arrives by Tab, and
    // that is what is tried here, so no cursor position is set.
    inicio->setFocus(Qt::TabFocusReason);
    QTest::keyClicks(inicio, "3002");
    EXPECT_EQ(inicio->text(), "/");
    EXPECT_EQ(inicio->cursorPosition(), 0);
    QTest::keyClicks(inicio, "0101");
    Tecla(Qt::Key_Return);
    EXPECT_EQ(RegNova.Da_Periodo_Inicial.texto(), "0101");
}

TEST_F(JanelaNova, CNPJInteiroDigitadoOuColadoPulaAFilial) {
    // Ten digits are the root and check digits, with the branch skipped; fourteen include the
    // branch. Both, typed or pasted with or without punctuation, must give the same number.
    const struct {
        const char *digitado;
        bool colado;
    } casos[] = {{"1122233381", false},
                 {"11222333000181", false},
                 {"11.222.333/0001-81", true},
                 {"11222333000181", true}};
    for (const auto &c : casos) {
        auto *campo = Campo("mskCNPJ");
        campo->setFocus();
        campo->selectAll();
        QTest::keyClick(campo, Qt::Key_Delete);
        campo->setCursorPosition(0);
        if (c.colado) {
            QGuiApplication::clipboard()->setText(c.digitado);
            QTest::keyClick(campo, Qt::Key_V, Qt::ControlModifier);
        } else {
            QTest::keyClicks(campo, c.digitado);
        }
        EXPECT_EQ(campo->text(), "11.222.333/0001-81") << c.digitado;
        // Leaving the field is what runs the check and writes the record.
        Tecla(Qt::Key_Tab);
        EXPECT_TRUE(Caixas().isEmpty()) << c.digitado;
        EXPECT_EQ(RegNova.Nu_CNPJ.texto(), "11222333000181") << c.digitado;
        // Emptied so that the next case can't pass on the number stored by this one.
        RegNova.Nu_CNPJ = QString();
    }
}

// The controls a user sees, each with its place on the screen.
QList<QPair<QString, QRect>> ControlesVisiveis(QWidget *dialogo) {
    QList<QPair<QString, QRect>> controles;
    for (QWidget *w : dialogo->findChildren<QWidget *>()) {
        if (!w->isVisible() || w->width() <= 0 || w->height() <= 0)
            continue;
        const QRect global(w->mapToGlobal(QPoint(0, 0)), w->size());
        // A group's frame surrounds its own controls and would overlap them all, so just its title
        // counts. A group without a title matches no case below and is left out.
        if (auto *quadro = qobject_cast<QGroupBox *>(w); quadro && !quadro->title().isEmpty()) {
            QStyleOptionGroupBox opcao;
            opcao.initFrom(quadro);
            opcao.text = quadro->title();
            opcao.subControls = QStyle::SC_GroupBoxLabel;
            // The style gives the title's rectangle relative to the group, so it is moved to
            // screen coordinates like the others.
            const QRect titulo = quadro->style()->subControlRect(QStyle::CC_GroupBox, &opcao,
                                                                 QStyle::SC_GroupBoxLabel, quadro);
            controles.append(
                {quadro->objectName() + " (título)", titulo.translated(global.topLeft())});
            continue;
        }
        if (auto *rotulo = qobject_cast<QLabel *>(w)) {
            if (rotulo->text().trimmed().isEmpty())
                continue;
            // A label's text, not its whole box.
            const QSize texto = rotulo->sizeHint().boundedTo(rotulo->size());
            controles.append({"«" + rotulo->text() + "»", QRect(global.topLeft(), texto)});
            continue;
        }
        // Plain containers match none of these types and are skipped, since they overlap their
        // contents by design.
        if (qobject_cast<QAbstractButton *>(w) || qobject_cast<QLineEdit *>(w) ||
            qobject_cast<QComboBox *>(w))
            controles.append({w->objectName(), global});
    }
    return controles;
}

// Compares each pair once, j starting after i, and also requires every control to lie inside the
// window. These are EXPECTs, so one run lists all the collisions of a step.
void NadaSeSobrepoe(QWidget *dialogo, const char *passo) {
    const auto controles = ControlesVisiveis(dialogo);
    const QRect janela(dialogo->mapToGlobal(QPoint(0, 0)), dialogo->size());
    for (qsizetype i = 0; i < controles.size(); ++i) {
        EXPECT_TRUE(janela.contains(controles[i].second))
            << passo << ": " << controles[i].first.toStdString() << " sai da janela";
        for (qsizetype j = i + 1; j < controles.size(); ++j)
            EXPECT_FALSE(controles[i].second.intersects(controles[j].second))
                << passo << ": " << controles[i].first.toStdString() << " e "
                << controles[j].first.toStdString();
    }
}

TEST_F(JanelaNova, NadaSeSobrepoeEmNenhumPassoDoDialogo) {
    NadaSeSobrepoe(dialogo.get(), "aberto");
    // Both rounds use the same window, so the second also covers the passage from a filled-in 2004
    // to 2005. Just that one adds the special situation with its event date, 30 September.
    for (const int ano : {0, 1}) {
        Digita("mskCNPJ", CNPJValido);
        Tecla(Qt::Key_Return);
        QTest::mouseClick(Controle(QString("optSituacaoDeclaracao_%1").arg(ano)), Qt::LeftButton);
        NadaSeSobrepoe(dialogo.get(), ano ? "ano 2005" : "ano 2004");
        if (ano) {
            Escolhe("cboSitEsp", "3");
            NadaSeSobrepoe(dialogo.get(), "evento");
            Digita("TDBMDataEvento", "3009");
            Tecla(Qt::Key_Return);
        }
        Digita("TDBMPerInicial", "0101");
        Tecla(Qt::Key_Return);
        ASSERT_TRUE(Controle("picDados")->isVisible());
        NadaSeSobrepoe(dialogo.get(), "dados");
        for (const char *forma : {"1", "2", "3", "4", "5", "6", "7", "8", "9"}) {
            Escolhe("cboFormaTributacao", forma);
            // Kept in a named string because the call below takes a bare pointer into it.
            const std::string passo = std::to_string(ano) + " forma " + forma;
            NadaSeSobrepoe(dialogo.get(), passo.c_str());
            // Not each form of taxation shows this box, so it is clicked only where it is visible.
            if (auto *desenquadramento = Controle<QCheckBox>("chkDesenquadramento");
                desenquadramento->isVisible()) {
                QTest::mouseClick(desenquadramento, Qt::LeftButton);
                NadaSeSobrepoe(dialogo.get(), (passo + " desenquadramento").c_str());
            }
        }
        // Messages raised while walking through the forms are dropped; this test judges positions
        // alone.
        caixa.exibidas.clear();
    }
}

TEST_F(JanelaNova, CadaEntradaTemNome) {
    Identidade();
    for (QWidget *w : dialogo->findChildren<QWidget *>()) {
        // The parent test skips the line edit inside an editable combo, which answers through the
        // combo's name. Hidden inputs are included, as findChildren doesn't look at visibility.
        if ((qobject_cast<QLineEdit *>(w) || qobject_cast<QComboBox *>(w) ||
             qobject_cast<QAbstractButton *>(w)) &&
            !qobject_cast<QComboBox *>(w->parentWidget()))
            EXPECT_FALSE(NomeEntrada(w).isEmpty()) << w->objectName().toStdString();
    }
    EXPECT_EQ(NomeEntrada(Campo("mskCNPJ")), "CNPJ");
    EXPECT_EQ(NomeEntrada(Campo("TDBMPerInicial")), "Período");
    EXPECT_EQ(NomeEntrada(Campo("TDBMDataEvento")), "Data do Evento");
    EXPECT_EQ(NomeEntrada(Controle("cboSitEsp")), "Situação Especial");
    EXPECT_EQ(NomeEntrada(Controle("cboFormaTributacao")), "Forma de Tributação do Lucro");
    EXPECT_EQ(NomeEntrada(Controle("cboApuraIR_CSLL_2")), "2º Trimestre");
}

// Uses the base fixture and not JanelaNova, because here the launcher has to build the window
// itself.
TEST_F(TesteNova, ComandoNovaAbreODialogo) {
    LancadorPrograma lancador;
    DefineLancador(&lancador);
    bool aberto = false;
    QString digitado;
    // Queued first, since the launcher's call doesn't return until the modal window closes.
    QTimer::singleShot(0, [&aberto, &digitado] {
        QWidget *modal = QApplication::activeModalWidget();
        aberto = qobject_cast<frmNova *>(modal) != nullptr;
        if (!modal)
            return;
        // The CNPJ typed as soon as the dialog is up.
        if (QTest::qWaitForWindowActive(modal) && QApplication::focusWidget())
            QTest::keyClicks(QApplication::focusWidget(), CNPJValido);
        if (auto *cnpj = modal->findChild<QLineEdit *>("mskCNPJ"))
            digitado = cnpj->text();
        // Needed for the test to end: Escape closes the window and lets the launcher's call
        // return.
        QTest::keyClick(modal, Qt::Key_Escape);
    });
    // Set to true so that the false at the end proves the command cleared it.
    DeclaracaoCriada = true;
    Lancador().frmNova();
    // The launcher is a local object, so its registration is withdrawn before it goes out of
    // scope.
    DefineLancador(nullptr);
    EXPECT_TRUE(aberto);
    EXPECT_EQ(digitado, "11.222.333/0001-81");
    EXPECT_FALSE(DeclaracaoCriada);
}

} // namespace
