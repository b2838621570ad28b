#pragma once

#include <QString>

namespace zovi {

struct FormImpressao;

// The blank template of an empty record-list sheet: its header, labels, boxes to tick by hand
// and blank amount places. A code without a template prints the sheet header alone.
void ImprimeFichaEmBranco(FormImpressao &form, const QString &ficha);

} // namespace zovi
