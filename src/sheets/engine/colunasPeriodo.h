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

// The month of a date written ddmm.
int MesDaData(const QString &ddmm);

// The month (1 to 12), quarter (1 to 4, 0 when none) and value column (1 to 3, 0 when none)
// that a grid column of the sheet built into the value shows.
int Mes_Da_Coluna(const FichaEmMontagem &montagem, int colunaGrade, const QString &ficha);
int Trimestre_Da_Coluna(const FichaEmMontagem &montagem, int colunaGrade);
int Coluna_Valor_Da_Coluna(const FichaEmMontagem &montagem, int colunaGrade,
                           Periodicidade tipoPeriodo);
// The period of a grid column of the sheet built into the value: its month when the columns are
// months, else its quarter.
int Periodo_Da_Coluna(const FichaEmMontagem &montagem, int colunaGrade, const QString &ficha);

// The period by which the sheet's line rules take a grid column: its month on the monthly
// sheets, else its quarter (4 on the quarterly-rule sheets under annual assessment).
int PeriodoRegrasDaColuna(const FichaEmMontagem &montagem, const QString &ficha, int colunaGrade);

} // namespace zovi
