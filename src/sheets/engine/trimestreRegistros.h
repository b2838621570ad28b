#pragma once

#include "sheets/engine/estadoFicha.h"
#include "store/tipoPeriodo.h"

namespace zovi {

// The quarter under which the rows of a period of the sheet built last are kept: a sheet built
// for the year keeps its rows under quarter 4, though its column counts as quarter 1.
inline int TrimestreDosRegistros(int trimestre) {
    constexpr int TrimestreAnual = 4;
    return TipoPeriodo == Periodicidade::Anual ? TrimestreAnual : trimestre;
}

} // namespace zovi
