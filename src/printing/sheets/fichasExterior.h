#pragma once

namespace zovi {

struct FormImpressao;

// Sheet 43 in folder mode: the company of form.RsFichaPai (at its current row) on a new page,
// made the current company, followed by the title of its sheet 44.
void ImprimeFicha43Pasta(FormImpressao &form);
// Sheet 43 as the current sheet: every company of form.RsFicha, six blocks a page.
void ImprimeFicha43(FormImpressao &form);
// The header of sheet 44 and the name, type and country of the company SeqEmpresaCorrente.
void ImprimeCabecFicha44(FormImpressao &form);
// Sheet 54: every asset of form.RsFicha.
void ImprimeFicha54(FormImpressao &form);

} // namespace zovi
