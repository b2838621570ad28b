#pragma once

namespace zovi {

struct FormImpressao;

// Sheet 19: every plan of form.RsFicha with its quarter values, a new page when more than 60
// lines were counted on the page.
void ImprimeFicha19(FormImpressao &form);

} // namespace zovi
