#pragma once

#include <QString>

namespace zovi::teste {

// The receiving agent's coding of the first 64 characters of a receipt-complement line: the
// inverse of the receipt-conversion component's reading (each character from blank to "~" at
// position i moved forward 7 * i + 13 places in that range, wrapping round).
QString CodificaTrechoRecibo(const QString &texto);

} // namespace zovi::teste
