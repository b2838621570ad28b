#pragma once

#include <QString>

#include <ostream>

// Texts print quoted and readable in the failures of the tests.
inline void PrintTo(const QString &texto, std::ostream *saida) {
    *saida << '"' << texto.toStdString() << '"';
}
