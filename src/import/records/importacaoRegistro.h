#pragma once

#include "fileformat/registrosFichas.h"

#include <QString>

namespace zovi {

struct LeituraEmCurso;

// True for a file format code that the import knows how to read (the database builder refuses
// layouts with any other).
bool FormatoComLeitura(int formato);

// A row of the table for a reader to fill: its columns, every value Null.
RegistroTabela NovaLinhaImportada(const QString &tabela);

// Maps an accepted record into the target row by the layout of its sheet (the reading's
// RsDicLayout): each field is checked by its format code and its domain, converted and written
// into its column. Every faulty field records an error row and leaves RegistroValido False; the
// walk goes on.
// colunaValor (1 to 3) chooses the format code of the field's value column.
void Importa_Registro(LeituraEmCurso &leitura, const QString &ficha, const QString &registro,
                      RegistroTabela &destino, int colunaValor);

} // namespace zovi
