#pragma once

#include <QString>

namespace zovi {

struct LeituraEmCurso;

// The excise-tax establishment (R28) and the records of its sheets 29 to 35 that follow it.
// idx is the sheet index of the R28, updated as the reader peeks ahead.
void LerFichaIPI(LeituraEmCurso &leitura, int &idx);

// Months 1 to 12 from January: "1" from the month of the start (DDMM) to that of the end.
QString MesesEstabelecimentoIPI(const QString &inicio, const QString &fim);

} // namespace zovi
