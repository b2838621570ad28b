/*
 * Ties the name of each record-list window to a function that builds it, so that registering
 * creates no window by itself, and then installs the tree of establishments.
 */
#include "sheets/records/qtJanelasRegistros.h"

#include "sheets/records/estabelecimentosIPI.h"
#include "sheets/records/frmApuracaoIPI.h"
#include "sheets/records/frmBE_RelBensExterior.h"
#include "sheets/records/frmIPIEstabelecimento.h"
#include "sheets/records/frmIdentificacaoSocios.h"
#include "sheets/records/frmLE_LucroExterior.h"
#include "sheets/records/frmRendimentosDirigentes.h"
#include "sheets/records/frmRendimentosSocios.h"
#include "sheets/records/frmTC_ExpImp.h"
#include "shell/qtJanelasFichas.h"

namespace zovi {

void RegistraJanelasRegistros() {
    // The first text is the key under which the window is registered, and it repeats the class
    // name. Each call of a factory makes a new window without a parent, and no pointer to it is
    // kept here, so its lifetime is up to the code that calls the factory.
    RegistraJanelaFicha("frmLE_LucroExterior", [] { return new frmLE_LucroExterior; });
    RegistraJanelaFicha("frmBE_RelBensExterior", [] { return new frmBE_RelBensExterior; });
    RegistraJanelaFicha("frmIdentificacaoSocios", [] { return new frmIdentificacaoSocios; });
    RegistraJanelaFicha("frmRendimentosSocios", [] { return new frmRendimentosSocios; });
    RegistraJanelaFicha("frmRendimentosDirigentes", [] { return new frmRendimentosDirigentes; });
    RegistraJanelaFicha("frmIPIEstabelecimento", [] { return new frmIPIEstabelecimento; });
    RegistraJanelaFicha("frmApuracaoIPI", [] { return new frmApuracaoIPI; });
    RegistraJanelaFicha("frmTC_ExpImp", [] { return new frmTC_ExpImp; });
    InstalaArvoreEstabelecimentos();
}

} // namespace zovi
