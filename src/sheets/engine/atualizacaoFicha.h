#pragma once

#include "sheets/engine/gradeFicha.h"

#include <functional>

namespace zovi {

// Rebuilds the open sheet's grid after off-screen builds replaced the working set (printing,
// verification): the sheet is built again from its rows on the window's grid, without the
// opening cascade, its line rules run again for the column in view, and the cursor goes back to
// the sheet's first input line. Only for the grid sheets (04 to 27, 30, 31, 36, 38, 44 to 48,
// 56 to 58), with a window open (grade) and no blocking notice in its place. A fault shows
// "Restaura Grid: " and its description, and the grid keeps what was built.
void Atualiza_Ficha_Corrente(GradeFicha *grade);

// The loader of the sheet-19 plan lines into the open window's grid, installed by the
// special-regime window.
void DefineCarregaLinhasPlano(std::function<void()> carrega);

} // namespace zovi
