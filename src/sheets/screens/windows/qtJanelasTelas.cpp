#include "sheets/screens/windows/qtJanelasTelas.h"

#include "sheets/engine/estadoFicha.h"
#include "sheets/engine/gravacaoFicha.h"
#include "sheets/screens/lucroExterior.h"
#include "sheets/screens/windows/frmGenericoBound.h"
#include "sheets/screens/windows/frmGenericoDuasColunas.h"
#include "sheets/screens/windows/frmGenericoDuasColunasMensal.h"
#include "sheets/screens/windows/frmGenericoEstimativa.h"
#include "sheets/screens/windows/frmGenericoUmaColuna.h"
#include "sheets/screens/windows/frmIPIGenericoTresColunas.h"
#include "sheets/screens/windows/frmIncentivosFiscais.h"
#include "sheets/screens/windows/frmInformacoesPresuArbit.h"
#include "sheets/screens/windows/frmInformacoesReal.h"
#include "sheets/screens/windows/frmLE_Resultado.h"
#include "sheets/screens/windows/frmResumoEntradaSaida.h"
#include "shell/windows/qtJanelasFichas.h"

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
    // Every save of the open sheet 44 writes its company's net profit with the rows.
    DefineAtualizaLucroLiquido(GravaLucroLiquidoDaGrade);
}

} // namespace zovi
