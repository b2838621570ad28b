#pragma once

#include "store/moeda.h"

#include <QString>

namespace zovi {

struct FichaEmMontagem;

// The coded transports ("#F08", "#F14B" ...): the value that the named sheet's rule gives the
// item in the value column and period of the sheet being built, read from other sheets as last
// saved; 0 for an item,
// column or declaration that no rule covers. Faults go to the caller.
Moeda Calcula_Transporte_Codificado(const FichaEmMontagem &montagem, const QString &codigo,
                                    int item, int colunaValor, int periodo);

// The base of the loss compensation: the positive parts of the real profit before the
// compensation (09A line 48, or both columns of 09AR).
Moeda Base_Compensacao_Prejuizo(const FichaEmMontagem &montagem, int periodo);

} // namespace zovi
