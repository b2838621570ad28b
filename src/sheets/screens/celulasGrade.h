#pragma once

#include <QString>

#include <functional>

namespace zovi {

class GradeValores;
struct FichaEmMontagem;

// A cell text that stands for 0: "-" or "," alone, or beginning with ".", "-." or "-,".
bool SinalIsolado(const QString &valor);

// The text a value cell of the sheet on screen draws: formatted by its display mask, trimmed,
// with one trailing blank, in the line's state of the cell's own period (EstadoDaCelula); empty
// values are normalised in the sheet's ArrayGrid first. colunasValor is the window's count of
// value columns per period. Left unchanged while sheets are built off-screen and outside the
// value columns. Never shows a box: it runs inside painting.
void Grid_FormatText(FichaEmMontagem &montagem, int colunasValor, int coluna, QString &valor,
                     int linha);

// Checks the value typed into the current row's cell of grid column `coluna` before the grid
// takes it: normalises it (valorNovo), stores it in the grid's sheet (ArrayGrid) and recomputes
// the column. A refused value puts the old one back (valorAntigo may be replaced) and sets
// cancela; the cell then stays current with the old text.
void Grid_BeforeColUpdate(GradeValores &grade, int coluna, QString &valorNovo, QString &valorAntigo,
                          bool &cancela);

// The caption of the value split: the quarter's title on quarterly sheets, the month's name on
// monthly sheets with more than one value column; others keep theirs.
void Titulo_Coluna_Periodo(GradeValores &grade);

// The percentage lines of sheet 36: a value above 100 on rows 5, 6 and 8 resets the cell to
// "0,00" (true); lower values only warn.
bool Critica_Percentual_Ficha36(GradeValores &grade, int linha, int coluna, const QString &valor);

// The engine's recomputation after an edit of a grid column (Recalcula_Coluna_Editada), run
// again with the old value after a refusal: "-1", or the item of the first line out of range.
// Tests watch it through a double; an empty function restores the engine's.
using RecalculoColuna = std::function<QString(const QString &ficha, int coluna)>;
void DefineRecalculoColuna(RecalculoColuna recalculo);

} // namespace zovi
