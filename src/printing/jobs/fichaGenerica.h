#pragma once

#include <QString>

namespace zovi {

struct FichaEmMontagem;
struct FormImpressao;

// Value columns per period with which the driver prints a value-grid sheet: 1 to 3, 0 for a
// sheet that has a printer of its own.
int ColunasFichaGenerica(const QString &ficha);

// Builds the value-grid sheet off screen into form.FichaImpressa and prints it in the
// presentation of its period type (monthly, annual or quarterly), `colunas` value columns per
// period.
void ImprimeFichaGenerica(FormImpressao &form, const QString &ficha, int colunas);

// The column heading of one period of the sheet built in `montagem`; `colunas` becomes 2 for
// "06AR" and "09AR".
void ImprimeCabecalhoColunas(const FichaEmMontagem &montagem, FormImpressao &form,
                             const QString &ficha, int &colunas, const QString &tituloPeriodo);

} // namespace zovi
