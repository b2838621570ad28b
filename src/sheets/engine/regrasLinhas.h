#pragma once

#include <QString>

namespace zovi {

// How a sheet's line rules take their period: by quarter (the annual sheets as quarter 4), by
// month, or not at all (the sheet has no rules).
enum class PeriodoRegras { Nenhum, Trimestre, Mes };
PeriodoRegras PeriodoDasRegras(const QString &ficha);

// Runs the line rules of the sheet for a period shown in a grid column; with semCalculo the
// column is not recomputed afterwards. The caller sets UltimaColunaRegras to 99 first. The
// per-sheet rules are not written yet: no line changes state.
void ExecutaRegrasLinhas(const QString &ficha, int periodo, int colunaGrade, bool semCalculo);

} // namespace zovi
