#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QList>

namespace zovi {

struct TabelaCopia;

// The table number (1 to 74) of a line of that table's width in the tables (TabelasCopia); 0
// for any other line.
int TabelaDaLinhaCopia(QByteArrayView linha, const QList<TabelaCopia> &tabelas);

// True when the lines of a backup whose chain is whole (ConfereCadeiaCopia) hold a declaration
// as the writer makes it and the windows accept it: each line a table's, of its width, every
// field readable; DECLARACAO first and once, a child after a parent, the representative row
// there; no control character in a text; the DECLARACAO row with a valid CNPJ, year and status
// "0" or "1", real dates and its codes in their tables; no two rows of a table under one key (the
// restore would stop at the second). Walks the lines in place, before anything is written; reads
// the schema and the code tables only.
bool ConfereConteudoCopia(const QByteArray &conteudo);

} // namespace zovi
