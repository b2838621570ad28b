#pragma once

#include <QString>

namespace zovi {

// The calculation steps of a build. Not written yet: they leave the grid as loaded.

// Brings the values transported from other sheets and periods into the sheet built last.
void Calcula_Transportes_Ficha(const QString &ficha);

// Recomputes the totals and formula lines of one grid column of the sheet built last.
void Calcula_Totais_Ficha(const QString &ficha, int colunaGrade);

} // namespace zovi
