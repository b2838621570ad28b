#pragma once

#include <QString>

namespace zovi {

struct FormImpressao;

// Sheets 32 to 35 of the current establishment (form.RsFicha): one line a row, 55 a page under
// repeated headings, and the total. Any other code prints nothing.
void ImprimeFichas32a35(FormImpressao &form, const QString &ficha);
// Sheet 37: the incentivised activities, two lines each.
void ImprimeFicha37(FormImpressao &form);
// Sheet 51: participations, seven a page.
void ImprimeFicha51(FormImpressao &form);
// Sheet 53: withholdings, eight a page.
void ImprimeFicha53(FormImpressao &form);
// Sheet 55: investment funds, seven a page.
void ImprimeFicha55(FormImpressao &form);

} // namespace zovi
