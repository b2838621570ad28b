#pragma once

#include "sheets/engine/estadoFicha.h"
#include "store/tipoPeriodo.h"

namespace zovi {

// The quarter under which the rows of a period of the sheet built into the value are kept: a sheet
// built for the year keeps its rows under quarter 4, though its column counts as quarter 1.
inline int TrimestreDosRegistros(const FichaEmMontagem &montagem, int trimestre) {
    constexpr int TrimestreAnual = 4;
    return montagem.TipoPeriodo == Periodicidade::Anual ? TrimestreAnual : trimestre;
}

} // namespace zovi
