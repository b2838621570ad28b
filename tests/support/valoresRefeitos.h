#pragma once

// Core only: the import's fuzz target uses it too.
#include <QByteArray>

namespace zovi::teste {

// The file with its check values made again as the writer makes them, so that a file built or
// edited by a test passes the import's check of the whole file: every line's own value (its
// last 10 characters) in the running chain, the running value that the header declares in
// columns 102-111 (the one reached before the receipt records; blanks when there are none) and
// the header's own value. A line too short for its value and text after the last CR LF are left
// as they are, so that such a file stays refused.
QByteArray RefazValoresControle(QByteArray arquivo);

} // namespace zovi::teste
