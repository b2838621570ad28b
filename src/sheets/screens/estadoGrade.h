#pragma once

namespace zovi {

// Key codes and shift bits as the grid workers receive them.
namespace TeclaGrade {
constexpr int Nenhuma = 0;
constexpr int Retrocesso = 8;
constexpr int Tab = 9;
constexpr int Enter = 13;
constexpr int Esc = 27;
constexpr int PageUp = 33;
constexpr int PageDown = 34;
constexpr int End = 35;
constexpr int Home = 36;
constexpr int Esquerda = 37;
constexpr int Acima = 38;
constexpr int Direita = 39;
constexpr int Abaixo = 40;
constexpr int Insert = 45;
constexpr int MenuContexto = 93;
constexpr int MenosNumerico = 109;
constexpr int F1 = 112;
constexpr int F2 = 113;
constexpr int F4 = 115;
constexpr int F12 = 123;
constexpr int Shift = 1;
constexpr int Ctrl = 2;
constexpr int Alt = 4;
} // namespace TeclaGrade

// Navigation state of the open value grid: the last key handled, the upper row bound of
// ArrayGrid, the last input row of the current value column (all set by Grid_KeyDown) and the
// leftmost value column saved by the column moves and the windows' horizontal scroll.
inline int UltimaTeclaGrid = 0;
inline int LimiteSuperiorGrid = 0;
inline int UltimaLinhaDigitavel = -1;
inline int ColunaEsquerdaGrid = 0;

// Set when the edit check refuses a value on row 20 of sheet 56B; cleared at its next check
// there.
inline bool RejeicaoFicha56B = false;

} // namespace zovi
