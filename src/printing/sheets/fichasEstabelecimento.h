#pragma once

#include <QString>

namespace zovi {

struct FormImpressao;

// Sheet 28 in folder mode: the establishment of form.RsFichaPai (the current establishment) under
// a fresh sheet header.
void ImprimeFicha28Pasta(FormImpressao &form);
// Sheet 28 as the current sheet: every establishment of form.RsFicha, ten a page.
void ImprimeFicha28(FormImpressao &form);
// Sheet 29: the balances of form.RsFicha (the current establishment's), five a page.
void ImprimeFicha29(FormImpressao &form);

} // namespace zovi
