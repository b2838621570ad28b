// The write dialog, offscreen: the gate's verdicts, stepping through the chosen
// declarations, the unit list, and a declaration written, listed and
// transmitted.
#include "declarations/exclusaoDeclaracoes.h"
#include "delivery/confirmacaoGravacao.h"
#include "delivery/declaracoesGravadas.h"
#include "delivery/gravacaoDeclaracao.h"
#include "delivery/windows/frmConfirmaGerar.h"
#include "delivery/windows/frmGerar_Decla.h"
#include "delivery/windows/frmMostraDclaGerada.h"
#include "fileformat/validacaoArquivo.h"
#include "platform/transmissao.h"
#include "platform/unidades.h"
#include "shell/estadoComandos.h"
#include "shell/lancadorDialogos.h"
#include "store/bancoDados.h"
#include "store/consulta.h"
#include "store/declaracaoCorrente.h"
#include "store/erros.h"
#include "store/estadoPrograma.h"
#include "store/mensagens.h"
#include "support/bancoPreso.h"
#include "support/baseTeste.h"
#include "support/caixaQtTeste.h"
#include "support/declaracaoArquivoTeste.h"
#include "support/declaracaoCompleta.h"
#include "verification/passosVerificacao.h"
#include "verification/verificacao.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

namespace zovi {
namespace {

// Compared whole with the gate's label, so a change of one character in the dialog's wording
// breaks these tests. On a verdict with warnings only, the label holds TextoAvisos, one space and
// then this text.
const QString TextoUnidade =
    QString::fromUtf8("Selecione a letra correspondente à unidade desejada "
                      "para gravação da declaração.");
const QString TextoErros = QString::fromUtf8("A declaração examinada apresenta erros que impedem a "
                                             "gravação para a entrega à OVN.");
const QString TextoAvisos =
    QString::fromUtf8("A declaração examinada apresenta pendências que não impedem sua entrega à "
                      "OVN. Verificar "
                      "se tais pendências se aplicam à situação específica do declarante.");

// Stands in for the program's launcher: frmVerifica opens no window and is just counted, and the
// transmission settings come from whatever path a test puts in configuracao, empty until then.
class LancadorGravacao : public LancadorVazio {
public:
    QString configuracao;
    int pendencias = 0;
    void frmVerifica() override { ++pendencias; }
    QString ArquivoConfiguracaoTransmissao() override { return configuracao; }
};

// Finds a child by type and object name. EXPECT is used because ASSERT macros compile only in
// functions returning void; a missing child is reported by its name and the null pointer is still
// returned.
template <typename T> T *Filho(QWidget &janela, const char *nome) {
    T *filho = janela.findChild<T *>(nome);
    EXPECT_NE(filho, nullptr) << nome;
    return filho;
}

// Gives each test two complete declarations and points the program's hooks for removable folders
// and the launcher at members of the fixture. Tests steer the gate by changing those members and
// by replacing its verification rule.
class PortaoTeste : public teste::TesteComBase {
protected:
    void SetUp() override {
        TesteComBase::SetUp();
        GravacaoCancelada = false; // as at the program's start
        // The lambda reads removiveis at each call, so a test may fill the list after SetUp,
        // provided it does so before the units are prepared.
        DefineBuscaPastasRemoviveis([this] { return removiveis; });
        teste::PreparaMotorFichas();
        primeira = teste::MontaDeclaracaoArquivo("Primeira Empresa Ltda");
        segunda = teste::MontaDeclaracaoArquivo("Segunda Empresa Ltda");
        DefineLancador(&lancador);
    }
    // The hooks are program-wide and refer to this fixture's members, so they are cleared before
    // it goes away. The folders given to A: and B: and the toolbar flag are reset too, or they
    // would reach the next test.
    void TearDown() override {
        DefineLancador(nullptr);
        DefineBuscaPastasRemoviveis(nullptr);
        DefinePastaDaUnidade("A:", QString());
        DefinePastaDaUnidade("B:", QString());
        GravarPelaBarra = false;
        TesteComBase::TearDown();
    }

    // Verification results as a run would leave them.
    std::function<int(Progresso &)> Resultado(int erros, int avisos) {
        // Mimics a run through the same channels: the totals go into QtdErros and QtdAvisos and
        // their sum is returned, so 1 error and 3 warnings return 4. The totals are captured by
        // value because the closure is called after Resultado has returned.
        return [this, erros, avisos](Progresso &) {
            ++verificacoes;
            QtdErros = erros;
            QtdAvisos = avisos;
            return erros + avisos;
        };
    }

    // Shows the gate and waits for its verdict on the declaration in hand.
    void Inicia(frmConfirmaGerar &portao, int verificacoesEsperadas = 1) {
        // The verification runs once the dialog is shown, so a test must set Regras().verifica
        // before calling this.
        portao.show();
        // Waits for an exact count of runs, so verificacoes must be zero beforehand; tests that
        // loop over cases reset it. A failed ASSERT here leaves only this helper, and the calling
        // test goes on.
        ASSERT_TRUE(QTest::qWaitFor([&] { return verificacoes == verificacoesEsperadas; }));
        // The count rises inside the verification itself; this lets the dialog handle what is
        // still queued before its buttons are examined.
        QApplication::processEvents();
    }

    QStringList removiveis;
    LancadorGravacao lancador;
    qint64 primeira = 0, segunda = 0;
    int verificacoes = 0;
};

TEST_F(PortaoTeste, VerdictDecidesWhatMayBeDone) {
    // An error outweighs warnings: 1 error with 3 warnings gives TextoErros alone and blocks both
    // writing and the unit choice, while 2 warnings without errors leave everything enabled.
    const struct {
        const char *nome;
        int erros, avisos;
        bool gravar, pendencias, unidade;
        QString texto;
    } casos[] = {
        {"limpa", 0, 0, true, false, true, TextoUnidade},
        {"erro", 1, 3, false, true, false, TextoErros},
        {"avisos", 0, 2, true, true, true, TextoAvisos + " " + TextoUnidade},
    };
    for (const auto &c : casos) {
        verificacoes = 0;
        frmConfirmaGerar portao({primeira});
        portao.Regras().verifica = Resultado(c.erros, c.avisos);
        Inicia(portao);
        EXPECT_EQ(Filho<QPushButton>(portao, "cmdGravar")->isEnabled(), c.gravar) << c.nome;
        EXPECT_EQ(Filho<QPushButton>(portao, "cmdExibirpendencias")->isEnabled(), c.pendencias)
            << c.nome;
        EXPECT_EQ(Filho<QGroupBox>(portao, "fraDrive")->isEnabled(), c.unidade) << c.nome;
        EXPECT_EQ(Filho<QLabel>(portao, "lblmensagem")->text(), c.texto) << c.nome;
        // Encerrar leaves the remaining declarations, and here there is just one; with two in hand
        // it is enabled.
        EXPECT_FALSE(Filho<QPushButton>(portao, "cmdEncerrar")->isEnabled()) << c.nome;
        EXPECT_EQ(Filho<QLabel>(portao, "lblNome")->text().trimmed(), "Primeira Empresa Ltda");
        // The gate makes the declaration in hand the program's current one, not merely the one
        // named on the label.
        EXPECT_EQ(RegDeclaracao.In_Declaracao, primeira);
        if (c.pendencias) {
            // The click ends in LancadorGravacao, which counts it. The launcher lives through the
            // whole loop, so its count goes back to zero for the next case.
            Filho<QPushButton>(portao, "cmdExibirpendencias")->click();
            EXPECT_EQ(lancador.pendencias, 1);
            lancador.pendencias = 0;
        }
        // With one declaration, Cancelar ends the gate.
        Filho<QPushButton>(portao, "cmdCancelar")->click();
        EXPECT_FALSE(portao.isVisible()) << c.nome;
    }
}

// Two ways of ending without a verdict: an exception, which must show one box, and a return of -1,
// which must show none. Neither may enable Gravar or the unit choice, nor show the text that asks
// for a unit.
TEST_F(PortaoTeste, AFailedVerificationIsNoVerdict) {
    const struct {
        const char *nome;
        std::function<int(Progresso &)> verifica;
        bool caixa;
    } casos[] = {
        {"erro",
         [this](Progresso &) -> int {
             ++verificacoes;
             throw ErroZovi(3021, QString::fromUtf8("Sem registro corrente."));
         },
         true},
        {"sem linha",
         [this](Progresso &) {
             ++verificacoes;
             // A count of errors and warnings cannot be negative, so -1 is distinct from the 0 of
             // a declaration without findings.
             return -1;
         },
         false},
    };
    for (const auto &c : casos) {
        verificacoes = 0;
        caixa.exibidas.clear();
        frmConfirmaGerar portao({primeira});
        portao.Regras().verifica = c.verifica;
        Inicia(portao);
        EXPECT_FALSE(Filho<QPushButton>(portao, "cmdGravar")->isEnabled()) << c.nome;
        EXPECT_FALSE(Filho<QGroupBox>(portao, "fraDrive")->isEnabled()) << c.nome;
        EXPECT_NE(Filho<QLabel>(portao, "lblmensagem")->text(), TextoUnidade) << c.nome;
        EXPECT_EQ(caixa.exibidas.size(), c.caixa ? 1 : 0) << c.nome;
        Filho<QPushButton>(portao, "cmdCancelar")->click();
    }
}

// A full disk stops the verification with a box that offers Repetir: Repetir runs it again and
// its verdict lets the declaration be written; Cancelar leaves no verdict.
TEST_F(PortaoTeste, FullDiskDuringTheVerificationIsRetriedOnRequest) {
    for (const int resposta : {Caixa::RespRepete, Caixa::RespCancela}) {
        SCOPED_TRACE(resposta);
        const bool repete = resposta == Caixa::RespRepete;
        verificacoes = 0;
        caixa.exibidas.clear();
        // The answer is queued before the gate is shown, because the box comes up inside Inicia,
        // while the test is waiting.
        caixa.Responde(resposta);
        frmConfirmaGerar portao({primeira});
        const auto resultado = Resultado(0, 0);
        portao.Regras().verifica = [&](Progresso &progresso) {
            // The first run counts itself and throws; a repeat finds the count at 1 and goes on to
            // resultado, which raises it to 2. Hence two runs are expected after Repetir and one
            // after Cancelar.
            if (verificacoes == 0) {
                ++verificacoes;
                throw ErroZovi(Erro::DiscoCheio, "database or disk is full");
            }
            return resultado(progresso);
        };
        Inicia(portao, repete ? 2 : 1);
        ASSERT_EQ(caixa.exibidas.size(), 1);
        EXPECT_TRUE(caixa.exibidas[0].texto.startsWith("Disco cheio"));
        EXPECT_EQ(verificacoes, repete ? 2 : 1);
        EXPECT_EQ(Filho<QPushButton>(portao, "cmdGravar")->isEnabled(), repete);
        EXPECT_EQ(Filho<QLabel>(portao, "lblmensagem")->text() == TextoUnidade, repete);
        Filho<QPushButton>(portao, "cmdCancelar")->click();
        EXPECT_FALSE(portao.isVisible());
    }
}

// Another program takes the database while the verification runs: the read after it fails.
// That is no verdict either; the box says so and the buttons come back, Cancelar with them.
TEST_F(PortaoTeste, DatabaseTakenDuringTheVerificationGivesTheButtonsBack) {
    teste::BancoPreso preso;
    SemEsperaPeloBanco semEspera;
    frmConfirmaGerar portao({primeira});
    portao.Regras().verifica = [&](Progresso &) {
        ++verificacoes;
        // Taken inside the verification, so the gate has already opened normally and the failure
        // falls on what it reads next. The 0 returned below would otherwise count as a clean
        // verdict.
        preso.Prende();
        return 0;
    };
    Inicia(portao);
    preso.Solta();
    EXPECT_TRUE(Filho<QWidget>(portao, "panBotoes")->isVisible());
    EXPECT_FALSE(Filho<QPushButton>(portao, "cmdGravar")->isEnabled());
    ASSERT_EQ(caixa.exibidas.size(), 1);
    // Only the first 20 characters are compared, which leaves the rest of the message free to
    // differ.
    EXPECT_TRUE(caixa.exibidas[0].texto.startsWith(TextoMensagem("993260").left(20)))
        << caixa.exibidas[0].texto.toStdString();
    Filho<QPushButton>(portao, "cmdCancelar")->click();
    EXPECT_FALSE(portao.isVisible());
}

// A successful write moves the gate to the next declaration and starts its verification with no
// further click; the same dialog stays open throughout.
TEST_F(PortaoTeste, WritingTheFirstVerifiesTheSecond) {
    frmConfirmaGerar portao({primeira, segunda});
    portao.Regras().verifica = Resultado(0, 0);
    Inicia(portao);
    EXPECT_TRUE(Filho<QPushButton>(portao, "cmdEncerrar")->isEnabled());
    auto *unidade = Filho<QComboBox>(portao, "cboUnidade");
    // No removable folder is set in this test, so the program's own drive is the only unit.
    ASSERT_EQ(unidade->count(), 1);
    EXPECT_TRUE(unidade->currentText().startsWith("C:"));
    Filho<QPushButton>(portao, "cmdGravar")->click();
    // The second run is the sign that the write succeeded. If it never comes, the boxes shown
    // meanwhile are printed to tell why.
    ASSERT_TRUE(QTest::qWaitFor([&] { return verificacoes == 2; }))
        << teste::TextosExibidos(caixa).join('\n').toStdString();
    EXPECT_EQ(Filho<QLabel>(portao, "lblNome")->text().trimmed(), "Segunda Empresa Ltda");
    EXPECT_EQ(RegDeclaracao.In_Declaracao, segunda);
    EXPECT_TRUE(Filho<QPushButton>(portao, "cmdGravar")->isEnabled());
    EXPECT_TRUE(portao.isVisible());
    const QString gravadas = QDir(DiretorioPrograma).filePath(PastaDeclaracoesGravadas);
    // Only the first declaration is on disk: the second has been verified but not written, and
    // Encerrar must leave it so.
    EXPECT_EQ(CarregaDeclaracoesGravadas(gravadas).size(), 1);

    // Encerrar leaves the rest.
    Filho<QPushButton>(portao, "cmdEncerrar")->click();
    EXPECT_FALSE(portao.isVisible());
}

TEST_F(PortaoTeste, CancelAtAnUnreadyUnitKeepsTheDeclaration) {
    QTemporaryDir midia;
    const QString pasta = midia.filePath("pendrive");
    QDir().mkpath(pasta);
    // Set before the gate is built, so that its unit list includes the folder as A: beside the
    // program's drive.
    removiveis = {pasta};
    frmConfirmaGerar portao({primeira, segunda});
    portao.Regras().verifica = Resultado(0, 0);
    Inicia(portao);
    auto *unidade = Filho<QComboBox>(portao, "cboUnidade");
    ASSERT_EQ(unidade->count(), 2);
    EXPECT_EQ(unidade->itemText(0), "A: [" + pasta + "]");
    EXPECT_EQ(unidade->currentIndex(), 1); // the program's drive
    unidade->setCurrentIndex(0);
    // Removed only after the unit list was filled, so A: is still offered and selected, and the
    // loss is noticed when Gravar tries to use it.
    QDir(pasta).removeRecursively(); // the medium is taken out
    caixa.Responde(Caixa::RespCancela);
    Filho<QPushButton>(portao, "cmdGravar")->click();
    ASSERT_EQ(caixa.exibidas.size(), 1);
    EXPECT_EQ(caixa.exibidas[0].texto, MontaTextoMensagem(TextoMensagem("001110")));
    // Cancelar in this box gives up the attempt, not the declaration: no new verification, the
    // index still at 0, no cancelled flag, and the buttons back for another try.
    EXPECT_EQ(verificacoes, 1);
    EXPECT_EQ(portao.Regras().Indice(), 0);
    EXPECT_FALSE(GravacaoCancelada);
    EXPECT_TRUE(Filho<QWidget>(portao, "panBotoes")->isVisible());
    for (const char *nome : {"cmdGravar", "cmdCancelar", "cmdEncerrar"})
        EXPECT_TRUE(Filho<QPushButton>(portao, nome)->isEnabled()) << nome;
    Filho<QPushButton>(portao, "cmdEncerrar")->click();
}

TEST_F(PortaoTeste, TwoRemovableMediaTakeTheFirstReadable) {
    QTemporaryDir a, b;
    removiveis = {a.path(), b.path()};
    const UnidadesGravacao unidades = ConfirmacaoGravacao::PreparaUnidades();
    ASSERT_EQ(unidades.itens.size(), 3);
    // With two media the first one is preselected, whereas with a single medium the program's
    // drive is.
    EXPECT_EQ(unidades.selecionada, 0);
    EXPECT_EQ(PastaDaUnidade("B:"), b.path());
    // removiveis still names both folders, so the search goes on reporting the first; it is passed
    // over because it can no longer be read.
    QDir(a.path()).removeRecursively();
    EXPECT_EQ(ConfirmacaoGravacao::PrimeiraUnidadeLegivel(), "B:");
    EXPECT_EQ(ConfirmacaoGravacao::PreparaUnidades().selecionada, 1);
}

TEST_F(PortaoTeste, ListChoosesAllOrNoneAndHandsTheChosenToTheGate) {
    frmGerar_Decla lista;
    auto *grade = Filho<QTableView>(lista, "grdOVN");
    auto *ok = Filho<QPushButton>(lista, "cmdOk");
    auto *todas = Filho<QPushButton>(lista, "cmdTodas");
    ASSERT_EQ(grade->model()->rowCount(), 2);
    EXPECT_FALSE(ok->isEnabled());
    grade->selectRow(1);
    EXPECT_TRUE(ok->isEnabled());
    // The same button works both ways: with one of two rows chosen it selects all, and with all
    // chosen it clears the selection. Ok follows, enabled only while something is selected.
    todas->click();
    EXPECT_EQ(grade->selectionModel()->selectedRows().size(), 2);
    todas->click();
    EXPECT_TRUE(grade->selectionModel()->selectedRows().isEmpty());
    EXPECT_FALSE(ok->isEnabled());
}

// Another program holds the database when Ok is pressed: the box says so in the program's own
// words, under the routine and the error's number, and the list stays.
TEST_F(PortaoTeste, DatabaseInUseAtOkIsSaidInTheProgramsWords) {
    frmGerar_Decla lista;
    Filho<QTableView>(lista, "grdOVN")->selectRow(0);
    teste::BancoPreso preso;
    {
        // The inner block ends the no-wait setting and the lock before the checks, so neither
        // affects what follows.
        SemEsperaPeloBanco semEspera;
        preso.Prende();
        Filho<QPushButton>(lista, "cmdOk")->click();
        preso.Solta();
    }
    ASSERT_EQ(caixa.exibidas.size(), 1);
    const QString texto = caixa.exibidas[0].texto;
    EXPECT_TRUE(texto.startsWith(QString::fromUtf8("Erro em Gravar a Declaração\rErro numero: ") +
                                 QString::number(Erro::BancoBloqueado) + "\r" +
                                 TextoMensagem("993260").left(20)))
        << texto.toStdString();
    EXPECT_TRUE(texto.contains("database is locked"));
    EXPECT_EQ(verificacoes, 0);
}

TEST_F(PortaoTeste, FromTheToolbarTheOpenDeclarationGoesStraightToTheGate) {
    CarregaDeclaracaoCorrente(RegistroDeclaracao(segunda));
    GravarPelaBarra = true;
    QString nome;
    // exec() does not return until the gate has closed, so the test can act on the gate only from
    // a timer firing inside its event loop.
    QTimer vigia;
    QObject::connect(&vigia, &QTimer::timeout, [&] {
        auto *portao = qobject_cast<frmConfirmaGerar *>(QApplication::activeModalWidget());
        // The verification is not replaced here. Visible buttons and a filled unit list show that
        // it has ended and that Cancelar can be pressed.
        if (!portao || !Filho<QWidget>(*portao, "panBotoes")->isVisible() ||
            Filho<QComboBox>(*portao, "cboUnidade")->count() == 0)
            return;
        vigia.stop();
        nome = Filho<QLabel>(*portao, "lblNome")->text().trimmed();
        Filho<QPushButton>(*portao, "cmdCancelar")->click();
    });
    vigia.start(20);
    frmGerar_Decla lista;
    // The list accepts even though the gate was cancelled: the result says that a declaration was
    // handed over, not that it was written.
    EXPECT_EQ(lista.exec(), QDialog::Accepted);
    EXPECT_EQ(nome, "Segunda Empresa Ltda");
    EXPECT_EQ(QtdSelecionadas, 1);
}

// Enter on the notice that ends a write leaves the keyboard with the list the write came from.
TEST_F(PortaoTeste, AfterTheWritesNoticeTheNextKeyReachesTheList) {
    teste::CaixaQtComEnter caixaQt;
    frmGerar_Decla lista;
    lista.show();
    QApplication::setActiveWindow(&lista);
    auto *grade = Filho<QTableView>(lista, "grdOVN");
    grade->selectRow(0);
    // At the gate: a clean verdict, then Gravar.
    QTimer vigia;
    bool verdito = false, gravando = false;
    QObject::connect(&vigia, &QTimer::timeout, [&] {
        auto *portao = qobject_cast<frmConfirmaGerar *>(QApplication::activeModalWidget());
        if (!portao || gravando)
            return;
        // The rule is swapped the first time the gate is seen, once only; later ticks just wait
        // for the verdict to enable Gravar.
        if (!verdito) {
            portao->Regras().verifica = Resultado(0, 0);
            verdito = true;
        }
        auto *gravar = Filho<QPushButton>(*portao, "cmdGravar");
        if (!gravar->isEnabled() || !Filho<QWidget>(*portao, "panBotoes")->isVisible())
            return;
        // Set before the click, because the write can process events and let the timer fire again,
        // which would press Gravar a second time.
        gravando = true;
        gravar->click();
    });
    vigia.start(0);
    grade->setFocus();
    // The key opens the gate from within this call, so the write and its notice are over when it
    // returns.
    QTest::keyClick(grade, Qt::Key_Return);
    vigia.stop();
    ASSERT_TRUE(gravando);
    ASSERT_FALSE(caixaQt.textos.isEmpty());
    EXPECT_EQ(caixaQt.textos.last(),
              QString::fromUtf8("O Recibo será impresso somente após a transmissão da "
                                "declaração."));
    teste::TeclaSeguinteFechaODialogo(lista);
}

// A declaration written through the list and the gate, listed by the transmit
// command and sent.
TEST_F(PortaoTeste, WrittenListedAndTransmitted) {
    // The verification runs whole, with its sheet checks left out: the small file declaration
    // is not meant to satisfy them.
    struct SemChecagens {
        // Copied before the constructor body clears the checks in the shared list. The destructor
        // puts them back even when an ASSERT leaves the test early, so later tests get the full
        // verification.
        std::vector<PassoVerificacao> originais = PassosVerificacao();
        SemChecagens() {
            for (auto &p : PassosVerificacao())
                p.verifica = nullptr;
        }
        ~SemChecagens() { PassosVerificacao() = originais; }
    } semChecagens;
    QTemporaryDir tolvex;
    lancador.configuracao = tolvex.filePath("tolvex.ini");
    QFile ini(lancador.configuracao);
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
    ini.write("[Tolvex]\nPath=" + tolvex.path().toUtf8() + "\nVersao=200505\n");
    ini.close();
    // Leaves a single declaration, so row 0 of the list is the first one.
    ExecutaComando("DELETE FROM DECLARACAO WHERE In_Declaracao = ?", {segunda});

    frmGerar_Decla lista;
    Filho<QTableView>(lista, "grdOVN")->selectRow(0);
    bool gravou = false;
    QString veredito, destinoMostrado;
    // Queued before Ok is clicked and run by the gate's own event loop. An ASSERT in here leaves
    // only the lambda; gravou then stays false and the check after the click fails the test.
    QTimer::singleShot(0, [&] {
        auto *portao = qobject_cast<frmConfirmaGerar *>(QApplication::activeModalWidget());
        ASSERT_NE(portao, nullptr);
        auto *gravar = Filho<QPushButton>(*portao, "cmdGravar");
        auto *unidade = Filho<QComboBox>(*portao, "cboUnidade");
        auto *botoes = Filho<QWidget>(*portao, "panBotoes");
        EXPECT_FALSE(gravar->isEnabled()); // nothing is written before the verdict
        // The real verification runs here, hence the limit of 60 seconds.
        const bool verificada =
            QTest::qWaitFor([&] { return unidade->count() > 0 && botoes->isVisible(); }, 60000);
        veredito = Filho<QLabel>(*portao, "lblmensagem")->text();
        if (!verificada || !gravar->isEnabled()) {
            // Without a verdict that permits writing, the gate has to be closed from here, or the
            // click on Ok would never return.
            portao->done(QDialog::Rejected);
            return;
        }
        // What the dialog shows while it writes, read when the closing notice comes up.
        struct CaixaLeDestino : CaixaMensagem {
            CaixaRoteirizada &base;
            QLabel *rotulo;
            QString lido;
            CaixaLeDestino(CaixaRoteirizada &b, QLabel *r) : base(b), rotulo(r) {}
            // Reads the label at the moment a box appears, then passes the call on, so the
            // scripted answers and the record of boxes work as usual. With several boxes, the last
            // reading stays.
            int Mostra(const QString &texto, int estilo, const QString &titulo) override {
                lido = rotulo->text();
                return base.Mostra(texto, estilo, titulo);
            }
        } leitora(caixa, Filho<QLabel>(*portao, "Label1"));
        DefineCaixa(&leitora);
        gravar->click();
        // leitora is local to this lambda, so the fixture's box must be back in place before it is
        // destroyed.
        DefineCaixa(&caixa);
        // The label may break the path across lines; with the breaks removed it can be compared
        // with the real path.
        destinoMostrado = leitora.lido.remove("\r\n");
        gravou = true;
    });
    Filho<QPushButton>(lista, "cmdOk")->click();
    ASSERT_TRUE(gravou) << veredito.toStdString();
    EXPECT_EQ(QtdSelecionadas, 1);

    const QString pasta =
        QDir(DiretorioPrograma)
            .filePath(PastaDeclaracoesGravadas + "/11222333000181-ZOVI-2005-2004-ORIGI");
    const QString caminho = pasta + "/11222333000181-ZOVI-2005-2004-ORIGI.dec";
    ASSERT_TRUE(ValidaArquivoDeclaracao(caminho));
    EXPECT_TRUE(destinoMostrado.endsWith(caminho)) << destinoMostrado.toStdString();

    // Set before the transmit dialog is built and emptied at the end, since it is shared by the
    // whole program.
    ModoRecibo = ModoReciboTolvex;
    frmMostraDclaGerada transmissao;
    ASSERT_EQ(transmissao.Modelo()->rowCount(), 1);
    EXPECT_EQ(transmissao.Modelo()->Linha(0)[ColunaGravada::Transmitida], TransmitidaNao);
    Filho<QTableView>(transmissao, "grdDeclaracoes")->selectRow(0);
    caixa.exibidas.clear();
    Filho<QPushButton>(transmissao, "cmdOk")->click();
    EXPECT_EQ(transmissao.Modelo()->Linha(0)[ColunaGravada::Transmitida], TransmitidaSim);
    // The queue folder lies under the Path given in the ini file written above, which shows that
    // the launcher's settings were the ones used.
    const QStringList fila = QDir(tolvex.filePath(PastaFilaEntrega)).entryList(QDir::Files);
    ASSERT_EQ(fila.size(), 1);
    QFile copia(tolvex.filePath(PastaFilaEntrega + "/" + fila[0])), original(caminho);
    ASSERT_TRUE(copia.open(QIODevice::ReadOnly) && original.open(QIODevice::ReadOnly));
    // What is queued must be the written file byte for byte.
    EXPECT_EQ(copia.readAll(), original.readAll());
    // Asked by path alone, so the transmission is recorded beyond the row shown in the dialog.
    EXPECT_TRUE(DeclaracaoTransmitida(caminho));
    ModoRecibo.clear();
}

} // namespace
} // namespace zovi
