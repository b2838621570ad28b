/*
 * Runs the main window's menu and toolbar commands and checks what they leave behind: the open
 * sheet, the current declaration, the program mode and the enabled controls. A lambda stored in
 * lancador.acoes under a dialog's or step's name runs when the command reaches it, so a test can
 * sample or change the globals mid-command, while lancador.chamadas logs the order of the steps.
 * Message boxes are collected in caixa.exibidas, and caixa.Responde sets the answer beforehand.
 * Because RegDeclaracao, ModoPrograma and the other flags are global, actions must be installed
 * before the command runs, and throwing ones are removed before they could disturb a later step.
 */
#include "shell/apoioShell.h"

#include "app/frmEscala.h"
#include "shell/regrasPastas.h"
#include "shell/windows/qtImpressora.h"
#include "store/bancoDados.h"
#include "store/erros.h"

#include <QTextBrowser>

#include <QAction>
#include <QApplication>
#include <QDialogButtonBox>
#include <QPushButton>
#include <QGroupBox>
#include <QLineEdit>
#include <QMenu>
#include <QDir>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QScopeGuard>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryFile>
#include <QTimer>
#include <QtTest/QTest>
#include <QElapsedTimer>

#include <functional>

#include <sqlite3.h>

using namespace zovi;

namespace {

class Comandos : public teste::TesteJanelaPrincipal {
protected:
    // Leaves the window loaded but with no declaration open. AbrirCanceladoSemDeclaracaoFicaEmMenu
    // depends on that: it runs its command straight away and expects menu mode with no sheet.
    void SetUp() override {
        TesteJanelaPrincipal::SetUp();
        GravaDeclaracoes(2);
        Carrega();
    }
    // What the shell looks like while a dialog is up.
    struct Durante {
        // The defaults below are the opposite of what the tests expect during a dialog. If the
        // dialog's action does not run, the flags stay true and declaracao stays -1, so the checks
        // fail instead of passing by accident.
        QString modo;
        bool menusHabilitados = true;
        bool botaoNova = true;
        bool fichaAberta = true;
        long declaracao = -1;
    };
    // Reads the live globals and controls, so it has to be called from inside a lancador action.
    // Once the command returns, the mode, the buttons and the sheet may already be restored and
    // the dialog's view of them is gone.
    Durante Observa() {
        return {ModoPrograma, janela->Menu("mnuDeclaracao")->menuAction()->isEnabled(),
                janela->Botao(2)->isEnabled(), janela->JanelaFicha() != nullptr,
                RegDeclaracao.In_Declaracao};
    }
};

TEST_F(Comandos, AbrirConfirmadoAbreNaPrimeiraFichaEmEdicao) {
    AbreDeclaracao(teste::DeclaracaoSete);
    EXPECT_EQ(FichaAberta(), "01");
    EXPECT_EQ(FichaCorrente, "01");
    EXPECT_EQ(ModoPrograma, ModoEdicao);
    // isHidden reads the widget's own flag, so this check holds even when the main window has not
    // been shown; isVisible would be false in that case whatever the command did.
    EXPECT_FALSE(janela->findChild<QWidget *>("panCnpj")->isHidden());
    EXPECT_FALSE(janela->findChild<QWidget *>("picTreeView")->isHidden());
}

// The dialogs here change nothing, which is how a cancel looks to the command. Sheet 23F is used
// because it is not the sheet a declaration opens on, so landing on 01 would reveal that the
// position was lost.
TEST_F(Comandos, ComandoCanceladoReabreADeclaracaoNaMesmaFicha) {
    AbreDeclaracao(teste::DeclaracaoSete);
    AbreFichaPelaArvore("23F");
    struct Caso {
        const char *nome;
        void (MDIZovi::*comando)();
        const char *dialogo;
    };
    const Caso casos[] = {
        {"Abrir", &MDIZovi::mnuAbrir_Decla_Click, "frmAbrir_Decla"},
        {"Nova", &MDIZovi::mnuNova_Decla_Click, "frmNova"},
        {"Excluir", &MDIZovi::mnuExcluir_Decla_Click, "frmExcluir_Decla"},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.nome);
        // The exact comparison below needs an empty log: opening 23F and the previous pass both
        // leave entries in it.
        lancador.chamadas.clear();
        Durante durante;
        // Sampled during the dialog, because by the time the command returns the mode is back to
        // editing and the sheet is open again.
        lancador.acoes[c.dialogo] = [&] { durante = Observa(); };
        (janela->*c.comando)();
        EXPECT_EQ(durante.modo, ModoMenu);
        EXPECT_FALSE(durante.menusHabilitados);
        EXPECT_FALSE(durante.botaoNova);
        EXPECT_FALSE(durante.fichaAberta);
        // The open sheet is saved before its window closes; the folder's first sheet opens and
        // closes on the way back to 23F.
        EXPECT_EQ(lancador.chamadas,
                  QStringList({"Grava_Ficha_Corrente", c.dialogo, "Grava_Ficha_Corrente"}));
        EXPECT_EQ(FichaAberta(), "23F");
        EXPECT_EQ(RegDeclaracao.In_Declaracao, 7);
        EXPECT_EQ(ModoPrograma, ModoEdicao);
        // Button 4 is disabled while no declaration is open, as
        // FecharComFichaAbertaLimpaADeclaracao checks, so finding it enabled shows that the
        // toolbar came back together with the sheet.
        EXPECT_TRUE(janela->Botao(4)->isEnabled());
        EXPECT_TRUE(janela->findChild<QWidget *>("picTreeView")->isEnabled());
    }
}

TEST_F(Comandos, AbrirCanceladoSemDeclaracaoFicaEmMenu) {
    janela->mnuAbrir_Decla_Click();
    // With no sheet open there is nothing to save or reopen, so the dialog is the single entry in
    // the log.
    EXPECT_EQ(lancador.chamadas, QStringList({"frmAbrir_Decla"}));
    EXPECT_EQ(janela->JanelaFicha(), nullptr);
    EXPECT_EQ(ModoPrograma, ModoMenu);
    // Opening is offered without a declaration, while closing needs one. The pair shows that the
    // menu was rebuilt for the empty state and not simply enabled as a whole.
    EXPECT_TRUE(janela->ItemDisponivel(janela->Item("mnuAbrir_Decla")));
    EXPECT_FALSE(janela->ItemDisponivel(janela->Item("mnuFechar_Decla")));
    EXPECT_TRUE(janela->findChild<QWidget *>("panCnpj")->isHidden());
}

TEST_F(Comandos, NovaCriadaAbreNaPrimeiraFicha) {
    AbreDeclaracao(teste::DeclaracaoSete);
    AbreFichaPelaArvore("05A");
    // Plays a confirmed creation: the new declaration becomes the current one and DeclaracaoCriada
    // goes up. In the cancelled case above neither changes, and the command returns to the earlier
    // sheet.
    lancador.acoes["frmNova"] = [this] {
        RegDeclaracao = teste::DeclaracaoNove;
        DeclaracaoCriada = true;
    };
    janela->mnuNova_Decla_Click();
    // The test was on 05A before the command. The remembered sheet belongs to the declaration that
    // was left, so the new one, number 9, starts at 01.
    EXPECT_EQ(FichaAberta(), "01");
    EXPECT_EQ(RegDeclaracao.In_Declaracao, 9);
    EXPECT_EQ(ModoPrograma, ModoEdicao);
    EXPECT_TRUE(janela->Botao(6)->isEnabled());
    EXPECT_TRUE(janela->findChild<QWidget *>("picTreeView")->isEnabled());
}

// Each dialog here leaves RegDeclaracao pointing at another declaration, 9 in place of 7. The
// command has to bring back the one that was open, on the sheet it was open on.
TEST_F(Comandos, DialogosComCopiaDevolvemADeclaracaoQueEstavaAberta) {
    AbreDeclaracao(teste::DeclaracaoSete);
    AbreFichaPelaArvore("05A");
    struct Caso {
        const char *nome;
        void (MDIZovi::*comando)();
        const char *dialogo;
        // True for the two printing commands, which must lower ImpressaoConfirmada before their
        // dialog opens so that an earlier confirmation is not taken for a new one.
        bool imprime = false;
    };
    const Caso casos[] = {
        {"Gravar", &MDIZovi::mnuGravar_Disq_Click, "frmGerar_Decla"},
        {"Imprimir Declaração", &MDIZovi::mnuImpr_Decla_Click, "frmImprimir_Decla", true},
        {"Imprimir Recibo", &MDIZovi::mnuImpr_Recibo_Click, "frmImprimirRecibo", true},
        {"Cópia de segurança", &MDIZovi::mnuCopia_Seguranca_Click, "frmUtil_Backup"},
        {"Recuperar cópia", &MDIZovi::mnuRecup_Seguranca_Click, "frmUtil_Restaurar"},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.nome);
        lancador.chamadas.clear();
        Durante durante;
        // Starts true so that a printing case whose dialog did not run fails the check against
        // false.
        bool confirmada = true;
        lancador.acoes[c.dialogo] = [&] {
            // The observation must come before the assignment below; the other way round,
            // durante.declaracao would read 9 instead of 7.
            durante = Observa();
            confirmada = ImpressaoConfirmada;
            RegDeclaracao = teste::DeclaracaoNove;
        };
        // Raised before each command to expose the difference: the recording case still sees true
        // in its dialog, while the receipt case sees false.
        ImpressaoConfirmada = true;
        (janela->*c.comando)();
        EXPECT_EQ(confirmada, !c.imprime);
        EXPECT_EQ(durante.declaracao, 7);
        EXPECT_FALSE(durante.fichaAberta);
        EXPECT_FALSE(durante.menusHabilitados);
        EXPECT_EQ(lancador.chamadas,
                  QStringList({"Grava_Ficha_Corrente", c.dialogo, "Grava_Ficha_Corrente"}));
        EXPECT_EQ(RegDeclaracao.In_Declaracao, 7);
        EXPECT_EQ(FichaAberta(), "05A");
        EXPECT_EQ(ModoPrograma, ModoEdicao);
    }
    // The receipt dialog also serves transmission, where the mode is ModoReciboTolvex. This value
    // tells the two uses apart, and the two backup commands that ran after the receipt must not
    // have changed it.
    EXPECT_EQ(ModoRecibo, ModoReciboRecibo);
}

TEST_F(Comandos, ImportarTerminaSempreSemDeclaracao) {
    AbreDeclaracao(teste::DeclaracaoSete);
    // Starts at -1 because 0 is the expected reading: a dialog that did not run would otherwise
    // look like a cleared declaration.
    long duranteImportacao = -1;
    lancador.acoes["frmImportar"] = [&] { duranteImportacao = RegDeclaracao.In_Declaracao; };
    janela->mnuImportar_Decla_Click();
    // The declaration is dropped before the import dialog opens, not after it. Unlike the commands
    // that reopen, this one has nothing to go back to when the dialog ends.
    EXPECT_EQ(duranteImportacao, 0);
    EXPECT_EQ(RegDeclaracao.In_Declaracao, 0);
    EXPECT_EQ(janela->JanelaFicha(), nullptr);
    EXPECT_EQ(ModoPrograma, ModoMenu);
    EXPECT_TRUE(janela->Menu("mnuDeclaracao")->menuAction()->isEnabled());
}

TEST_F(Comandos, ExcluirADeclaracaoAbertaNaoReabreNada) {
    AbreDeclaracao(teste::DeclaracaoSete);
    // Plays the deletion of the open declaration by clearing the current one, which is what tells
    // the command that there is nothing to reopen.
    lancador.acoes["frmExcluir_Decla"] = [this] { LimpaDeclaracaoCorrente(); };
    janela->mnuExcluir_Decla_Click();
    // One save, made when the sheet closed for the dialog. A second one would mean that a sheet
    // had been opened and closed again on a way back, as happens after a cancel.
    EXPECT_EQ(lancador.chamadas, QStringList({"Grava_Ficha_Corrente", "frmExcluir_Decla"}));
    EXPECT_EQ(janela->JanelaFicha(), nullptr);
    EXPECT_EQ(ModoPrograma, ModoMenu);
}

TEST_F(Comandos, TransmitirSemProgramaDeTransmissaoMostraOAviso) {
    QTemporaryFile configuracao;
    // open() creates the file and gives it its name, so it has to come before fileName() is read
    // for the cases. The file exists as long as this object does, which covers the whole loop.
    ASSERT_TRUE(configuracao.open());
    struct Caso {
        QString arquivo;
        QString dialogo;
    };
    // The choice depends on whether the configured file exists: tolvex.ini is not created here, so
    // its case gets the notice frmTolvex, while the existing temporary file leads on to the
    // receipt dialog.
    const Caso casos[] = {{pasta.Caminho() + "/tolvex.ini", "frmTolvex"},
                          {configuracao.fileName(), "frmImprimirRecibo"}};
    for (const auto &c : casos) {
        SCOPED_TRACE(c.dialogo.toStdString());
        // Reopened in each pass because the command ends without a declaration. The exact log
        // comparison below also relies on this leaving the log empty, as nothing else clears it
        // between passes.
        AbreDeclaracao(teste::DeclaracaoSete);
        lancador.arquivoTransmissao = c.arquivo;
        lancador.acoes[c.dialogo] = [this] { RegDeclaracao = teste::DeclaracaoNove; };
        janela->mnuTrans_Internet_Click();
        EXPECT_EQ(lancador.chamadas, QStringList({"Grava_Ficha_Corrente", c.dialogo}));
        EXPECT_EQ(ModoRecibo, ModoReciboTolvex);
        // The dialog left declaration 9 behind, yet the result is 0: transmission neither keeps
        // the dialog's choice nor returns to declaration 7.
        EXPECT_EQ(RegDeclaracao.In_Declaracao, 0);
        EXPECT_EQ(janela->JanelaFicha(), nullptr);
    }
}

TEST_F(Comandos, FecharComFichaAbertaLimpaADeclaracao) {
    AbreDeclaracao(teste::DeclaracaoSete);
    janela->mnuFechar_Decla_Click();
    EXPECT_EQ(RegDeclaracao.In_Declaracao, 0);
    EXPECT_EQ(janela->JanelaFicha(), nullptr);
    EXPECT_EQ(ModoPrograma, ModoMenu);
    EXPECT_TRUE(janela->findChild<QWidget *>("panCnpj")->isHidden());
    EXPECT_TRUE(janela->findChild<QWidget *>("picTreeView")->isHidden());
    // Button 4 needs an open declaration and button 3 does not, so together they show that the
    // toolbar was set for the empty state and not disabled as a whole.
    EXPECT_FALSE(janela->Botao(4)->isEnabled());
    EXPECT_TRUE(janela->Botao(3)->isEnabled());
    // A declaration opened next starts at its first sheet.
    AbreDeclaracao(teste::DeclaracaoSete);
    EXPECT_EQ(FichaAberta(), "01");
}

TEST_F(Comandos, ComandosDaFichaNadaFazemSemFichaAberta) {
    // Lambdas put menu handlers and toolbar handlers that take a button number into one list, so
    // that they all face the same checks.
    const std::function<void()> comandos[] = {
        [this] { janela->mnuFechar_Decla_Click(); },
        [this] { janela->mnuVerif_Pend_Click(); },
        [this] { janela->mnuImpr_FichaCorrente_Click(); },
        [this] { janela->Toolbar1_ButtonClick(4); },
        [this] { janela->Toolbar1_ButtonClick(5); },
        [this] { janela->Toolbar1_ButtonClick(6); },
        [this] { janela->Toolbar1_ButtonClick(8); },
        [this] { janela->Toolbar1_ButtonMenuClick(1); },
        [this] { janela->Toolbar1_ButtonMenuClick(2); },
    };
    // Editing mode is forced although no sheet is open. A command that entered its usual sequence
    // and stopped halfway would then show up as ModoMenu, a disabled button or a logged save.
    ModoPrograma = ModoEdicao;
    for (const auto &comando : comandos) {
        comando();
        EXPECT_TRUE(lancador.chamadas.isEmpty());
        EXPECT_EQ(ModoPrograma, ModoEdicao);
        EXPECT_TRUE(janela->Botao(2)->isEnabled());
        EXPECT_TRUE(janela->Menu("mnuDeclaracao")->menuAction()->isEnabled());
        EXPECT_TRUE(caixa.exibidas.isEmpty());
    }
}

TEST_F(Comandos, VerificarPendenciasMostraOResultado) {
    struct Caso {
        const char *nome;
        TypeDeclaracao declaracao;
        // What the verification reports: 0 shows the box saying nothing is pending, a positive
        // number opens the list, and -1, the absent declaration, does neither.
        int pendencias;
        // Caption of the progress window at the moment the verification starts, which depends on
        // the declaration and not on the result.
        QString legendaInicial;
        QStringList depois; // what runs after the verification
        int caixas;
    };
    TypeDeclaracao especial = teste::DeclaracaoSete;
    // This field is the one difference from DeclaracaoSete, and it makes the run start at the
    // checking caption instead of the one for calculations and transports.
    especial.In_Situacao_Declaracao = "1";
    const Caso casos[] = {
        {"sem pendências",
         teste::DeclaracaoSete,
         0,
         "Executando cálculos e transportes",
         {"Atualiza_Ficha_Corrente"},
         1},
        {"com pendências",
         especial,
         3,
         "Verificando pendências da declaração",
         {"frmVerifica", "Atualiza_Ficha_Corrente"},
         0},
        {"declaração ausente",
         teste::DeclaracaoSete,
         -1,
         "Executando cálculos e transportes",
         {"Atualiza_Ficha_Corrente"},
         0},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.nome);
        AbreDeclaracao(c.declaracao);
        // Cleared after the opening, so that the number of boxes compared below comes from the
        // command alone.
        caixa.exibidas.clear();
        lancador.pendencias = c.pendencias;
        QString legenda;
        // Each flag starts at the opposite of its expected value, so an action that did not run is
        // caught.
        bool oculta = false, verificando = false, ambienteHabilitado = true;
        QString modo;
        lancador.acoes["VerificaPendencias"] = [&] {
            auto *escala = qobject_cast<frmEscala *>(QApplication::activeModalWidget());
            // Without a progress window on top the caption becomes a readable text that fails the
            // comparison, instead of a null pointer ending the whole test run.
            legenda = escala ? escala->FraAvisos->title() : "sem janela";
            oculta = MontagemOculta;
            verificando = VerificandoPendencias;
            modo = ModoPrograma;
            ambienteHabilitado = janela->Botao(2)->isEnabled();
        };
        janela->mnuVerif_Pend_Click();
        EXPECT_EQ(legenda, c.legendaInicial);
        EXPECT_TRUE(oculta);
        EXPECT_TRUE(verificando);
        EXPECT_EQ(modo, ModoMenu);
        EXPECT_FALSE(ambienteHabilitado);
        // The fixed start is joined to the steps of the case. With 3 pendencies the full order is
        // save, verification, list, refresh: the sheet is refreshed after the list has closed.
        EXPECT_EQ(lancador.chamadas,
                  QStringList({"Grava_Ficha_Corrente", "VerificaPendencias"}) + c.depois);
        // An assertion that stops the test, because the lines below index the first box.
        ASSERT_EQ(caixa.exibidas.size(), c.caixas);
        if (c.caixas) {
            EXPECT_EQ(caixa.exibidas[0].texto, "Não existe Pendência.");
            EXPECT_EQ(caixa.exibidas[0].estilo, Caixa::Informacao);
        }
        EXPECT_FALSE(MontagemOculta);
        EXPECT_FALSE(VerificandoPendencias);
        // The command leaves its own name here when it has run.
        // FichaQueNaoGravaFicaAbertaEOComandoNaoSegue checks the other side: it stays empty when
        // the save fails first.
        EXPECT_EQ(ControleMouseDown, "mnuVerif_Pend_Click");
        EXPECT_EQ(ModoPrograma, ModoEdicao);
        EXPECT_TRUE(janela->Botao(2)->isEnabled());
        EXPECT_EQ(FichaAberta(), "01");
        // The progress window is modal, so one left open would block the shell after the command.
        EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    }
}

TEST_F(Comandos, VerificacaoComErroDeBancoMostraUmaCaixaENaoListaPendencias) {
    AbreDeclaracao(teste::DeclaracaoSete);
    caixa.exibidas.clear();
    // A positive count that would open the list if the error were ignored; the missing frmVerifica
    // below therefore shows that the error ended the run.
    lancador.pendencias = 3;
    lancador.acoes["VerificaPendencias"] = [] {
        throw ErroZovi(Erro::ErroBanco, "Falha na tabela ERRO_PENDENCIA");
    };
    janela->mnuVerif_Pend_Click();
    lancador.acoes.remove("VerificaPendencias");
    ASSERT_EQ(caixa.exibidas.size(), 1);
    // A failed verification has found nothing out, so it must not tell the user that nothing is
    // pending.
    EXPECT_NE(caixa.exibidas[0].texto, "Não existe Pendência.");
    EXPECT_FALSE(lancador.chamadas.contains("frmVerifica"));
    EXPECT_EQ(ModoPrograma, ModoEdicao);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

// A full disk stops the run with a box that offers Repetir: Repetir runs the verification again
// and its list comes; Cancelar ends it with no list.
TEST_F(Comandos, VerificacaoComDiscoCheioRepeteOuDesiste) {
    AbreDeclaracao(teste::DeclaracaoSete);
    for (const int resposta : {Caixa::RespRepete, Caixa::RespCancela}) {
        SCOPED_TRACE(resposta);
        caixa.exibidas.clear();
        // The answer has to be set before the command, since the box is shown and answered inside
        // it.
        caixa.Responde(resposta);
        lancador.chamadas.clear();
        lancador.pendencias = 3;
        int execucoes = 0;
        lancador.acoes["VerificaPendencias"] = [&execucoes] {
            // The first run throws and a second one returns normally with 3 pendencies. Repetir
            // therefore ends with execucoes at 2 and the list opened, Cancelar with 1 and no list.
            if (++execucoes == 1)
                throw ErroZovi(Erro::DiscoCheio, "database or disk is full");
        };
        janela->mnuVerif_Pend_Click();
        lancador.acoes.remove("VerificaPendencias");
        ASSERT_EQ(caixa.exibidas.size(), 1);
        EXPECT_TRUE(caixa.exibidas[0].texto.startsWith("Disco cheio"));
        EXPECT_EQ(execucoes, resposta == Caixa::RespRepete ? 2 : 1);
        EXPECT_EQ(lancador.chamadas.contains("frmVerifica"), resposta == Caixa::RespRepete);
        EXPECT_EQ(ModoPrograma, ModoEdicao);
        EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    }
}

TEST_F(Comandos, VerificarNaListaEncerraAEdicaoDaGradeEGravaALinha) {
    AbreDeclaracao(teste::DeclaracaoSete);
    AbreFichaPelaArvore("53");
    // The expected order below holds for a sheet shown in this list window. Stopping here if 53
    // opens in another one keeps a change of window from looking like a fault in the order.
    ASSERT_EQ(janela->JanelaFicha()->objectName(), "frmGenericoBound");
    lancador.chamadas.clear();
    janela->mnuVerif_Pend_Click();
    // The cell being edited must be closed before the save, or the row would be saved without what
    // was just typed.
    EXPECT_EQ(lancador.chamadas, QStringList({"EncerraEdicaoLista", "Grava_Ficha_Corrente",
                                              "VerificaPendencias", "Atualiza_Ficha_Corrente"}));
}

TEST_F(Comandos, ImprimirFichaCorrentePeloMenuEPelaBarra) {
    AbreDeclaracao(teste::DeclaracaoSete);
    struct Caso {
        const char *nome;
        std::function<void()> comando;
        bool ficha;
        bool completa;
        bool oculta;
    };
    // Three ways into the same dialog. The menu and button 8 both ask for the open sheet but
    // differ in MontagemOculta, and item 2 of the button asks for the whole declaration instead.
    const Caso casos[] = {
        {"menu", [this] { janela->mnuImpr_FichaCorrente_Click(); }, true, false, true},
        {"botão 8", [this] { janela->Toolbar1_ButtonClick(8); }, true, false, false},
        {"item 2 do botão 8", [this] { janela->Toolbar1_ButtonMenuClick(2); }, false, true, false},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.nome);
        lancador.chamadas.clear();
        bool ficha = false, completa = false, oculta = false;
        QList<long> pedido;
        QString modo;
        // The flags are read while the dialog is up because the command lowers MontagemOculta
        // again before it returns.
        lancador.acoes["frmMsgImpressao"] = [&] {
            ficha = ImpressaoFichaCorrente;
            completa = ImpressaoDeclaracaoCompleta;
            oculta = MontagemOculta;
            pedido = aDeclaracoesImpressao;
            modo = ModoPrograma;
        };
        c.comando();
        EXPECT_EQ(ficha, c.ficha);
        EXPECT_EQ(completa, c.completa);
        EXPECT_EQ(oculta, c.oculta);
        // The request holds the number of the open declaration followed by 0, in all three cases,
        // including those that print a single sheet.
        EXPECT_EQ(pedido, QList<long>({7, 0}));
        EXPECT_EQ(modo, ModoMenu);
        EXPECT_EQ(lancador.chamadas, QStringList({"Grava_Ficha_Corrente", "frmMsgImpressao",
                                                  "Atualiza_Ficha_Corrente"}));
        EXPECT_EQ(ModoPrograma, ModoEdicao);
        EXPECT_FALSE(MontagemOculta);
        EXPECT_EQ(FichaAberta(), "01");
        EXPECT_TRUE(janela->Botao(2)->isEnabled());
    }
}

// Verifying or printing walks the foreign companies and the IPI establishments; the open sheet
// is then rebuilt under the company and the establishment it was open for, not the last walked.
TEST_F(Comandos, FichaAbertaRefeitaSobSuaEmpresaESeuEstabelecimento) {
    AbreDeclaracao(teste::DeclaracaoSete);
    const std::pair<const char *, std::function<void()>> comandos[] = {
        {"VerificaPendencias", [this] { janela->mnuVerif_Pend_Click(); }},
        {"frmMsgImpressao", [this] { janela->mnuImpr_FichaCorrente_Click(); }},
        {"frmMsgImpressao", [this] { janela->Toolbar1_ButtonMenuClick(2); }},
    };
    for (const auto &[dialogo, comando] : comandos) {
        SCOPED_TRACE(dialogo);
        // Set again in each pass, so that every command starts from company 3 and establishment 5
        // and none profits from what the previous one restored.
        SeqEmpresaCorrente = 3;
        RegEstabelecimento.In_Seq_Estabelecimento = 5;
        // Plays the walk by leaving both positions on other records, 4 and 6. A command that does
        // not restore them would refresh the sheet under these.
        lancador.acoes[dialogo] = [] {
            SeqEmpresaCorrente = 4;
            RegEstabelecimento.In_Seq_Estabelecimento = 6;
        };
        qint64 empresa = 0, estabelecimento = 0;
        // Read at the moment of the refresh and not after the command: restoring the positions
        // later would leave the right values behind but a sheet built with the wrong ones.
        lancador.acoes["Atualiza_Ficha_Corrente"] = [&] {
            empresa = SeqEmpresaCorrente;
            estabelecimento = RegEstabelecimento.In_Seq_Estabelecimento;
        };
        comando();
        // Both actions go before the next pass, as the refresh action refers to local variables
        // that end with this one.
        lancador.acoes.remove(dialogo);
        lancador.acoes.remove("Atualiza_Ficha_Corrente");
        EXPECT_EQ(empresa, 3);
        EXPECT_EQ(estabelecimento, 5);
    }
}

TEST_F(Comandos, GravarPelaBarraVaiDiretoADeclaracaoCorrente) {
    AbreDeclaracao(teste::DeclaracaoSete);
    bool pelaBarra = false;
    long corrente = 0;
    lancador.acoes["frmGerar_Decla"] = [&] {
        // The flag is what tells the dialog that it was called from the toolbar, so it must be up
        // here and down again after the command; otherwise a later call from the menu would be
        // taken for one from the toolbar.
        pelaBarra = GravarPelaBarra;
        corrente = RegDeclaracao.In_Declaracao;
    };
    janela->Toolbar1_ButtonClick(6);
    EXPECT_TRUE(pelaBarra);
    EXPECT_EQ(corrente, 7);
    EXPECT_FALSE(GravarPelaBarra);
    EXPECT_EQ(FichaAberta(), "01");
    EXPECT_TRUE(janela->Botao(6)->isEnabled());
}

// A PDF file counts as a printer: the set-up opens on a machine without printers too, offering
// one, and the open sheet stays.
TEST_F(Comandos, ConfigurarImpressaoOfereceArquivoPdf) {
    AbreDeclaracao(teste::DeclaracaoSete);
    bool ofereceArquivo = false;
    QString titulo, botaoOk;
    QTimer fecha;
    // The command blocks in a modal dialog, so the test reaches it from a timer running in the
    // dialog's own event loop. The timer repeats because the dialog may not be visible at the
    // first tick.
    QObject::connect(&fecha, &QTimer::timeout, [&] {
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *dialogo = qobject_cast<QPrintDialog *>(w); dialogo && dialogo->isVisible()) {
                ofereceArquivo = dialogo->testOption(QAbstractPrintDialog::PrintToFile);
                titulo = dialogo->windowTitle();
                if (auto *botoes = dialogo->findChild<QDialogButtonBox *>())
                    botaoOk = botoes->button(QDialogButtonBox::Ok)->text();
                // Ends the dialog without a choice, which lets the blocked command return; without
                // it the test would hang.
                dialogo->reject();
            }
    });
    fecha.start(20);
    janela->mnuConfig_Impr_Click();
    fecha.stop();
    EXPECT_TRUE(ofereceArquivo);
    EXPECT_EQ(titulo, "Configurar Impressora");
    EXPECT_EQ(botaoOk, "&OK"); // the set-up keeps the choice; it prints nothing
    EXPECT_TRUE(caixa.exibidas.isEmpty());
    EXPECT_EQ(FichaAberta(), "01");
    EXPECT_EQ(ModoPrograma, ModoEdicao);
}

// The confirmed set-up is kept for the next run; with nothing kept and no printer installed,
// a PDF file is the printer without the set-up.
TEST_F(Comandos, EscolhaDeImpressaoGuardadaEArquivoPdfSemImpressora) {
    QPrinter &impressora = ImpressoraPrograma();
    // The program's printer is shared, so a PDF path left in it would reach the tests that follow.
    // The guard puts the native output back however this test ends.
    const auto volta = qScopeGuard([&] {
        impressora.setOutputFileName({});
        impressora.setOutputFormat(QPrinter::NativeFormat);
    });
    // Imitates a restart: the choice held in memory is wiped first, so whatever the printer has
    // afterwards came from what was kept.
    const auto comoNovaExecucao = [&] {
        impressora.setOutputFileName({});
        impressora.setOutputFormat(QPrinter::NativeFormat);
        RestauraImpressoraPrograma();
    };
    comoNovaExecucao();
    // With a printer installed the fallback to a PDF file does not apply, so this part is checked
    // just on machines that have none.
    if (QPrinterInfo::availablePrinterNames().isEmpty()) {
        EXPECT_FALSE(ArquivoPdfImpressora().isEmpty());
        EXPECT_TRUE(ImpressoraInstalada());
    }

    const QString escolhido = QDir(DiretorioPrograma).filePath("escolhido.pdf");
    impressora.setOutputFormat(QPrinter::PdfFormat);
    impressora.setOutputFileName(escolhido);
    QTimer confirma;
    QObject::connect(&confirma, &QTimer::timeout, [&] {
        // Accepting confirms the set-up, and that is what stores the choice; the path set above
        // stands for what the user picked.
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *dialogo = qobject_cast<QPrintDialog *>(w); dialogo && dialogo->isVisible())
                dialogo->accept();
    });
    confirma.start(20);
    janela->mnuConfig_Impr_Click();
    confirma.stop();
    // This wipes the path from memory a second time, so finding it again below shows that it was
    // stored and not just left in the printer.
    comoNovaExecucao();
    EXPECT_EQ(ArquivoPdfImpressora(), escolhido);
}

TEST_F(Comandos, AtualizaCamposConformeOControleAtivo) {
    struct Caso {
        const char *nome;
        std::function<QWidget *(QWidget *)> monta; // returns the control to focus
        QStringList chamadas;
        int teclaEsperada; // key the control must receive, 0 none
    };
    // The focused control decides how an edit is completed. A text entry receives a Tab, as if the
    // user had left the field, and no direct save; a button or the grid TDBGrid1 saves directly;
    // any other grid does neither.
    const Caso casos[] = {
        {"entrada de texto", [](QWidget *j) { return new QLineEdit(j); }, {}, Qt::Key_Tab},
        {"botão", [](QWidget *j) { return new QPushButton("x", j); }, {"Grava_Ficha_Corrente"}, 0},
        {"grade TDBGrid1",
         [](QWidget *j) {
             auto *grade = new QTableWidget(2, 2, j);
             // The object name is what counts: the last case builds the same kind of grid without
             // it and expects no save.
             grade->setObjectName("TDBGrid1");
             return grade;
         },
         {"Grava_Ficha_Corrente"},
         0},
        {"outra grade", [](QWidget *j) { return new QTableWidget(2, 2, j); }, {}, 0},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.nome);
        QWidget *controle = nullptr;
        // Replaces the builder of the window that hosts the first sheet, so that opening the
        // declaration creates the control of this case. It has to be registered before
        // AbreDeclaracao.
        RegistraJanela("frmDadContr", [&] {
            auto *janelaFicha = new QWidget;
            janelaFicha->setProperty("ficha", FichaCorrente);
            controle = c.monta(janelaFicha);
            return janelaFicha;
        });
        AbreDeclaracao(teste::DeclaracaoSete);
        controle->setFocus();
        QList<int> teclas;
        struct Filtro : QObject {
            QList<int> *teclas;
            bool eventFilter(QObject *, QEvent *e) override {
                if (e->type() == QEvent::KeyPress)
                    teclas->append(static_cast<QKeyEvent *>(e)->key());
                // Returning false lets the key go on to the control; the filter records without
                // changing what happens.
                return false;
            }
        } filtro;
        filtro.teclas = &teclas;
        controle->installEventFilter(&filtro);
        janela->Atualiza_Campos();
        controle->removeEventFilter(&filtro);
        EXPECT_EQ(lancador.chamadas, c.chamadas);
        EXPECT_EQ(teclas, c.teclaEsperada ? QList<int>({c.teclaEsperada}) : QList<int>());
    }
}

// A sheet that cannot be saved (a full disk): the error is shown, and closing the program asks
// whether to leave; No keeps the program open with the sheet and its edit.
TEST_F(Comandos, GravacaoFalhaMostraOErroEFecharPerguntaSeSai) {
    // The sheet holds a push button because, with a button focused, Atualiza_Campos saves
    // directly, as the test above shows, and so reaches the failing save.
    RegistraJanela("frmDadContr", [] {
        auto *janelaFicha = new QWidget;
        janelaFicha->setProperty("ficha", FichaCorrente);
        (new QPushButton("x", janelaFicha))->setFocus();
        return janelaFicha;
    });
    AbreDeclaracao(teste::DeclaracaoSete);
    janela->JanelaFicha()->findChild<QPushButton *>()->setFocus();
    lancador.acoes["Grava_Ficha_Corrente"] = [] {
        throw ErroZovi(Erro::ErroBanco, "database or disk is full");
    };
    // Checks for an empty list first, because last() must not be called on one.
    const auto ultima = [this] {
        return caixa.exibidas.isEmpty() ? QString() : caixa.exibidas.last().texto;
    };

    // The false result tells the caller that the edit is not saved; closing the window depends on
    // it.
    EXPECT_FALSE(janela->Atualiza_Campos());
    ASSERT_EQ(caixa.exibidas.size(), 1);
    EXPECT_TRUE(ultima().contains("Não foi possível gravar a ficha " + FichaCorrente));
    EXPECT_TRUE(ultima().contains("database or disk is full"));

    caixa.Responde(Caixa::RespNao);
    // close() returns false when the window refuses to close, which here follows from the answer
    // No.
    EXPECT_FALSE(janela->close());
    // The count goes from 1 to 2: the reason for the failure and the question about leaving share
    // one box, so the user does not get two in a row.
    ASSERT_EQ(caixa.exibidas.size(), 2);
    EXPECT_TRUE(ultima().contains("database or disk is full"));
    EXPECT_TRUE(ultima().contains("Deseja sair do programa assim mesmo?"));
    EXPECT_EQ(FichaAberta(), "01");

    // The same from the menu: the program stays in editing.
    caixa.Responde(Caixa::RespNao);
    janela->mnuSair_Click();
    EXPECT_EQ(caixa.exibidas.size(), 3);
    EXPECT_EQ(ModoPrograma, ModoEdicao);
    EXPECT_EQ(FichaAberta(), "01");

    // The save still fails, but Sim accepts the loss of the edit, so the window closes. This adds
    // the fourth box: one from Atualiza_Campos, two answered No and this one.
    caixa.Responde(Caixa::RespSim);
    EXPECT_TRUE(janela->close());
    EXPECT_EQ(caixa.exibidas.size(), 4);
    EXPECT_EQ(janela->JanelaFicha(), nullptr);
}

// The database in use: a sheet that cannot be saved keeps its window and the edit; neither a
// command nor another folder goes on without it.
TEST_F(Comandos, FichaQueNaoGravaFicaAbertaEOComandoNaoSegue) {
    AbreDeclaracao(teste::DeclaracaoSete);
    AbreFichaPelaArvore("05A");
    // This local number hides the fixture's pasta, the directory used for tolvex.ini above.
    const int pasta = janela->PastaVisivel();
    lancador.chamadas.clear();
    // Stays in place for the whole loop. As each command must leave 05A open, the next case can
    // start from the same sheet without opening the declaration again.
    lancador.acoes["Grava_Ficha_Corrente"] = [] {
        throw ErroZovi(Erro::BancoBloqueado, "database is locked");
    };
    struct Caso {
        const char *nome;
        std::function<void()> comando;
    };
    const Caso casos[] = {
        {"Abrir", [this] { janela->mnuAbrir_Decla_Click(); }},
        {"Nova", [this] { janela->mnuNova_Decla_Click(); }},
        {"Importar", [this] { janela->mnuImportar_Decla_Click(); }},
        {"Gravar", [this] { janela->mnuGravar_Disq_Click(); }},
        {"Cópia de segurança", [this] { janela->mnuCopia_Seguranca_Click(); }},
        {"Fechar", [this] { janela->mnuFechar_Decla_Click(); }},
        {"outra pasta", [this, pasta] { janela->AbrePasta(pasta + 1); }},
        {"Verificar", [this] { janela->mnuVerif_Pend_Click(); }},
        {"Imprimir a ficha", [this] { janela->mnuImpr_FichaCorrente_Click(); }},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.nome);
        caixa.exibidas.clear();
        // Emptied so that the check at the end of the pass can tell whether a command went far
        // enough to write its name, as the verification does when it completes.
        ControleMouseDown.clear();
        c.comando();
        // One save: a database in use is not waited for twice.
        EXPECT_EQ(lancador.chamadas, QStringList({"Grava_Ficha_Corrente"}));
        lancador.chamadas.clear();
        ASSERT_EQ(caixa.exibidas.size(), 1);
        EXPECT_TRUE(caixa.exibidas[0].texto.contains("Não foi possível gravar a ficha 05A"));
        // The reason in the program's words, the database's own text with it.
        EXPECT_TRUE(caixa.exibidas[0].texto.contains(TextoMensagem("993260").left(20)));
        EXPECT_TRUE(caixa.exibidas[0].texto.contains("database is locked"));
        EXPECT_TRUE(caixa.exibidas[0].texto.contains("A alteração continua na ficha aberta"));
        EXPECT_EQ(FichaAberta(), "05A");
        // Matters most for the case that asks for pasta + 1: the folder must not change while its
        // sheet still holds an unsaved edit.
        EXPECT_EQ(janela->PastaVisivel(), pasta);
        EXPECT_EQ(RegDeclaracao.In_Declaracao, 7);
        EXPECT_EQ(ModoPrograma, ModoEdicao);
        EXPECT_TRUE(janela->ItemDisponivel(janela->Item("mnuFechar_Decla")));
        EXPECT_TRUE(janela->Botao(2)->isEnabled());
        EXPECT_TRUE(janela->findChild<QWidget *>("picTreeView")->isEnabled());
        EXPECT_FALSE(VerificandoPendencias);
        EXPECT_TRUE(ControleMouseDown.isEmpty());
    }
}

// An error no handler of the command took is shown and the program goes on, without a
// declaration, its commands offered and the command's flags down.
TEST_F(Comandos, ErroNumComandoMostraABaseEmUsoESegueSemDeclaracao) {
    const auto falha = [] { throw ErroZovi(Erro::BancoBloqueado, "database is locked"); };
    struct Caso {
        const char *nome;
        const char *dialogo;
        // The command is run through its QAction, the path a user's click takes, and not by
        // calling the method, so the error goes through the shell's own handling.
        QAction *acao;
    };
    const Caso casos[] = {
        {"Abrir", "frmAbrir_Decla", janela->Item("mnuAbrir_Decla")},
        {"Gravar pela barra", "frmGerar_Decla", janela->Botao(6)},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.nome);
        // Needed in each pass, because the error of the previous one left the shell without a
        // declaration.
        AbreDeclaracao(teste::DeclaracaoSete);
        caixa.exibidas.clear();
        lancador.acoes[c.dialogo] = falha;
        c.acao->trigger();
        lancador.acoes.remove(c.dialogo);
        ASSERT_EQ(caixa.exibidas.size(), 1);
        EXPECT_TRUE(
            caixa.exibidas[0].texto.startsWith("O Banco de Dados está em uso por outro programa"));
        EXPECT_TRUE(caixa.exibidas[0].texto.contains("database is locked"));
        EXPECT_EQ(janela->JanelaFicha(), nullptr);
        EXPECT_EQ(RegDeclaracao.In_Declaracao, 0);
        EXPECT_EQ(ModoPrograma, ModoMenu);
        // The toolbar case raises this flag before its dialog throws, so it has to be lowered on
        // the error path as well as on the normal one.
        EXPECT_FALSE(GravarPelaBarra);
        EXPECT_TRUE(janela->findChild<QWidget *>("panCnpj")->isHidden());
        EXPECT_TRUE(janela->findChild<QWidget *>("picTreeView")->isHidden());
        EXPECT_TRUE(janela->ItemDisponivel(janela->Item("mnuAbrir_Decla")));
        EXPECT_FALSE(janela->ItemDisponivel(janela->Item("mnuFechar_Decla")));
    }
    // Opening again with the throwing actions removed shows that the shell recovered fully and did
    // not just look idle.
    AbreDeclaracao(teste::DeclaracaoSete);
    EXPECT_EQ(FichaAberta(), "01");
}

// The database still held by the other program after the error: the shell comes back at once,
// its list commands offered, and the statements after it wait for the database again.
TEST_F(Comandos, ErroComOBancoEmUsoRetomaSemEsperarPeloBanco) {
    AbreDeclaracao(teste::DeclaracaoSete);
    // A second connection to the same file plays the other program; a lock held by the shell's own
    // connection would not block it.
    sqlite3 *outro = nullptr;
    ASSERT_EQ(sqlite3_open(BaseDados.databaseName().toUtf8().constData(), &outro), SQLITE_OK);
    // Also covers an early exit by a failed assertion: closing the connection rolls back its open
    // transaction and so frees the file for the next test.
    const auto fecha = qScopeGuard([outro] { sqlite3_close(outro); });
    lancador.acoes["frmAbrir_Decla"] = [outro] {
        // The lock is taken inside the dialog, so the opening and the save before it find the
        // database free, and it is still held while the error is handled.
        sqlite3_exec(outro, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr);
        throw ErroZovi(Erro::BancoBloqueado, "database is locked");
    };
    QElapsedTimer relogio;
    relogio.start();
    janela->Item("mnuAbrir_Decla")->trigger();
    // One statement waiting out the full busy timeout would take at least EsperaBancoEmUsoMs, so a
    // shorter total shows that the recovery did not wait for the lock.
    EXPECT_LT(relogio.elapsed(), EsperaBancoEmUsoMs);
    EXPECT_EQ(caixa.exibidas.size(), 1);
    EXPECT_EQ(janela->JanelaFicha(), nullptr);
    EXPECT_TRUE(janela->ItemDisponivel(janela->Item("mnuAbrir_Decla")));
    ASSERT_EQ(sqlite3_exec(outro, "COMMIT", nullptr, nullptr, nullptr), SQLITE_OK);
    EXPECT_EQ(ValorUnico("PRAGMA busy_timeout").toInt(), EsperaBancoEmUsoMs);
}

TEST_F(Comandos, ConteudoAbreOTopicoDaFichaAberta) {
    janela->mnuConteudo_Click();
    ASSERT_TRUE(JanelaAjuda());
    // Context 0 is what the help shows while no sheet is open; with 23F open, button 12 leads to
    // 5000.
    EXPECT_EQ(JanelaAjuda()->ContextoExibido(), 0);
    AbreDeclaracao(teste::DeclaracaoSete);
    AbreFichaPelaArvore("23F");
    janela->Toolbar1_ButtonClick(12);
    EXPECT_EQ(JanelaAjuda()->ContextoExibido(), 5000);
}

TEST_F(Comandos, F1NoCampoOuNaArvoreAbreOTopicoDaFichaEEscFecha) {
    QLineEdit *campo = nullptr;
    RegistraJanela("frmDadRepre", [&] {
        auto *ficha = new JanelaFichaProvisoria("frmDadRepre");
        // The builder hands the field out through campo, which stays null until sheet 03 is
        // opened; hence the assertion before it is used.
        campo = new QLineEdit(ficha);
        return ficha;
    });
    janela->show();
    // The key presses below depend on real keyboard focus, which a widget has only while its
    // window is active, and activation comes asynchronously from the platform.
    ASSERT_TRUE(QTest::qWaitForWindowActive(janela));
    AbreDeclaracao(teste::DeclaracaoSete);
    AbreFichaPelaArvore("03");
    ASSERT_TRUE(campo);
    campo->setFocus();
    QTest::keyClick(campo, Qt::Key_F1);
    ASSERT_TRUE(JanelaAjuda());
    EXPECT_EQ(JanelaAjuda()->ContextoExibido(), 7103);
    EXPECT_TRUE(JanelaAjuda()->Navegador()->source().toString().endsWith("03.html"));
    // The button must lead to the same topic as F1 did: 7103, the one for sheet 03.
    janela->Toolbar1_ButtonClick(12);
    EXPECT_EQ(JanelaAjuda()->ContextoExibido(), 7103);

    AbreFichaPelaArvore("23F");
    // Closed first, so that finding the help visible again below shows that F1 in the tree opened
    // it.
    JanelaAjuda()->close();
    janela->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(janela));
    // Focus goes to the tree of the folder that holds 23F. F1 there must give the topic of the
    // open sheet, 5000, just as it does from a field.
    janela->trvForms(PastaDaLegenda(PastaPisCofins))->setFocus();
    QTest::keyClick(janela->trvForms(PastaDaLegenda(PastaPisCofins)), Qt::Key_F1);
    EXPECT_EQ(JanelaAjuda()->ContextoExibido(), 5000);
    ASSERT_TRUE(JanelaAjuda()->isVisible());
    JanelaAjuda()->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(JanelaAjuda()));
    // Sent to the browser inside the help window, where the focus is while reading, so Esc has to
    // work from there and not just on the window itself.
    QTest::keyClick(JanelaAjuda()->Navegador(), Qt::Key_Escape);
    EXPECT_FALSE(JanelaAjuda()->isVisible());
}

TEST_F(Comandos, ItemDaPaginaNaInternetAbreOEndereco) {
    janela->Item("mnuAcessoInternet")->trigger();
    // The address is logged instead of being opened, and no box may appear when the opening
    // succeeds.
    EXPECT_EQ(ambiente.documentosAbertos, QStringList({EnderecoPaginaOVN}));
    EXPECT_TRUE(caixa.exibidas.isEmpty());

    // Without a browser the address is shown in a box.
    ambiente.semNavegador = true;
    janela->Item("mnuAcessoInternet")->trigger();
    // One box in total, since the first, successful opening showed none. The address comes at its
    // end, so the user can still read and copy it.
    ASSERT_EQ(caixa.exibidas.size(), 1);
    EXPECT_TRUE(caixa.exibidas[0].texto.endsWith(EnderecoPaginaOVN));
    EXPECT_EQ(caixa.exibidas[0].estilo, Caixa::Informacao);
}

TEST_F(Comandos, SobreRodaPeloProtocoloEEscFecha) {
    AbreDeclaracao(teste::DeclaracaoSete);
    AbreFichaPelaArvore("09A");
    QString titulo;
    // Has to be set up before the command, which blocks until the box closes; the callback reads
    // the title and then sends the Esc that lets the command return.
    teste::QuandoModal([&](QWidget *sobre) {
        titulo = sobre->windowTitle();
        QTest::keyClick(sobre, Qt::Key_Escape);
    });
    janela->mnuSobre_Click();
    EXPECT_EQ(titulo, "Sobre a ZOVI 2005");
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    // 09A is not the first sheet, so this shows that the command came back to where the user was
    // and did not just open the declaration anew.
    EXPECT_EQ(FichaAberta(), "09A");
    EXPECT_EQ(ModoPrograma, ModoEdicao);
}

} // namespace
