/*
 * Connects the launcher interface to the real windows and functions of the other subsystems. A
 * dialog method builds its window on the stack with the main window as parent and returns once the
 * user has closed it. The remaining methods forward to free functions or act on the open list
 * sheet.
 */
#include "app/qtLancadorPrograma.h"

#include "app/frmMDIZovi.h"
#include "declarations/windows/frmAbrir_Decla.h"
#include "declarations/windows/frmExcluir_Decla.h"
#include "declarations/windows/frmNova.h"
#include "delivery/windows/frmGerar_Decla.h"
#include "delivery/windows/frmTolvex.h"
#include "delivery/windows/frmUtil_Backup.h"
#include "delivery/windows/frmUtil_Restaurar.h"
#include "import/windows/frmImportar.h"
#include "platform/transmissao.h"
#include "printing/windows/frmImprimirRecibo.h"
#include "printing/windows/frmImprimir_Decla.h"
#include "printing/windows/frmMsgImpressao.h"
#include "sheets/engine/atualizacaoFicha.h"
#include "sheets/engine/gravacaoFicha.h"
#include "sheets/screens/configBound.h"
#include "sheets/screens/windows/frmGenericoBound.h"
#include "store/erros.h"
#include "store/estadoPrograma.h"
#include "verification/verificacao.h"
#include "verification/windows/frmVerifica.h"

namespace zovi {

// The zovi:: prefix is required: inside the class the bare name means this method, not the dialog
// class. The same holds for the other methods named after a window.
void LancadorPrograma::frmNova() {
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

// Throws when the list sheet refuses its pending row, and then the call below is not reached. With
// no main window, or with another kind of sheet open, the cast gives null and this check is
// skipped.
void LancadorPrograma::Grava_Ficha_Corrente() {
    // A list sheet's row being edited is written the same way; one its checks refused stays.
    if (MDIZovi *principal = JanelaPrincipal())
        if (auto *lista = qobject_cast<frmGenericoBound *>(principal->JanelaFicha());
            lista && !lista->GravaLinhaPendente())
            throw ErroZovi(Erro::ErroAplicacao, TextoLinhaRecusada);
    // Without the prefix this would call the method itself, endlessly.
    zovi::Grava_Ficha_Corrente();
}

// A null pointer or a window of another kind is ignored, so callers need not know which sheet is
// open.
void LancadorPrograma::EncerraEdicaoLista(QWidget *janela) {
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

// The path is derived from the program's folder on each call.
QString LancadorPrograma::ArquivoConfiguracaoTransmissao() {
    return zovi::ArquivoConfiguracaoTransmissao(DiretorioPrograma);
}

int LancadorPrograma::VerificaPendencias(Progresso &janela) {
    return zovi::VerificaPendencias(janela);
}

} // namespace zovi
