#pragma once

#include "store/moeda.h"

#include <QString>

namespace zovi {

// The range of a computed amount: -99.999.999.999,99 to 999.999.999.999,99.
bool ValorNaFaixa(const Moeda &valor);

// Recomputes the total and formula lines of the sheet built last: with a grid column, the
// value columns of that column's period; without (-1), every period. Line by line in
// dictionary order, all columns of a line before the next line. Totals are written formatted
// into the grid; formula lines also go to the transported values, unless they already hold
// the value (or, while RecalculandoDeclaracao, only there). Returns "-1", or the item of the
// first line whose value leaves the money range, where the computation stops. A fault shows
// its description and ends the routine with the result reached.
QString Calcula_Totais_Ficha(const QString &ficha, int colunaGrade = -1);

// While one is open (a sheet's build), a computation of the totals that repeats the last one,
// over the same lines in the same state, the same columns and the cells it left, is left out:
// it would leave everything as it is. Only a computation that changed no cell it had read, and
// ended without a fault, counts as the last one. Whatever changes what it reads or writes
// besides the cells and the lines (the rows that coded rules read, the transported values)
// calls EsqueceTotaisCalculados: a save of the sheet does.
class EscopoTotaisRepetidos {
public:
    EscopoTotaisRepetidos();
    ~EscopoTotaisRepetidos();
    EscopoTotaisRepetidos(const EscopoTotaisRepetidos &) = delete;
    EscopoTotaisRepetidos &operator=(const EscopoTotaisRepetidos &) = delete;
};
void EsqueceTotaisCalculados();

// The recomputation after an edit of a grid column: the column's period, and on sheets 06AR,
// 09AR and 17R, whose value columns compensate each other, the paired column and the column
// once more. The result of the last pass counts.
QString Recalcula_Coluna_Editada(const QString &ficha, int colunaGrade);

} // namespace zovi
