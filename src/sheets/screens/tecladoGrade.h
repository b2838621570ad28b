#pragma once

#include <QString>

namespace zovi {

class GradeValores;

// Decides what a navigation or function key does in a value grid: most become moves over input
// cells. Sets the key code to 0 when it handled or swallowed the key. Shift bits: 1 Shift,
// 2 Ctrl, 4 Alt.
void Grid_KeyDown(int &tecla, int shift, GradeValores &grade);

// Decides whether a typed character may enter the current cell, by the line's mask, value kind,
// length and decimal places: the same code, another one ("." becomes ","), or 0. Some
// characters rewrite the editor themselves ("," first gives "0,"; "-" asks about the sign).
int Grid_KeyPress(int caractere, GradeValores &grade);

// Decides whether a pasted text may enter the current cell of a number, date or CNPJ line: the
// cell's text that typing it would give (over the value, or at the editor's caret) must be made
// only of what the line takes, within its integer and decimal places. A paste that does not fit
// is refused whole with the range message naming the line, and the cell keeps its value; the
// typing of an accepted one goes through Grid_KeyPress. Text lines and cells that take no input
// are left to the typing.
bool Grid_Paste(const QString &texto, GradeValores &grade);

// Whether a cell of a line with this capture type takes typing.
bool CaptacaoDigitada(int captacao);

} // namespace zovi
