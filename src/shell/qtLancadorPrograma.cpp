#include "shell/qtLancadorPrograma.h"

#include "declarations/frmAbrir_Decla.h"
#include "declarations/frmExcluir_Decla.h"
#include "declarations/frmNova.h"
#include "sheets/engine/registrosFicha.h"
#include "delivery/frmUtil_Backup.h"
#include "delivery/frmUtil_Restaurar.h"
#include "import/frmImportar.h"
#include "shell/frmMDIZovi.h"

namespace zovi {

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

void LancadorPrograma::Grava_Ficha_Corrente() {
    zovi::Grava_Ficha_Corrente();
}

void LancadorPrograma::frmUtil_Backup() {
    zovi::frmUtil_Backup dialogo(JanelaPrincipal());
    dialogo.exec();
}

void LancadorPrograma::frmUtil_Restaurar() {
    zovi::frmUtil_Restaurar dialogo(JanelaPrincipal());
    dialogo.exec();
}

void LancadorPrograma::frmImportar() {
    zovi::frmImportar dialogo(JanelaPrincipal());
    dialogo.exec();
}

} // namespace zovi
