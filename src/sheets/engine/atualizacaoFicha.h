#pragma once

#include "sheets/engine/gradeFicha.h"

#include <functional>

namespace zovi {

// Rebuilds the open sheet's grid after off-screen builds (printing, verification): the sheet is
// built again from its rows into the value the window's grid shows, without the
// opening cascade, its line rules run again for the column in view, and the cursor goes back to
// the sheet's first input line. Only for the grid sheets (04 to 27, 30, 31, 36, 38, 44 to 48,
// 56 to 58), with a window open (grade) that shows a value and no blocking notice in its place. A
// fault shows "Restaura Grid: " and its description, and the grid keeps what was built.
void Atualiza_Ficha_Corrente(GradeFicha *grade);

// Whether the sheet's first input line is placed by displayed rows (Posiciona_Linha_Foco): 10,
// 20 to 27 but 26 and 27 of a few codes.
bool PosicaoPorLinhasExibidas(const QString &ficha);

// The cursor on the sheet's first input line after its build, with the month in view: on the
// sheets of PosicaoPorLinhasExibidas by displayed rows (the focus line is brought into view a
// page or two down, and the displayed row that the window's height gives is made current), on
// sheet 25 with its column; on the others row Nu_Pri_Lin_Foco_col1.
void Posiciona_Linha_Foco(const FichaEmMontagem &montagem, GradeFicha &grade, const QString &ficha,
                          int mes);

// The loader of the sheet-19 plan lines into the open window's sheet, installed by the
// special-regime window.
void DefineCarregaLinhasPlano(std::function<void(FichaEmMontagem &)> carrega);

} // namespace zovi
