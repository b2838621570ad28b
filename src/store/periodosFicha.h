#pragma once

#include <QString>

namespace zovi {

// The 4 quarter flags ("0"/"1") in which a sheet of the current declaration is filled.
QString TrimestresDaFicha(const QString &ficha);

// The 12 month flags ("0"/"1") in which a sheet of the current declaration is filled; sheet 29
// follows the current establishment.
QString MesesDaFicha(const QString &ficha);

// Value columns per period of a grid sheet, from its Nu_Max_Colunas; 0 for any other number.
int ColunasDeValor(const QString &nuMaxColunas);

} // namespace zovi
