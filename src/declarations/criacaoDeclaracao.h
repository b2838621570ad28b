#pragma once

#include <QtGlobal>

namespace zovi {

// Answer of the question that allows a copy of the stored declaration's data.
constexpr int RespostaCopia = 6;

// Adds the DECLARACAO row of RegNova with the marker OpAndamento and the quarter and month flags
// of the period calculator. With a stored declaration and the answer RespostaCopia the row also
// takes that declaration's other columns, by name, but for its markers and its import mark.
// Leaves the new key in RegNova.In_Declaracao.
void CriaNovaDeclaracao(qint64 In_Declaracao_Gravada, int OpAndamento, int RespYesNo);

// Makes the row RegNova.In_Declaracao the current declaration, adds its empty representative
// row and rebuilds the sheet index; with CriaTabela also its groups and blank period rows.
void CarregaFields(bool CriaTabela);

// Copies the stored declaration's representative and responsible person onto the new row.
void Copia_Representante_Responsavel(qint64 DeclaracaoExistente);

} // namespace zovi
