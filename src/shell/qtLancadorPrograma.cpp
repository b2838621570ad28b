/*
 * Opens the program's dialogs and forwards a few calls to free functions, so that code holding a
 * LancadorPrograma reaches them as methods. Each dialog method builds its window on the stack with
 * the main window as parent and runs it with exec(), so the caller waits until the window closes,
 * and the dialog's result code is dropped. Some forwarding methods supply the argument themselves,
 * such as GridFicha or DiretorioPrograma.
 */
#include "shell/qtLancadorPrograma.h"

#include "declarations/frmAbrir_Decla.h"
#include "declarations/frmExcluir_Decla.h"
#include "declarations/frmNova.h"
#include "sheets/engine/registrosFicha.h"
#include "sheets/engine/atualizacaoFicha.h"
#include "delivery/frmGerar_Decla.h"
#include "delivery/frmTolvex.h"
#include "delivery/frmUtil_Backup.h"
#include "delivery/frmUtil_Restaurar.h"
#include "import/frmImportar.h"
#include "printing/frmImprimir_Decla.h"
#include "platform/transmissao.h"
#include "printing/jobs/frmMsgImpressao.h"
#include "printing/receipt/frmImprimirRecibo.h"
#include "shell/frmMDIZovi.h"
#include "sheets/screens/frmGenericoBound.h"
#include "verification/frmVerifica.h"
#include "store/estadoPrograma.h"
#include "verification/verificacao.h"

namespace zovi {

void LancadorPrograma::frmNova() {
    // The zovi:: prefix is needed: inside this method the bare name frmNova finds the method
    // itself and not the dialog class. The other methods named after what they call need the
    // prefix for the same reason.
    zovi::frmNova dialogo(JanelaPrincipal());
    dialogo.exec();
}

void LancadorPrograma::frmAbrir_Decla() {
    zovi::frmAbrir_Decla dialogo(JanelaPrincipal());
    dialogo.exec();
}

void LancadorPrograma::frmExcluir_Decla() {
    zovi::frmExcluir_Decla dialogo(JanelaPrincipal());
    dialogo.exec();
}

void LancadorPrograma::Atualiza_Ficha_Corrente() {
    zovi::Atualiza_Ficha_Corrente(GridFicha);
}

void LancadorPrograma::Grava_Ficha_Corrente() {
    zovi::Grava_Ficha_Corrente();
}

void LancadorPrograma::EncerraEdicaoLista(QWidget *janela) {
    // qobject_cast gives null for a null pointer or a window of another class, so nothing happens
    // unless the window is a frmGenericoBound.
    if (auto *lista = qobject_cast<frmGenericoBound *>(janela))
        lista->EncerraEdicao();
}

void LancadorPrograma::frmUtil_Backup() {
    zovi::frmUtil_Backup dialogo(JanelaPrincipal());
    dialogo.exec();
}

void LancadorPrograma::frmUtil_Restaurar() {
    zovi::frmUtil_Restaurar dialogo(JanelaPrincipal());
    dialogo.exec();
}

void LancadorPrograma::frmGerar_Decla() {
    zovi::frmGerar_Decla dialogo(JanelaPrincipal());
    dialogo.exec();
}

void LancadorPrograma::frmImportar() {
    zovi::frmImportar dialogo(JanelaPrincipal());
    dialogo.exec();
}

void LancadorPrograma::frmVerifica() {
    zovi::frmVerifica janela(JanelaPrincipal());
    janela.exec();
}

void LancadorPrograma::frmImprimirRecibo() {
    zovi::frmImprimirRecibo dialogo(JanelaPrincipal());
    dialogo.exec();
}

void LancadorPrograma::frmMsgImpressao() {
    zovi::frmMsgImpressao janela(JanelaPrincipal());
    janela.exec();
}

void LancadorPrograma::frmImprimir_Decla() {
    zovi::frmImprimir_Decla dialogo(JanelaPrincipal());
    dialogo.exec();
}

void LancadorPrograma::frmTolvex() {
    zovi::frmTolvex dialogo(JanelaPrincipal());
    dialogo.exec();
}

QString LancadorPrograma::ArquivoConfiguracaoTransmissao() {
    return zovi::ArquivoConfiguracaoTransmissao(DiretorioPrograma);
}

int LancadorPrograma::VerificaPendencias(Progresso &janela) {
    return zovi::VerificaPendencias(janela);
}

} // namespace zovi
