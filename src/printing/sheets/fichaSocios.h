#pragma once

#include <QString>

namespace zovi {

struct FormImpressao;

// Sheets 49, 50A and 50B, which share one table: the rows of form.RsFicha whose In_Ficha is the
// code, one block of labelled lines each. Any other code prints the sheet header alone.
void ImprimeFichaSocios(FormImpressao &form, const QString &ficha);

} // namespace zovi
