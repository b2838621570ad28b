#pragma once

#include <QString>

#include <array>

namespace zovi {

// The sheets of the current declaration in tree order, one row per sheet from row 0, the rows
// after the last sheet empty; rebuilt with the tree of sheets.
constexpr int LinhasIndiceFichas = 102;
constexpr int ColunasIndiceFichas = 7;
namespace IndiceFicha {
constexpr int MaxColunas = 0;    // Nu_Max_Colunas, as text
constexpr int Ficha = 1;         // the sheet code
constexpr int Pasta = 2;         // the folder index, as text
constexpr int Tabela = 3;        // No_Tabela
constexpr int Periodicidade = 4; // In_Mensal_Trimestral_Anual
constexpr int Descricao = 5;     // No_Descricao
constexpr int NomePasta = 6;     // No_Pasta
} // namespace IndiceFicha

inline std::array<std::array<QString, ColunasIndiceFichas>, LinhasIndiceFichas> IndiceFichas;

} // namespace zovi
