/*
 * Lancador() returns the launcher last set, not owned here, or a shared do-nothing one when null.
 */
#include "shell/lancadorDialogos.h"

namespace zovi {

namespace {
LancadorDialogos *lancadorInstalado = nullptr;
} // namespace

LancadorDialogos &Lancador() {
    static LancadorVazio vazio;
    return lancadorInstalado ? *lancadorInstalado : vazio;
}

void DefineLancador(LancadorDialogos *lancador) {
    lancadorInstalado = lancador;
}

} // namespace zovi
