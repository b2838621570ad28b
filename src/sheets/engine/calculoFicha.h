#pragma once

// The calculation steps of a build: the transported values (Calcula_Transportes_Ficha) and the
// totals and formula lines of a column (Calcula_Totais_Ficha).
#include "sheets/engine/totaisFicha.h"
#include "sheets/engine/transportesFicha.h"
