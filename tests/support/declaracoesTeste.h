#pragma once

#include <QString>
#include <QStringList>

namespace zovi::teste {

// Adds a DECLARACAO row with the given markers and returns its key.
qint32 InsereDeclaracao(int operacao = 0, qint32 excluida = 0,
                        const QString &cnpj = "11222333000181");

// A table's rows as text, one "value|value|..." line per row, sorted; only the given columns
// when there are any. Null is written "NULL".
QStringList DespejaTabela(const QString &tabela, const QStringList &colunas = {});

// Creates a table in the test database when the shipped schema lacks it.
void GaranteTabela(const QString &nome, const QString &definicao);

} // namespace zovi::teste
