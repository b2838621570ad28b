#include "declarations/qtJanelasCadastro.h"

#include "declarations/frmDadContr.h"
#include "declarations/frmDadPJ.h"
#include "declarations/frmDadRepre.h"
#include "declarations/frmDadosSucessora.h"
#include "shell/qtJanelasFichas.h"

namespace zovi {

void RegistraJanelasCadastro() {
    RegistraJanelaFicha("frmDadContr", [] { return new frmDadContr; });
    RegistraJanelaFicha("frmDadPJ", [] { return new frmDadPJ; });
    RegistraJanelaFicha("frmDadRepre", [] { return new frmDadRepre; });
    RegistraJanelaFicha("frmDadosSucessora", [] { return new frmDadosSucessora; });
}

} // namespace zovi
