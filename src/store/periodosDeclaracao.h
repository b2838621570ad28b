#pragma once

#include <QString>

namespace zovi {

// Derives RegNova's quarter and month flags, counts and first/last periods from the period
// (start and end DDMM), the form of taxation, the per-quarter choices and the two IPI boxes
// ("1" ticked). The four texts are left unchanged.
void CalculaPeriodosDeclaracao(const QString &periodoInicial, const QString &periodoFinal,
                               const QString &indicadorIPI, const QString &indicadorLimiteIPI);

} // namespace zovi
