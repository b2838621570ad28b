#pragma once

class QAbstractItemView;
class QPoint;
class QTableView;

namespace zovi {

// The widths of the six columns of a declaration list: each fits its contents, the name
// takes the rest.
void LarguraColunasListaDeclaracoes(QTableView *grade);

// Shows the full text of the entry under the mouse as the list's tool tip; no entry there
// clears it.
void MostraItemListaTooltip(QAbstractItemView *lista, const QPoint &posicao);

} // namespace zovi
