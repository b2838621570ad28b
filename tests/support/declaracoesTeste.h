#pragma once

#include <QString>
#include <QStringList>

namespace zovi::teste {

// Adds a DECLARACAO row with the given markers and returns its key.
qint64 InsereDeclaracao(int operacao = 0, qint64 excluida = 0,
                        const QString &cnpj = "11222333000181");

// The same with the blank representative row that every declaration the program makes has, for
// what copies a declaration whole.
qint64 InsereDeclaracaoComRepresentante(const QString &cnpj = "11222333000181");

// Makes the next declaration key the one after ultima, as in a database whose keys have gone
// that far: a row with that key is added and deleted (keys are never reused).
void ProximaChaveDeclaracaoApos(qint64 ultima);

// A table's rows as text, one "value|value|..." line per row, sorted; only the given columns
// when there are any. Null is written "NULL".
QStringList DespejaTabela(const QString &tabela, const QStringList &colunas = {});

// The tables that still hold rows of the declaration: every per-declaration table keyed by
// In_Declaracao (dependent records go with their parents) and the work tables.
QStringList TabelasComLinhasDaDeclaracao(qint64 chave);

// One row of the declaration in each work table (pending issues, fiscal flags, import keys).
void InsereLinhasDeTrabalho(qint64 chave);

// Creates a table in the test database when the shipped schema lacks it.
void GaranteTabela(const QString &nome, const QString &definicao);

} // namespace zovi::teste
