/*
 * Hands over four window names, each with a factory instead of a window: registering builds
 * nothing, and every call of a factory creates a new object with no parent passed.
 */
#include "declarations/windows/qtJanelasCadastro.h"

#include "declarations/windows/frmDadContr.h"
#include "declarations/windows/frmDadPJ.h"
#include "declarations/windows/frmDadRepre.h"
#include "declarations/windows/frmDadosSucessora.h"
#include "shell/windows/qtJanelasFichas.h"

namespace zovi {

void RegistraJanelasCadastro() {
    RegistraJanelaFicha("frmDadContr", [] { return new frmDadContr; });
    RegistraJanelaFicha("frmDadPJ", [] { return new frmDadPJ; });
    RegistraJanelaFicha("frmDadRepre", [] { return new frmDadRepre; });
    RegistraJanelaFicha("frmDadosSucessora", [] { return new frmDadosSucessora; });
}

} // namespace zovi
