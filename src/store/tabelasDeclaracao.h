#pragma once

#include <QString>
#include <QStringList>

#include <array>

namespace zovi {

// The per-declaration tables in backup order: positions 1 to 74 (a table's position is its
// number in the backup file); entry 0 is unused.
constexpr int PrimeiraTabelaDeclaracao = 1;
constexpr int UltimaTabelaDeclaracao = 74;
// DECLARACAO, and REPRESENTANTE_RESPONSAVEL: every declaration has one row of it from its
// creation (sheet 03 edits that row; the writer needs it).
constexpr int TabelaDeclaracao = 1;
constexpr int TabelaRepresentanteResponsavel = 2;

// Re-dimensions the caller's list to positions 0..74 and fills 1..74, discarding what it held.
void ListaTabelasDeclaracao(QStringList &aTabelas);

// Sheet number (4 to 58) to the table that holds the sheet's rows; variants use the entry of
// their number. Filled once at start.
constexpr int PrimeiraFichaTabela = 4;
constexpr int UltimaFichaTabela = 58;
inline std::array<QString, UltimaFichaTabela + 1> aTabelasFichas;

void CarregaTabelasFichas();

} // namespace zovi
