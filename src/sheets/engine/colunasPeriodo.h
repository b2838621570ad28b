#pragma once

#include "store/tipoPeriodo.h"

#include <QString>

namespace zovi {

// Lays out the value columns of the periods in which the sheet is filled, from grid column 2
// on without gaps, captions them on the open window's grid and sets the period state and
// RegConfigFicha.Nu_Max_Colunas (the last value column; 1 when no period applies). Without a
// sheet code it works on FichaCorrente and GridFicha; with one it touches no grid. Expects
// TipoPeriodo's companions (QtdColunasValor, MesInicialGrid, MesFinalGrid) and RegConfigFicha
// set by the build.
void Monta_Colunas_Periodo(Periodicidade tipoPeriodo, const QString &ficha = {});

// How the columns of a monthly sheet give their months: the sheets by flagged month have one
// column per flagged month, or two (FlagradosDuasColunas); the others one per month of
// the declaration's period.
enum class MesesDasColunas { PorPeriodo, Flagrados, FlagradosDuasColunas };
MesesDasColunas ColunasDaFicha(const QString &ficha);

} // namespace zovi
