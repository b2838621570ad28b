#pragma once

#include <QString>

namespace zovi {

// Kinds of input field for the typed-character filter.
namespace TipoCampo {
inline const QString Numerico = "1";
inline const QString Texto = "2";
inline const QString Codigo = "3";
inline const QString Email = "4";
} // namespace TipoCampo

// Key codes and shift states of the key-down filters.
namespace Tecla {
constexpr int Nenhuma = 0;
constexpr int Interrompe = 3; // Ctrl+Break
constexpr int Retrocesso = 8;
constexpr int Insert = 45;
constexpr int V = 86;
constexpr int F1 = 112;
constexpr int F2 = 113;
constexpr int F4 = 115;
constexpr int F12 = 123;
constexpr int Shift = 1;
constexpr int Ctrl = 2;
constexpr int Alt = 4;
} // namespace Tecla

// Filters a typed character code by the field's kind: a refused code becomes 0; in numeric
// fields "." becomes "," (with separators allowed).
void FiltraTeclaPorTipo(int &codigo, const QString &tipo, bool separadores, bool menos);

// The Insert key becomes 0.
void FiltraTeclaInsert(int &codigo);

// The key code, or 0 for the keys the sheet windows swallow: Ctrl+Break, Shift+Insert, Ctrl+V
// and F2 to F12 (Alt+F4 passes).
int FiltraTeclasEspeciais(int codigo, int shift);

} // namespace zovi
