#pragma once

#include "sheets/engine/estadoFicha.h"
#include "store/tipoPeriodo.h"

#include <QString>

namespace zovi {

// Lays out the value columns of the periods in which the sheet is filled, from grid column 2
// on without gaps, captions them on the open window's grid and sets the value's period state
// and RegConfigFicha.Nu_Max_Colunas (the last value column; 1 when no period applies). Without
// a sheet code it works on FichaCorrente and GridFicha; with one it touches no grid. Expects
// the value's TipoPeriodo companions (QtdColunasValor, MesInicialGrid, MesFinalGrid) and
// RegConfigFicha set by the build.
void Monta_Colunas_Periodo(FichaEmMontagem &montagem, Periodicidade tipoPeriodo,
                           const QString &ficha = {});

// MesesDasColunas (estadoFicha.h) of the sheet.
MesesDasColunas ColunasDaFicha(const QString &ficha);

} // namespace zovi
