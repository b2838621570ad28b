#pragma once

namespace zovi {

struct FormImpressao;

// Sheet 01, the declaration's characteristics: in folder mode under the cover and a title block,
// as the current sheet under the sheet header.
void ImprimeFicha01(FormImpressao &form);
// Sheet 02, the registration data: in folder mode on the cover's page; counts its page at the end.
void ImprimeFicha02(FormImpressao &form);
// Sheet 03: the representative and the person who filled in the declaration (form.RsFicha).
void ImprimeFicha03(FormImpressao &form);
// Sheet 52: the successors of form.RsFicha, eight a page.
void ImprimeFicha52(FormImpressao &form);

} // namespace zovi
