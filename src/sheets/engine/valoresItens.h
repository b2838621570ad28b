#pragma once

#include "store/moeda.h"

#include <QString>

namespace zovi {

struct FichaEmMontagem;

// The numbers of the grid's cells, as the formulas and the coded rules read them.

// A cell's text as money: empty or unreadable text is 0.
Moeda Texto_Para_Moeda(const QString &texto);

// An item's cell in a grid column of the sheet built into the value as a number. Strictly, as the
// coded rules read [n], a cell that is empty, blank or not a number throws ErroZovi 13; leniently
// it counts 0. An item that the sheet lacks throws ErroZovi 9 either way.
Moeda ValorDoItem(const FichaEmMontagem &montagem, int item, int colunaGrade);
Moeda ValorBrandoDoItem(const FichaEmMontagem &montagem, int item, int colunaGrade);

} // namespace zovi
