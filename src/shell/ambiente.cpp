#include "shell/ambiente.h"

namespace zovi {

namespace {
AmbienteShell *ambienteInstalado = nullptr;
}

void DefineAmbienteShell(AmbienteShell *ambiente) { ambienteInstalado = ambiente; }

void HabilitaAmbiente(bool habilita) {
    if (ambienteInstalado)
        ambienteInstalado->HabilitaAmbiente(habilita);
}

void DevolveFocoPasta() {
    if (ambienteInstalado)
        ambienteInstalado->DevolveFocoPasta();
}

} // namespace zovi
