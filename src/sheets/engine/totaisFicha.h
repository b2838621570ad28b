#pragma once

#include <QString>

namespace zovi {

struct FichaEmMontagem;

// Recomputes the total and formula lines of the sheet being built: with a grid column, the
// value columns of that column's period; without (-1), every period. Line by line in
// dictionary order, all columns of a line before the next line. Totals are written formatted
// into the grid; formula lines also go to the transported values, unless they already hold
// the value (or, while RecalculandoDeclaracao, only there). Returns "-1", or the item of the
// first line whose value leaves the money range, where the computation stops. A fault shows
// its description and ends the routine with the result reached.
QString Calcula_Totais_Ficha(FichaEmMontagem &montagem, const QString &ficha, int colunaGrade = -1);

} // namespace zovi
