#pragma once

#include <QString>
#include <QVariantMap>

namespace zovi::teste {

// Inserts one row with the given columns (names from the test itself) and returns its rowid,
// which is the counter of tables that have one.
qint64 InsereLinha(const QString &tabela, const QVariantMap &valores);

// Empties a table of the test database.
void EsvaziaTabela(const QString &tabela);

} // namespace zovi::teste
