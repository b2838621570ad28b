/*
 * Ties the window classes of the record-list sheets to names, so that a sheet window can be
 * created from its name alone. Each name is registered with a small function that builds a new
 * window when it is called, so registering builds no window. The same routine also installs two
 * hooks: the establishment tree, and the loader that puts the plan of sheet 19 back into the open
 * grid.
 */
#include "sheets/records/windows/qtJanelasRegistros.h"

#include "sheets/engine/atualizacaoFicha.h"
#include "sheets/engine/gradeFicha.h"
#include "sheets/records/estabelecimentosIPI.h"
#include "sheets/records/planosRET.h"
#include "sheets/records/windows/frmApuracaoIPI.h"
#include "sheets/records/windows/frmBE_RelBensExterior.h"
#include "sheets/records/windows/frmIPIEstabelecimento.h"
#include "sheets/records/windows/frmIdentificacaoSocios.h"
#include "sheets/records/windows/frmLE_LucroExterior.h"
#include "sheets/records/windows/frmRET_CalculoImposto.h"
#include "sheets/records/windows/frmRendimentosDirigentes.h"
#include "sheets/records/windows/frmRendimentosSocios.h"
#include "sheets/records/windows/frmTC_ExpImp.h"
#include "shell/windows/qtJanelasFichas.h"

namespace zovi {

void RegistraJanelasRegistros() {
    // The function hands over a plain pointer from new and keeps no copy of it, so the window's
    // lifetime is up to whoever calls it.
    RegistraJanelaFicha("frmLE_LucroExterior", [] { return new frmLE_LucroExterior; });
    RegistraJanelaFicha("frmBE_RelBensExterior", [] { return new frmBE_RelBensExterior; });
    RegistraJanelaFicha("frmIdentificacaoSocios", [] { return new frmIdentificacaoSocios; });
    RegistraJanelaFicha("frmRendimentosSocios", [] { return new frmRendimentosSocios; });
    RegistraJanelaFicha("frmRendimentosDirigentes", [] { return new frmRendimentosDirigentes; });
    RegistraJanelaFicha("frmIPIEstabelecimento", [] { return new frmIPIEstabelecimento; });
    RegistraJanelaFicha("frmApuracaoIPI", [] { return new frmApuracaoIPI; });
    RegistraJanelaFicha("frmTC_ExpImp", [] { return new frmTC_ExpImp; });
    RegistraJanelaFicha("frmRET_CalculoImposto", [] { return new frmRET_CalculoImposto; });
    InstalaArvoreEstabelecimentos();
    // The engine rebuilds the open sheet 19 before it is printed or verified: the plan goes
    // back into the grid.
    DefineCarregaLinhasPlano([](FichaEmMontagem &montagem) {
        // The plan is loaded first, whether or not a grid is open; the redraw needs both a
        // successful load and a grid, as GridFicha may be null.
        if (PlanosRET::RET_CarregaLinhasPlano(montagem) && GridFicha)
            GridFicha->Atualiza();
    });
}

} // namespace zovi
