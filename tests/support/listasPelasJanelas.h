#pragma once

#include <QStringList>
#include <QtGlobal>

namespace zovi::teste {

// The declaration opened (made current as its load does), then every row of every record-list
// sheet (19, 28, under each establishment 29, then 39, 41, 43, 49, 50A, 50B, 54) changed and
// confirmed through its window's family, as a user's Change and Ok do: the family's checks,
// completion and store. The balances of sheet 29 are typed again by month in turn creditor,
// debtor, even and without movement. Then every row of the grid sheets (32 to 35 under each
// establishment, 40 and 42 under each operation, 37, 51, 53, 55) changed in their grid window
// and left, as a user's typing and move off the row write it: each cell typed again as shown,
// the window's checks and its write; each window closed as the user closes it. The refusals,
// "sheet row: code field" each.
QStringList ConfirmaListasPelasJanelas(qint64 chave);

// The declaration opened, then every row of those sheets deleted through its window's Exclui
// (the grid's Excluir), answered Yes; grids first, establishments last, after their sheet-29
// balances. The rows left, "sheet: count" each.
QStringList EsvaziaListasPelasJanelas(qint64 chave);

} // namespace zovi::teste
