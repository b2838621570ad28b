#pragma once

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

} // namespace zovi
