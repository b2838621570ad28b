#include "sheets/screens/qtJanelasTelas.h"

#include "sheets/screens/frmGenericoBound.h"
#include "sheets/screens/frmGenericoDuasColunas.h"
#include "sheets/screens/frmGenericoDuasColunasMensal.h"
#include "sheets/screens/frmGenericoEstimativa.h"
#include "sheets/screens/frmGenericoUmaColuna.h"
#include "sheets/screens/frmIPIGenericoTresColunas.h"
#include "sheets/screens/frmIncentivosFiscais.h"
#include "sheets/screens/frmLE_Resultado.h"
#include "sheets/screens/frmInformacoesPresuArbit.h"
#include "sheets/screens/frmInformacoesReal.h"
#include "sheets/screens/frmResumoEntradaSaida.h"
#include "shell/qtJanelasFichas.h"

namespace zovi {

void RegistraJanelasTelas() {
    RegistraJanelaFicha("frmGenericoUmaColuna", [] { return new frmGenericoUmaColuna; });
    RegistraJanelaFicha("frmGenericoDuasColunas", [] { return new frmGenericoDuasColunas; });
    RegistraJanelaFicha("frmGenericoDuasColunasMensal",
                        [] { return new frmGenericoDuasColunasMensal; });
    RegistraJanelaFicha("frmGenericoEstimativa", [] { return new frmGenericoEstimativa; });
    RegistraJanelaFicha("frmIPIGenericoTresColunas", [] { return new frmIPIGenericoTresColunas; });
    RegistraJanelaFicha("frmInformacoesPresuArbit", [] { return new frmInformacoesPresuArbit; });
    RegistraJanelaFicha("frmInformacoesReal", [] { return new frmInformacoesReal; });
    RegistraJanelaFicha("frmResumoEntradaSaida", [] { return new frmResumoEntradaSaida; });
    RegistraJanelaFicha("frmIncentivosFiscais", [] { return new frmIncentivosFiscais; });
    RegistraJanelaFicha("frmLE_Resultado", [] { return new frmLE_Resultado; });
    RegistraJanelaFicha("frmGenericoBound", [] { return new frmGenericoBound; });
}

} // namespace zovi
