#pragma once

#include <QString>

namespace zovi {

// True when the file is a declaration file written by this program and unchanged: the name's
// shape, the header's own check value and year, every line's check value, and the running
// value declared in the header equal to the one reached before the receipt records.
bool ValidaArquivoDeclaracao(const QString &caminho);

} // namespace zovi
