#include "shell/qtLancadorPrograma.h"

#include "declarations/frmNova.h"
#include "shell/frmMDIZovi.h"

namespace zovi {

void LancadorPrograma::frmNova() {
    zovi::frmNova dialogo(JanelaPrincipal());
    dialogo.exec();
}

} // namespace zovi
