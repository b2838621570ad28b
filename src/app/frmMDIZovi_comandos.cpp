// The main window's commands and the modal-operation protocol they share.
#include "app/frmMDIZovi.h"

#include "app/frmEscala.h"
#include "app/frmSobre.h"
#include "platform/caixaMensagem.h"
#include "platform/ponteiro.h"
#include "shell/ajuda.h"
#include "shell/estadoComandos.h"
#include "shell/execucaoProtegida.h"
#include "shell/lancadorDialogos.h"
#include "shell/windows/frmAjuda.h"
#include "shell/windows/qtImpressora.h"
#include "store/bancoDados.h"
#include "store/declaracaoCorrente.h"
#include "store/erros.h"
#include "store/estadoMontagem.h"
#include "store/estadoPrograma.h"

#include <QApplication>
#include <QFileInfo>
#include <QPrintDialog>

#include <functional>

namespace zovi {

// Runs the main window's menu and toolbar commands, most of them as a dialog bracketed between
// IniciaComando and EncerraComando. IniciaComando returns false when the open sheet cannot be
// confirmed and saved, before anything is closed, so the caller simply leaves. After a true return
// the declaration's windows are closed and the top menus and toolbar disabled until the command's
// last steps. Verification and the printing of the open sheet keep the window instead, hold
// ModoPrograma at ModoMenu while they run and rebuild the sheet afterwards. The commands share
// ModoPrograma, RegDeclaracao and flags such as MontagemOculta, which RetomaAposErro resets.
bool MDIZovi::IniciaComando() {
    if (!ConfirmaEGravaFicha())
        return false;
    FechaAmbienteDeclaracao();
    HabilitaMenusPrincipais(false);
    HabilitaBotoesBarra(false);
    return true;
}

// Hands ExecutaProtegido the action with RetomaAposErro as its recovery step, so the folder and
// node handlers carry no clean-up of their own.
void MDIZovi::ExecutaRetomando(const std::function<void()> &acao) {
    ExecutaProtegido(acao, [this] { RetomaAposErro(); });
}

// Brings the window to one of two consistent states after an interrupted command, chosen by
// whether a sheet window still exists: editing with the declaration open, or the menu state with
// none.
void MDIZovi::RetomaAposErro() {
    PonteiroPadrao();
    // The flags of the command it interrupted.
    GravarPelaBarra = MontagemOculta = VerificandoPendencias = false;
    // HabilitaAmbiente skips button 12, which IniciaComando disables through HabilitaBotoesBarra,
    // so both calls are needed. This blanket enabling comes first because the no-declaration
    // states below then switch off what does not apply.
    HabilitaAmbiente(true);
    HabilitaMenusPrincipais(true);
    HabilitaBotoesBarra(true);
    if (JanelaFicha()) {
        EstadoMenusComDeclaracao();
        EstadoBotoesComDeclaracao();
        ModoPrograma = ModoEdicao;
        return;
    }
    // Without its sheet window the declaration is closed: the panels and trees go with it.
    LimpaPaineisStatus();
    LimpaArvores();
    OcultaPainelPastas();
    GrupoExpandido.clear();
    LimpaDeclaracaoCorrente();
    // The database that failed may fail again, without a wait: the list commands stay offered.
    int declaracoes = 1;
    try {
        // Lives to the end of the try block, so it covers the count and nothing after it. If the
        // count throws, the assignment never happens and the value stays 1.
        const SemEsperaPeloBanco semEspera;
        declaracoes = ContaDeclaracoes();
    } catch (const ErroZovi &) {
    }
    EstadoMenusSemDeclaracao(declaracoes);
    EstadoBotoesSemDeclaracao(declaracoes);
    ModoPrograma = ModoMenu;
}

// Ends a command begun by IniciaComando. Pass restauraCopia only after GuardaDeclaracaoCorrente
// has made the copy; reabre asks for the declaration to be opened again.
void MDIZovi::EncerraComando(bool restauraCopia, bool reabre) {
    HabilitaMenusPrincipais(true);
    // Counted after the dialog has returned, so a change it made to the number of stored
    // declarations shows in the menus: a result of 0 disables opening and deleting.
    const int declaracoes = ContaDeclaracoes();
    if (restauraCopia)
        RecuperaDeclaracaoCorrente();
    EstadoMenusSemDeclaracao(declaracoes);
    EstadoBotoesSemDeclaracao(declaracoes);
    // Reads the record after the copy has been put back. With In_Declaracao 7 the declaration
    // opens again; with 0 the window stays in the no-declaration state set just above.
    if (reabre && RegDeclaracao.In_Declaracao != 0) {
        AbreAmbienteDeclaracao(1);
        ModoPrograma = ModoEdicao;
    }
}

void MDIZovi::mnuNova_Decla_Click() {
    HabilitaAmbiente(false);
    if (!IniciaComando()) {
        HabilitaAmbiente(true);
        return;
    }
    // Cleared before the dialog because it is the answer read back: still false afterwards means
    // that nothing was created, and the command ends as a cancelled one.
    DeclaracaoCriada = false;
    Lancador().frmNova();
    if (!DeclaracaoCriada) {
        EncerraComando(false, true);
        return;
    }
    PonteiroAmpulheta();
    // The new declaration is opened while the shell is still locked; only then are its commands
    // enabled and the folders released.
    AbreAmbienteDeclaracao(0);
    EstadoMenusComDeclaracao();
    EstadoBotoesComDeclaracao();
    HabilitaAmbiente(true);
    QCoreApplication::processEvents();
    ModoPrograma = ModoEdicao;
    PonteiroPadrao();
}

void MDIZovi::mnuAbrir_Decla_Click() {
    if (!IniciaComando())
        return;
    Lancador().frmAbrir_Decla();
    if (!AbrirConfirmado) {
        EncerraComando(false, true);
        return;
    }
    QCoreApplication::processEvents();
    AbreAmbienteDeclaracao(0);
    ModoPrograma = ModoEdicao;
}

void MDIZovi::mnuImportar_Decla_Click() {
    if (!IniciaComando())
        return;
    // The import starts with no current declaration, and with both arguments false below it also
    // ends with none open.
    LimpaDeclaracaoCorrente();
    Lancador().frmImportar();
    EncerraComando(false, false);
}

// There is no dialog to bracket, so IniciaComando is not used. The order is save, close, forget: a
// failed save stops before anything is closed.
void MDIZovi::mnuFechar_Decla_Click() {
    if (!JanelaFicha())
        return;
    if (!ConfirmaEGravaFicha())
        return;
    FechaAmbienteDeclaracao();
    EsqueceSelecaoArvore();
    LimpaDeclaracaoCorrente();
}

void MDIZovi::mnuExcluir_Decla_Click() {
    if (!IniciaComando())
        return;
    Lancador().frmExcluir_Decla();
    // No copy is put back, so the reopening depends on RegDeclaracao still naming a declaration
    // when the dialog returns.
    EncerraComando(false, true);
}

void MDIZovi::mnuGravar_Disq_Click() {
    if (!IniciaComando())
        return;
    GuardaDeclaracaoCorrente();
    Lancador().frmGerar_Decla();
    EncerraComando(true, true);
}

void MDIZovi::mnuTrans_Internet_Click() {
    if (!IniciaComando())
        return;
    LimpaDeclaracaoEEstabelecimento();
    ModoRecibo = ModoReciboTolvex;
    // The presence of the configuration file picks the dialog; ModoRecibo is already set for
    // either.
    if (QFileInfo::exists(Lancador().ArquivoConfiguracaoTransmissao()))
        Lancador().frmImprimirRecibo();
    else
        Lancador().frmTolvex();
    EncerraComando(false, false);
    LimpaDeclaracaoCorrente();
}

void MDIZovi::mnuImpr_Decla_Click() {
    if (!IniciaComando())
        return;
    ImpressaoConfirmada = false;
    GuardaDeclaracaoCorrente();
    Lancador().frmImprimir_Decla();
    RecuperaDeclaracaoCorrente();
    EncerraComando(true, true);
}

void MDIZovi::mnuImpr_Recibo_Click() {
    if (!IniciaComando())
        return;
    ImpressaoConfirmada = false;
    GuardaDeclaracaoCorrente();
    // The dialog is shared with mnuTrans_Internet_Click, which uses ModoReciboTolvex, so the mode
    // has to be set before it opens.
    ModoRecibo = ModoReciboRecibo;
    Lancador().frmImprimirRecibo();
    RecuperaDeclaracaoCorrente();
    EncerraComando(true, true);
}

void MDIZovi::mnuCopia_Seguranca_Click() {
    if (!IniciaComando())
        return;
    GuardaDeclaracaoCorrente();
    Lancador().frmUtil_Backup();
    EncerraComando(true, true);
}

void MDIZovi::mnuRecup_Seguranca_Click() {
    if (!IniciaComando())
        return;
    GuardaDeclaracaoCorrente();
    Lancador().frmUtil_Restaurar();
    EncerraComando(true, true);
}

void MDIZovi::mnuSobre_Click() {
    if (!IniciaComando())
        return;
    GuardaDeclaracaoCorrente();
    {
        // The inner block destroys the dialog before the declaration is restored and its window
        // opened again.
        frmSobre sobre(this);
        sobre.exec();
    }
    RecuperaDeclaracaoCorrente();
    EncerraComando(true, true);
}

void MDIZovi::mnuConfig_Impr_Click() {
    ModoPrograma = ModoMenu;
    ConfirmaEdicaoCelula();
    DialogoConfiguracaoImpressora(this)->exec();
    ModoPrograma = ModoEdicao;
}

void MDIZovi::mnuSair_Click() {
    const QString modo = ModoPrograma;
    ModoPrograma = ModoMenu;
    if (!close())
        ModoPrograma = modo; // the user stays, with the sheet that could not be saved
}

void MDIZovi::mnuVerif_Pend_Click() {
    QWidget *janela = JanelaFicha();
    if (!janela)
        return;
    // MontaPastas names the folder buttons cmdForms. If one has the focus, it returns to the
    // sheet's last focused field before the lock, because disabling a focused button would make Qt
    // move the focus elsewhere.
    if (QWidget *foco = QApplication::focusWidget();
        foco && foco->objectName().toUpper() == "CMDFORMS" && janela->focusWidget())
        janela->focusWidget()->setFocus();
    HabilitaAmbiente(false);
    ControleMouseDown = "mnuVerif_Pend_Click";
    if (janela->objectName() == "frmGenericoBound")
        Lancador().EncerraEdicaoLista(janela);
    VerificandoPendencias = true;
    ModoPrograma = ModoMenu;
    // A sheet that cannot be saved is not verified as stored: the user stays with the edit.
    if (!Atualiza_Campos()) {
        // Undoes what was set so far and unlocks the shell; MontagemOculta is not yet set at this
        // point.
        ControleMouseDown.clear();
        ModoPrograma = ModoEdicao;
        VerificandoPendencias = false;
        HabilitaAmbiente(true);
        return;
    }
    MontagemOculta = true;
    // The walk leaves the last company current: the open sheet is rebuilt under its own.
    GuardaDeclaracaoCorrente();
    {
        frmEscala escala(this);
        escala.exec();
    }
    RecuperaDeclaracaoCorrente();
    // Cleared before the sheet is rebuilt, so the flag covers only the walk and the restoring of
    // the declaration.
    MontagemOculta = false;
    if (JanelaFicha())
        Lancador().Atualiza_Ficha_Corrente();
    ModoPrograma = ModoEdicao;
    if (QWidget *aberta = JanelaFicha(); aberta && aberta->focusWidget())
        aberta->focusWidget()->setFocus();
    // Clicks queued during the walk are delivered now, while the controls are still disabled and
    // ignore them.
    QCoreApplication::processEvents();
    VerificandoPendencias = false;
    HabilitaAmbiente(true);
}

void MDIZovi::ImprimeFichaCorrente(bool declaracaoCompleta, bool pelaBarra) {
    ImpressaoFichaCorrente = !declaracaoCompleta;
    ImpressaoDeclaracaoCompleta = declaracaoCompleta;
    ModoPrograma = ModoMenu;
    // Nor printed as stored.
    if (!Atualiza_Campos()) {
        ModoPrograma = ModoEdicao;
        return;
    }
    aDeclaracoesImpressao = {RegDeclaracao.In_Declaracao, 0};
    // From the toolbar the sheet window keeps its paint and activation work.
    if (!pelaBarra)
        MontagemOculta = true;
    // Printing walks the establishments and companies: the open sheet is rebuilt under its own.
    GuardaDeclaracaoCorrente();
    Lancador().frmMsgImpressao();
    RecuperaDeclaracaoCorrente();
    if (!pelaBarra)
        MontagemOculta = false;
    ModoPrograma = ModoEdicao;
    Lancador().Atualiza_Ficha_Corrente();
}

void MDIZovi::mnuImpr_FichaCorrente_Click() {
    // Set even with no sheet open; with one, ImprimeFichaCorrente sets both flags again to the
    // same values.
    ImpressaoFichaCorrente = true;
    ImpressaoDeclaracaoCompleta = false;
    if (JanelaFicha())
        ImprimeFichaCorrente(false, false);
}

void MDIZovi::Toolbar1_ButtonClick(int botao) {
    switch (botao) {
    case 2:
        mnuNova_Decla_Click();
        break;
    case 3:
        mnuAbrir_Decla_Click();
        break;
    case 4:
        mnuFechar_Decla_Click();
        break;
    case 5:
        mnuVerif_Pend_Click();
        break;
    case 6:
        if (!JanelaFicha())
            break;
        HabilitaAmbiente(false);
        // Marks the origin only while the command runs; RetomaAposErro also clears it.
        GravarPelaBarra = true;
        mnuGravar_Disq_Click();
        GravarPelaBarra = false;
        HabilitaAmbiente(true);
        break;
    case 8:
        Toolbar1_ButtonMenuClick(1);
        break;
    case 10:
        mnuTrans_Internet_Click();
        break;
    case 12:
        mnuConteudo_Click();
        break;
    case 14:
        mnuSair_Click();
        break;
    default:
        break;
    }
}

// Item 1 prints the open sheet and item 2 the whole declaration, as item == 2 becomes
// declaracaoCompleta. The lock is made here because ImprimeFichaCorrente does not make one.
void MDIZovi::Toolbar1_ButtonMenuClick(int item) {
    if (!JanelaFicha() || (item != 1 && item != 2))
        return;
    HabilitaAmbiente(false);
    ImprimeFichaCorrente(item == 2, true);
    HabilitaAmbiente(true);
}

void MDIZovi::mnuConteudo_Click() {
    const QWidget *janela = JanelaFicha();
    // A window without the property gives an invalid QVariant, whose toInt is 0, the same context
    // as no window.
    ExibeAjuda(this, janela ? janela->property("HelpContextID").toInt() : 0);
}

void MDIZovi::mnuAcessoInternet_Click() {
    // Without a browser the address is shown, so that the user can copy it.
    if (!AbreDocumento(EnderecoPaginaOVN))
        MostraCaixa(TextoSemNavegador + EnderecoPaginaOVN, Caixa::Ok | Caixa::Informacao,
                    TituloAplicacao);
}

} // namespace zovi
