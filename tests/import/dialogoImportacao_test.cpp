/*
 * Tests the import of declaration files, from the choice of which names are offered, through the
 * run itself, to the windows that pick the file and list its errors. Most tests write a small file
 * into DiretorioPrograma, import it through the fixture's DialogoImportacao or through
 * frmImportar's controls, then look at the number of declarations, the pending errors and the
 * boxes shown. State travels through globals: RegDeclaracao names the declaration that grava_erro
 * files errors under unless a key is passed, TipoImpressao picks the print job, and DefineCaixa
 * sets the box that answers the program's questions. Tests on real boxes queue a timer first,
 * because showing one blocks until it closes.
 */
#include "delivery/gravacaoDeclaracao.h"
#include "delivery/pastasUsadas.h"
#include "delivery/windows/qtCaixaPastas.h"
#include "import/dialogoImportacao.h"
#include "import/errosImportacao.h"
#include "import/listaErrosImportacao.h"
#include "import/windows/frmErroImportacao.h"
#include "import/windows/frmImportar.h"
#include "printkit/trabalhosImpressao.h"
#include "printkit/windows/frmImprimir.h"
#include "store/bancoDados.h"
#include "store/consulta.h"
#include "store/declaracaoCorrente.h"
#include "store/estadoPrograma.h"
#include "store/marcadores.h"
#include "store/mensagens.h"
#include "support/bancoCheio.h"
#include "support/bancoPreso.h"
#include "support/caixaQtTeste.h"
#include "support/casaTemporaria.h"
#include "support/declaracoesTeste.h"
#include "support/importacaoTeste.h"
#include "widgets/qtCaixaMensagem.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QPdfWriter>
#include <QPrinterInfo>
#include <QStyle>
#include <QTemporaryDir>
#include <QTimer>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QScopeGuard>
#include <QTableView>
#include <QTreeView>
#include <QTest>
#include <QWindow>

#include <utility>

namespace zovi {
namespace {

using teste::ArquivoConferido;
using teste::HeaderTeste;
using teste::R01Teste;

// The last record of the test files, 102 bytes long: the T9 mark and 100 digits '0', not zero
// bytes.
const QByteArray TrailerDialogo = "T9" + QByteArray(100, '0');

// The answer depends on AnoExercicio: with 2005 set, zovi2005.txt is offered and zovi2004.txt is
// not.
TEST(ArquivosImportacao, OfferedNames) {
    // exchange sets the year and hands back the old one, which the last line of the test restores
    // for the tests that follow.
    const QString anoAntes = std::exchange(AnoExercicio, "2005");
    struct Caso {
        const char *nome;
        bool oferecido;
    };
    // DECLARA.DEC shows that case does not matter in the extension, and the bare "dec" that a name
    // without a dot has no extension to match.
    const QList<Caso> casos = {{"11222333000181-ZOVI-2005-2004-ORIGI.dec", true},
                               {"DECLARA.DEC", true},
                               {"antigo.ovn", true},
                               {"zovi2005.txt", true},
                               {"zovi2004.txt", false},
                               {"recibo.rec", false},
                               {"dec", false}};
    for (const Caso &c : casos)
        EXPECT_EQ(ArquivoOferecidoImportacao(c.nome), c.oferecido) << c.nome;
    AnoExercicio = anoAntes;
}

// Fixture that stands in for the error window: the callback notes what the run would have shown
// and closes the list at once, so no test has to click through it.
class Dialogo : public teste::TesteImportacao {
protected:
    // The name may hold a subfolder, which must already exist, since opening a file makes no
    // folders. The file closes as the function returns, so its bytes are on disk before the import
    // reads them. A failed ASSERT leaves this helper only, not the test that called it.
    void Escreve(const QString &nome, const QByteArray &bytes) {
        QFile arquivo(QDir(DiretorioPrograma).filePath(nome));
        ASSERT_TRUE(arquivo.open(QIODevice::WriteOnly));
        arquivo.write(bytes);
    }

    // One key for each time the run asked for the error list, so empty means that no list was
    // shown.
    QList<qint64> mostradas;
    // A copy of the last list's rows, which are gone from the database once the list has been
    // closed.
    QStringList errosMostrados;
    // Declared after the two lists its callback fills, so they exist before it and outlive it.
    DialogoImportacao dialogo{[this](qint64 chave) {
        mostradas.append(chave);
        // Must come before Fecha, which deletes the declaration's errors.
        errosMostrados = Erros(chave);
        ListaErrosImportacao(chave, 0).Fecha();
    }};
};

TEST_F(Dialogo, RefusedR01ShowsItsErrorsAndLeavesNoTemporaryRow) {
    // The number 4 replaces that field of R01 with another CNPJ, while the rest of the record
    // keeps its valid defaults.
    Escreve("r.dec",
            ArquivoConferido({HeaderTeste(), R01Teste({{4, "11222333000262"}}), TrailerDialogo}));
    // The blanks around the name are part of the test: the file is still found as r.dec.
    dialogo.Importa(DiretorioPrograma, " r.dec ");
    ASSERT_EQ(mostradas.size(), 1);
    EXPECT_EQ(errosMostrados, QStringList{"00002|R01|04|900240|2"});
    // The run needs a row to hang its errors on, and a refused file must not leave it behind.
    EXPECT_EQ(ContaDeclaracoes(), 0);
}

// The writer never leaves an empty line: R01 after one is refused with the whole file, before
// any row is made.
TEST_F(Dialogo, R01AfterAnEmptyLineIsRefusedWithoutAnyRow) {
    // Built in two pieces with an extra line break between them, which puts the empty line between
    // the header and R01.
    QByteArray bytes =
        ArquivoConferido({HeaderTeste()}) + "\r\n" + ArquivoConferido({R01Teste(), TrailerDialogo});
    Escreve("r.dec", bytes);
    dialogo.Importa(DiretorioPrograma, "r.dec");
    // A file refused as a whole is told in a box, message 900004, and not in the error list.
    EXPECT_EQ(Caixas(), QStringList{MontaTextoMensagem(TextoMensagem("900004"))});
    EXPECT_TRUE(mostradas.isEmpty());
    EXPECT_EQ(ContaDeclaracoes(), 0);
}

TEST_F(Dialogo, CleanImportShowsNoList) {
    Escreve("r.dec", ArquivoConferido({HeaderTeste(), R01Teste(), TrailerDialogo}));
    dialogo.Importa(DiretorioPrograma, "r.dec");
    EXPECT_TRUE(mostradas.isEmpty());
    EXPECT_EQ(ContaDeclaracoes(), 1);
    // A finished run leaves no current declaration. Code that files errors afterwards has to set
    // the key again.
    EXPECT_EQ(RegDeclaracao.In_Declaracao, 0);
}

// Another program holds the database: the clearing before the run fails, its box says the
// operation was interrupted, and it is: nothing more is tried (each try waits for the database
// and adds a box). Once the database is free the same file imports.
TEST_F(Dialogo, DatabaseHeldStopsTheRunAtItsFirstFailure) {
    Escreve("r.dec", ArquivoConferido({HeaderTeste(), R01Teste(), TrailerDialogo}));
    {
        // Both objects live until the closing brace, so the database is free again before the rows
        // are counted and the second import starts.
        teste::BancoPreso preso;
        preso.Prende();
        SemEsperaPeloBanco semEspera;
        dialogo.Importa(DiretorioPrograma, "r.dec");
    }
    const QStringList caixas = Caixas();
    ASSERT_EQ(caixas.size(), 1) << caixas.join(" / ").toStdString();
    // Compares the first 20 characters of message 993260 and leaves the rest of the box's text
    // unchecked.
    EXPECT_TRUE(caixas[0].startsWith(TextoMensagem("993260").left(20)));
    EXPECT_TRUE(mostradas.isEmpty());
    EXPECT_EQ(ContaDeclaracoes(), 0);
    dialogo.Importa(DiretorioPrograma, "r.dec");
    EXPECT_EQ(ContaDeclaracoes(), 1);
}

// The disk is full as the run clears the last import's errors, and as the error list deletes
// them on close. Repetir, with room given back, clears them and the run goes on; Cancelar stops
// the run before the file is read.
TEST_F(Dialogo, FullDiskAtTheClearingsIsRetriedOnRequest) {
    Escreve("r.dec", ArquivoConferido({HeaderTeste(), R01Teste(), TrailerDialogo}));
    // Its CNPJ differs from the file's 11222333000181, so a successful import adds a second row
    // instead of asking to replace this one.
    const qint64 d = teste::InsereDeclaracao(0, 0, "11444777000161");
    teste::CaixaDoDiscoCheio disco;
    DefineCaixa(&disco);
    // Puts the fixture's box back however the test ends. Declared after disco, it runs before
    // disco is destroyed, so the global never points at a dead box.
    const auto caixaDoTeste = qScopeGuard([this] { DefineCaixa(&caixa); });
    teste::BancoCheio cheio;
    teste::BancoCheio::PesaNasEscritas("ERRO_PENDENCIA");
    // Cancelar has to go first. It imports nothing, so the count stays at 1, and the Repetir round
    // then brings it to 2. In the other order the Cancelar round would find 2 rows instead of 1.
    for (const int resposta : {Caixa::RespCancela, Caixa::RespRepete}) {
        SCOPED_TRACE(resposta);
        const bool repete = resposta == Caixa::RespRepete;
        disco.Repete(repete);
        RegDeclaracao.In_Declaracao = d;
        grava_erro(AvisoImportacao, 3, "R02", 14, "900240");
        // Filled only now, because the error above still needs room to be written.
        teste::BancoCheio::Enche();
        dialogo.Importa(DiretorioPrograma, "r.dec");
        teste::BancoCheio::Libera();
        EXPECT_EQ(disco.DiscoCheio(), 1);
        // After Cancelar the old error is still there, as its deletion did not go through; after
        // Repetir it has been cleared.
        EXPECT_EQ(Erros(d).isEmpty(), repete);
        EXPECT_EQ(ContaDeclaracoes(), repete ? 2 : 1);

        // The import has changed the current declaration, so the key is set again before the next
        // error is filed.
        RegDeclaracao.In_Declaracao = d;
        grava_erro(AvisoImportacao, 3, "R02", 14, "900240");
        disco.exibidas.clear();
        teste::BancoCheio::Enche();
        // Closing the list deletes the rows too, and must meet the full disk in the same way as
        // the import's first clearing.
        ListaErrosImportacao(d, 0).Fecha();
        teste::BancoCheio::Libera();
        EXPECT_EQ(disco.DiscoCheio(), 1);
        EXPECT_EQ(Erros(d).isEmpty(), repete);
        // The Cancelar round leaves its row in place. Removing it here lets the next round start
        // with a single error.
        ExcluiErrosImportacao(d);
    }
}

// 900025 and 900027 are stored but left out of the total: two rows pending, total 0. 900010 is an
// ordinary warning and takes the total to 1.
TEST_F(Dialogo, ProfileWarningsAreListedButNotCounted) {
    const qint64 d = teste::InsereDeclaracao();
    RegDeclaracao.In_Declaracao = d;
    grava_erro(AvisoImportacao, 4, "R04", 1, "900025");
    grava_erro(AvisoImportacao, 5, "R20", 1, "900027");
    // The key goes in the second argument here, with 0 in the first, the reverse of the fixture's
    // call.
    ListaErrosImportacao lista(0, d);
    EXPECT_EQ(lista.Total(), "Total de Erros - 0");
    EXPECT_EQ(ContaPendenciasImportacao(d), 2);
    grava_erro(AvisoImportacao, 6, "R99", 1, "900010");
    // The list was made before this error was written, so the total is worked out at each call and
    // not kept from the start.
    EXPECT_EQ(lista.Total(), "Total de Erros - 1");
    // A text given in place of a code has no code.
    grava_erro(ErroImportacao, 7, "R01", 0, "Texto livre");
    // Field 0 leaves its part empty as well, so two empty parts stand between the record and the
    // final 2.
    EXPECT_EQ(Erros(d).last(), "00007|R01|||2");
}

TEST_F(Dialogo, ErrorWindowListsTheRunsRowsAndDeletesThemOnClose) {
    const qint64 d = teste::InsereDeclaracao();
    RegDeclaracao.In_Declaracao = d;
    RegDeclaracao.Nu_CNPJ = "11222333000181";
    RegDeclaracao.In_Situacao_Declaracao = "0";
    RegDeclaracao.In_Retificadora = "1";
    grava_erro(AvisoImportacao, 12, "R04", 1, "900020");
    grava_erro(AvisoImportacao, 3, "R02", 14, "900240");
    // A second declaration with an error of its own, filed by passing its key. It must neither
    // show in the window nor go when the window closes.
    qint64 outra = teste::InsereDeclaracao();
    grava_erro(AvisoImportacao, 3, "R02", 14, "900240", outra);
    frmErroImportacao janela(d);
    janela.show();
    // The heading comes from RegDeclaracao, not from the key given to the window, so these fields
    // must be filled before it is built.
    EXPECT_EQ(janela.PanCgcPend->text(), "11.222.333/0001-81");
    EXPECT_EQ(janela.PanAnoPend->text(), "2004");
    EXPECT_EQ(janela.PanTipopend->text(), "Retificadora");
    EXPECT_EQ(janela.PanErro->text(), "Total de Erros - 2");
    const auto *modelo = janela.TDBGrid1->model();
    ASSERT_EQ(modelo->rowCount(), 2);
    EXPECT_EQ(modelo->index(0, 0).data().toString(), "00003");
    EXPECT_EQ(modelo->index(0, 2).data().toString(), "14");
    // The space at the end belongs to the heading.
    EXPECT_EQ(modelo->headerData(3, Qt::Horizontal).toString(), QString::fromUtf8("Descrição "));
    // Every heading shows whole ("Ordem do Campo" was cut to the default column width).
    const QHeaderView *cabecalho = janela.TDBGrid1->horizontalHeader();
    // The style's margin applies on both sides of the text, hence twice.
    const int margens = 2 * cabecalho->style()->pixelMetric(QStyle::PM_HeaderMargin);
    for (int c = 0; c < modelo->columnCount(); ++c) {
        const QString titulo = modelo->headerData(c, Qt::Horizontal).toString();
        EXPECT_GE(cabecalho->sectionSize(c),
                  cabecalho->fontMetrics().horizontalAdvance(titulo) + margens)
            << titulo.toStdString();
    }
    QTest::mouseClick(janela.ComFechar, Qt::LeftButton);
    EXPECT_TRUE(Erros(d).isEmpty());
    // Closing deletes by declaration: the other one keeps its error.
    EXPECT_EQ(Erros(outra).size(), 1);
}

TEST_F(Dialogo, ImprimirRunsJob3InTheProgressBox) {
    const qint64 d = teste::InsereDeclaracao();
    RegDeclaracao.In_Declaracao = d;
    RegDeclaracao.Nu_CNPJ = "11222333000181";
    grava_erro(AvisoImportacao, 3, "R02", 14, "900240");
    {
        // On a PDF the job prints the list.
        QTemporaryDir pasta;
        QPdfWriter pdf(pasta.filePath("erros.pdf"));
        // The print box takes its job from this global, so it is set before the box is made.
        TipoImpressao = Impressao::ErrosImportacao;
        frmImprimir caixaImpressao(&pdf, nullptr);
        // Nobody clicks here: the box runs the job and closes itself as accepted.
        EXPECT_EQ(caixaImpressao.exec(), QDialog::Accepted);
        EXPECT_TRUE(caixa.exibidas.isEmpty()) << Caixas().join("\n").toStdString();
        EXPECT_GT(QFileInfo(pasta.filePath("erros.pdf")).size(), 0);
    }
    // With a printer installed the click below would print on it, so the test stops here. The
    // printing to a PDF has been checked by then.
    if (!QPrinterInfo::availablePrinterNames().isEmpty())
        GTEST_SKIP() << "a printer is installed";
    const teste::CasaTemporaria casa; // where the PDF goes, empty at each run
    frmErroImportacao janela(d);
    janela.show();
    // The first part left the job's number here. Back at 0, it shows whether Enter started a
    // print.
    TipoImpressao = 0;
    // No button is the default: Enter on the list prints nothing.
    janela.TDBGrid1->setFocus();
    QTest::keyClick(janela.TDBGrid1, Qt::Key_Return);
    EXPECT_EQ(TipoImpressao, 0);
    EXPECT_TRUE(janela.isVisible());
    QTest::mouseClick(janela.CmdImprimir, Qt::LeftButton);
    EXPECT_EQ(TipoImpressao, Impressao::ErrosImportacao);
    // Without a printer the PDF file is the printer.
    EXPECT_TRUE(caixa.exibidas.isEmpty()) << Caixas().join("\n").toStdString();
    // The name is made from the job and RegDeclaracao.Nu_CNPJ, which was set above.
    EXPECT_GT(QFileInfo(casa.Arquivo("ErrosImportacao-11222333000181.pdf")).size(), 0);
}

TEST_F(Dialogo, WindowOffersTheFilesAndImportsTheChosenOne) {
    Escreve("b.DEC", ArquivoConferido({HeaderTeste(), R01Teste(), TrailerDialogo}));
    // A .txt that does not carry the year's name is not offered, so the list holds one file and
    // not two.
    Escreve("a.txt", "x");
    // Compared at the end: browsing and importing must not change the process's current folder,
    // which relative paths depend on.
    const QString atual = QDir::currentPath();
    frmImportar janela;
    janela.show();
    janela.MudaPasta(DiretorioPrograma);
    ASSERT_EQ(janela.lstArquivos->count(), 1);
    EXPECT_EQ(janela.lstArquivos->item(0)->text(), "b.DEC");
    EXPECT_FALSE(janela.cmdOk->isEnabled());
    // Blanks alone are no name, so OK stays off.
    QTest::keyClicks(janela.Text1, "   ");
    EXPECT_FALSE(janela.cmdOk->isEnabled());
    // Choosing a row copies its name to the text field, and that is what enables OK.
    janela.lstArquivos->setCurrentRow(0);
    EXPECT_EQ(janela.Text1->text(), "b.DEC");
    ASSERT_TRUE(janela.cmdOk->isEnabled());
    QTest::mouseClick(janela.cmdOk, Qt::LeftButton);
    EXPECT_EQ(ContaDeclaracoes(), 1);
    // OK goes off after a run, so a second click cannot import the same file again. A name has to
    // be given anew.
    EXPECT_FALSE(janela.cmdOk->isEnabled());
    EXPECT_EQ(janela.lblCGC->text(), "11.222.333/0001-81");
    EXPECT_EQ(janela.ProgressBar1->value(), 100);
    EXPECT_EQ(QDir::currentPath(), atual);
}

// The file list shows the longest name of a written declaration whole, extension included.
TEST_F(Dialogo, TheFileListShowsAWrittenNameWhole) {
    const QString nome = "12345678000195-ZOVI-2005-2004-RETIF-INCDA.dec";
    // The content does not matter, as the list goes by the name alone.
    Escreve(nome, "x");
    frmImportar janela;
    janela.show();
    janela.MudaPasta(DiretorioPrograma);
    ASSERT_EQ(janela.lstArquivos->count(), 1);
    const int texto = janela.lstArquivos->fontMetrics().horizontalAdvance(nome);
    // The viewport is the list without its frame and scroll bar, so this measures the room the
    // name really has.
    EXPECT_GE(janela.lstArquivos->viewport()->width(), texto + 4);
}

// The import's error list and the program's message box have the frame of the fixed dialogs,
// the import window's: a title bar without buttons to minimise, maximise or close.
TEST_F(Dialogo, ErrorListAndMessageBoxHaveTheFixedDialogsFrame) {
    const Qt::WindowFlags fixo = frmImportar().windowFlags();
    // Checked first, because the comparisons below would also pass if all the windows had these
    // buttons.
    ASSERT_FALSE(fixo & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint |
                         Qt::WindowCloseButtonHint | Qt::WindowSystemMenuHint));
    RegDeclaracao.In_Declaracao = teste::InsereDeclaracao();
    EXPECT_EQ(frmErroImportacao(RegDeclaracao.In_Declaracao).windowFlags(), fixo);
    Qt::WindowFlags caixaQt;
    // Mostra blocks in an event loop of its own, so the timer is set before it and fires inside
    // it. It copies the flags and closes the box, which lets Mostra return.
    QTimer::singleShot(0, [&caixaQt] {
        if (QWidget *caixaAberta = QApplication::activeModalWidget()) {
            caixaQt = caixaAberta->windowFlags();
            caixaAberta->close();
        }
    });
    QtCaixaMensagem().Mostra(QString::fromUtf8("Declaração(ões) copiada(s) com sucesso."),
                             Caixa::Informacao, TituloAplicacao);
    EXPECT_EQ(caixaQt, fixo);
}

// What window managers honour beside the flags: a fixed dialog and a box, shown over a window,
// keep the size they showed with, are transient for that window and come back from a minimise.
TEST_F(Dialogo, FixedDialogAndBoxStandOverTheirWindowAndComeBackFromAMinimise) {
    QWidget principal;
    principal.resize(400, 300);
    principal.show();
    QApplication::setActiveWindow(&principal);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&principal));
    // Takes a window already shown. Equal minimum and maximum sizes are what keep a window manager
    // from resizing it.
    const auto confere = [&principal](QWidget *janela) {
        EXPECT_EQ(janela->minimumSize(), janela->maximumSize())
            << janela->objectName().toStdString();
        // The native handle exists only after the window has been shown, and the next line uses
        // it.
        ASSERT_TRUE(janela->windowHandle());
        EXPECT_EQ(janela->windowHandle()->transientParent(), principal.windowHandle());
        janela->setWindowState(Qt::WindowMinimized);
        // The window has to undo the minimise by itself, within 2 seconds.
        EXPECT_TRUE(QTest::qWaitFor([janela] { return !janela->isMinimized(); }, 2000))
            << janela->objectName().toStdString();
        EXPECT_TRUE(janela->isVisible());
    };
    RegDeclaracao.In_Declaracao = teste::InsereDeclaracao();
    frmErroImportacao erros(RegDeclaracao.In_Declaracao);
    erros.show();
    confere(&erros);
    // Closed, and the main window made active again, so that the box takes the main window as its
    // parent and not the error list.
    erros.close();
    QApplication::setActiveWindow(&principal);
    QTimer::singleShot(0, [&confere] {
        if (QWidget *caixaAberta = QApplication::activeModalWidget()) {
            // Names the box in the failure messages of confere.
            caixaAberta->setObjectName("caixa");
            confere(caixaAberta);
            caixaAberta->close();
        }
    });
    QtCaixaMensagem().Mostra(QString::fromUtf8("Declaração(ões) copiada(s) com sucesso."),
                             Caixa::Informacao, TituloAplicacao);
}

// Each button of the program's box answers its access key: Alt+C is Cancelar.
TEST_F(Dialogo, BoxButtonsAnswerTheirAccessKeys) {
    const struct {
        int estilo;
        Qt::Key letra;
        int resposta;
    } casos[] = {{Caixa::OkCancela, Qt::Key_C, Caixa::RespCancela},
                 {Caixa::SimNaoCancela, Qt::Key_C, Caixa::RespCancela},
                 {Caixa::RepeteCancela, Qt::Key_C, Caixa::RespCancela},
                 {Caixa::SimNao, Qt::Key_N, Caixa::RespNao}};
    for (const auto &c : casos) {
        QTimer::singleShot(0, [&c] {
            auto *caixaAberta = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            if (!caixaAberta)
                return;
            QApplication::setActiveWindow(caixaAberta);
            QTest::keyClick(caixaAberta, c.letra, Qt::AltModifier);
            // A key that answers nothing leaves the box to its first button.
            QTimer::singleShot(200, caixaAberta, [caixaAberta] {
                if (caixaAberta->isVisible())
                    caixaAberta->defaultButton()->click();
            });
        });
        EXPECT_EQ(QtCaixaMensagem().Mostra("?", c.estilo | Caixa::Pergunta, TituloAplicacao),
                  c.resposta)
            << c.estilo;
    }
}

// While the "replace?" question is up the panel shows no CNPJ, not the mask's empty separators.
TEST_F(Dialogo, NoEmptyCnpjMaskWhileTheReplaceQuestionIsUp) {
    // The first import creates the declaration; importing the same file again is what raises the
    // question.
    Escreve("b.DEC", ArquivoConferido({HeaderTeste(), R01Teste(), TrailerDialogo}));
    frmImportar janela;
    janela.show();
    janela.MudaPasta(DiretorioPrograma);
    janela.lstArquivos->setCurrentRow(0);
    QTest::mouseClick(janela.cmdOk, Qt::LeftButton);
    ASSERT_EQ(ContaDeclaracoes(), 1);
    // Notes the panel's text at the moment a box opens, then leaves the answer to the scripted
    // box. cnpj must be set before any box is shown, as Mostra uses it unchecked.
    struct CaixaVePainel : CaixaRoteirizada {
        QLabel *cnpj = nullptr;
        QStringList vistos;
        int Mostra(const QString &texto, int estilo, const QString &titulo) override {
            vistos.append(cnpj->text());
            return CaixaRoteirizada::Mostra(texto, estilo, titulo);
        }
    } vePainel;
    vePainel.cnpj = janela.lblCGC;
    vePainel.Responde(Caixa::RespSim);
    DefineCaixa(&vePainel);
    // OK went off after the first run. Typing the name again turns it on.
    janela.Text1->clear();
    QTest::keyClicks(janela.Text1, "b.DEC");
    ASSERT_TRUE(janela.cmdOk->isEnabled());
    QTest::mouseClick(janela.cmdOk, Qt::LeftButton);
    DefineCaixa(&caixa);
    ASSERT_FALSE(vePainel.vistos.isEmpty());
    // The first box is the question. The CNPJ of the earlier import must be gone by then, and the
    // number comes back once the run is over.
    EXPECT_EQ(vePainel.vistos.first(), "");
    EXPECT_EQ(janela.lblCGC->text(), "11.222.333/0001-81");
}

TEST_F(Dialogo, EnterAnywhereRunsOkOnceOkIsEnabled) {
    Escreve("b.DEC", ArquivoConferido({HeaderTeste(), R01Teste(), TrailerDialogo}));
    frmImportar janela;
    janela.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&janela));
    janela.MudaPasta(DiretorioPrograma);
    // Without a name Enter does nothing.
    janela.DirDiretorio->setFocus();
    QTest::keyClick(janela.DirDiretorio, Qt::Key_Return);
    EXPECT_EQ(ContaDeclaracoes(), 0);
    EXPECT_TRUE(janela.isVisible());
    janela.Text1->setText("b.DEC");
    // The focus is on another button on purpose: Enter there must run OK and not press that
    // button.
    janela.cmdAjuda->setFocus();
    QTest::keyClick(janela.cmdAjuda, Qt::Key_Return);
    EXPECT_EQ(ContaDeclaracoes(), 1);
    EXPECT_FALSE(janela.cmdOk->isEnabled());
    // Esc goes to Cancelar.
    QTest::keyClick(janela.DirDiretorio, Qt::Key_Escape);
    EXPECT_FALSE(janela.isVisible());
}

// Enter on the box that ends an import leaves the keyboard with the window.
TEST_F(Dialogo, AfterTheImportsBoxTheNextKeyReachesTheWindow) {
    Escreve("b.DEC", ArquivoConferido({HeaderTeste(), R01Teste(), TrailerDialogo}));
    teste::CaixaQtComEnter caixaQt;
    frmImportar janela;
    janela.show();
    QApplication::setActiveWindow(&janela);
    janela.MudaPasta(DiretorioPrograma);
    janela.Text1->setText("b.DEC");
    janela.Text1->setFocus();
    QTest::keyClick(janela.Text1, Qt::Key_Return);
    EXPECT_EQ(ContaDeclaracoes(), 1);
    // A successful run ends with one box, message 900005.
    EXPECT_EQ(caixaQt.textos, QStringList{MontaTextoMensagem(TextoMensagem("900005"))});
    teste::TeclaSeguinteFechaODialogo(janela);
}

TEST_F(Dialogo, ClosingTheWindowRemovesUnfinishedImports) {
    // Sets up a replacement cut short: the old declaration is marked as replaced, the new one as
    // being imported, and each holds the other's key in In_Decla_Excluida.
    const qint64 antiga = teste::InsereDeclaracao(OperacaoSubstituida, 0);
    const qint64 nova = teste::InsereDeclaracao(OperacaoImportacao, antiga);
    // The old row can point to the new one only now, since the new key did not exist when the old
    // row was inserted.
    Executa("UPDATE DECLARACAO SET In_Decla_Excluida = ? WHERE In_Declaracao = ?", {nova, antiga});
    {
        frmImportar janela;
        janela.show();
        QTest::mouseClick(janela.cmdCancelar, Qt::LeftButton);
    }
    EXPECT_EQ(ContaDeclaracoes(), 1);
    // Both columns in one value, operation/linked key: "0/0" means that the old declaration is an
    // ordinary one again, tied to no other.
    EXPECT_EQ(ValorUnico("SELECT In_Operacao || '/' || In_Decla_Excluida FROM DECLARACAO WHERE "
                         "In_Declaracao = ?",
                         {antiga})
                  .toString(),
              "0/0");
}

// The window starts at the folder of the last import, else at home; a folder typed in the unit
// field opens with Enter.
TEST_F(Dialogo, WindowStartsAtTheLastFolderAndTakesATypedOne) {
    Escreve("b.DEC", ArquivoConferido({HeaderTeste(), R01Teste(), TrailerDialogo}));
    const teste::CasaTemporaria casa;
    {
        frmImportar janela;
        janela.show();
        EXPECT_EQ(janela.Pasta(), casa.Caminho());
        // The folder selected in the tree, compared with Pasta() because the two are separate and
        // could drift apart.
        const auto naArvore = [&] {
            return static_cast<QFileSystemModel *>(janela.DirDiretorio->model())
                ->filePath(janela.DirDiretorio->currentIndex());
        };
        EXPECT_EQ(naArvore(), casa.Caminho());
        // The captions' letters are mnemonics of their controls.
        for (QLabel *rotulo : janela.findChildren<QLabel *>())
            if (rotulo->text() == "&Unidade Origem:" || rotulo->text() == "&Pasta Origem:")
                EXPECT_TRUE(rotulo->buddy() == static_cast<QWidget *>(janela.DrvDrive) ||
                            rotulo->buddy() == static_cast<QWidget *>(janela.DirDiretorio))
                    << rotulo->text().toStdString();
        janela.DrvDrive->lineEdit()->clear();
        QTest::keyClicks(janela.DrvDrive, DiretorioPrograma);
        QTest::keyClick(janela.DrvDrive, Qt::Key_Return);
        EXPECT_EQ(naArvore(), QDir::cleanPath(DiretorioPrograma)); // the tree follows the field
        ASSERT_EQ(janela.lstArquivos->count(), 1);
        janela.lstArquivos->setCurrentRow(0);
        QTest::mouseClick(janela.cmdOk, Qt::LeftButton);
    }
    // A new window, so the folder can only come from what the import stored.
    EXPECT_EQ(frmImportar().Pasta(), QDir::cleanPath(DiretorioPrograma));
}

// The program's folder lies under a hidden per-user folder: the unit list offers the folder of
// written declarations, and a declaration's folder under it opens when typed ("~" the home)
// or chosen, the tree showing it. The tree never lists the system's views of the machine.
TEST_F(Dialogo, TheWrittenDeclarationsOpenFromTheUnitList) {
    const teste::CasaTemporaria casa;
    const QString programaAntes = DiretorioPrograma;
    // Moves the program's folder under the temporary home, inside the hidden .local. Escreve
    // follows it, as it resolves names against this global.
    DiretorioPrograma = casa.Arquivo(".local/share/zovi2005");
    const QString gravadas = QDir(DiretorioPrograma).filePath(PastaDeclaracoesGravadas);
    const QString pastaDeclaracao = gravadas + "/11222333000181-ZOVI-2005-2004-ORIGI";
    ASSERT_TRUE(QDir().mkpath(pastaDeclaracao));
    Escreve(PastaDeclaracoesGravadas + "/11222333000181-ZOVI-2005-2004-ORIGI/b.DEC",
            ArquivoConferido({HeaderTeste(), R01Teste(), TrailerDialogo}));
    {
        frmImportar janela;
        janela.show();
        auto *modelo = static_cast<QFileSystemModel *>(janela.DirDiretorio->model());
        const auto naArvore = [&] { return modelo->filePath(janela.DirDiretorio->currentIndex()); };
        EXPECT_GE(janela.DrvDrive->findText(gravadas), 0);

        janela.DrvDrive->lineEdit()->clear();
        QTest::keyClicks(janela.DrvDrive, "~/.local/share/zovi2005/" + PastaDeclaracoesGravadas +
                                              "/11222333000181-ZOVI-2005-2004-ORIGI");
        QTest::keyClick(janela.DrvDrive, Qt::Key_Return);
        EXPECT_EQ(janela.Pasta(), pastaDeclaracao);
        EXPECT_EQ(naArvore(), pastaDeclaracao);
        EXPECT_EQ(janela.lstArquivos->count(), 1);
        EXPECT_TRUE(janela.isVisible()); // Enter there opened the folder only

        const int item = janela.DrvDrive->findText(gravadas);
        ASSERT_GE(item, 0);
        janela.DrvDrive->setCurrentIndex(item);
        // Setting the index in code does not emit activated, which Qt keeps for a choice by the
        // user, so the signal is sent by hand.
        emit janela.DrvDrive->activated(item);
        EXPECT_EQ(janela.Pasta(), gravadas);
        EXPECT_EQ(naArvore(), gravadas);
        const QModelIndex pastaGravadas = janela.DirDiretorio->currentIndex();
        // Folders are listed in the background, slowly on a busy machine.
        EXPECT_TRUE(QTest::qWaitFor([&] { return modelo->rowCount(pastaGravadas) > 0; }, 20000));
        EXPECT_EQ(modelo->rowCount(pastaGravadas), 1);

        const QModelIndex raiz = modelo->index("/");
        // Counts the rows hidden in the view. The model still holds them, so its rowCount would
        // not show the difference.
        const auto escondidas = [&] {
            int quantas = 0;
            for (int linha = 0; linha < modelo->rowCount(raiz); ++linha)
                quantas += janela.DirDiretorio->isRowHidden(linha, raiz);
            return quantas;
        };
        EXPECT_TRUE(QTest::qWaitFor([&] { return escondidas() >= 3; }, 20000)); // /proc, /sys, /dev
        // Goes through all the rows of the root, so that an ordinary folder hidden by mistake
        // fails as well.
        for (int linha = 0; linha < modelo->rowCount(raiz); ++linha) {
            const QString pasta = modelo->filePath(modelo->index(linha, 0, raiz));
            EXPECT_EQ(janela.DirDiretorio->isRowHidden(linha, raiz), PastaDoSistema(pasta))
                << pasta.toStdString();
        }
        EXPECT_TRUE(PastaDoSistema("/proc/1") && PastaDoSistema("/sys") && PastaDoSistema("/dev"));
        // The match is by whole folder name: /devolucoes begins with /dev but is not under it.
        EXPECT_FALSE(PastaDoSistema("/devolucoes") || PastaDoSistema("/home"));
    }
    DiretorioPrograma = programaAntes;
}

} // namespace
} // namespace zovi

namespace zovi {
namespace {

// A deep folder, remembered from the last import or typed, leaves the window inside the screen.
TEST_F(Dialogo, PastaFundaNaoAlargaAJanela) {
    const teste::CasaTemporaria casa;
    QString funda = casa.Caminho();
    // Ten levels of 33 characters, slash included, add 330 characters to the path.
    for (int i = 0; i < 10; ++i)
        funda += "/Uma pasta de nome bem comprido " + QString::number(i);
    ASSERT_TRUE(QDir().mkpath(funda));
    // Stores the folder as the last one used, then measures a new window that opens on it, frame
    // included.
    const auto largura = [](const QString &pasta) {
        GuardaUltimaPasta(UsoPasta::Importacao, pasta);
        frmImportar janela;
        janela.show();
        // Without this check equal widths would prove nothing, as the window might have fallen
        // back to another folder.
        EXPECT_EQ(janela.Pasta(), pasta);
        return janela.frameGeometry().width();
    };
    const int rasa = largura(casa.Caminho());
    // The width must be the same, not merely within the screen: the path has no say in it.
    EXPECT_EQ(largura(funda), rasa);
    EXPECT_LE(rasa, 1024);
}

} // namespace
} // namespace zovi
