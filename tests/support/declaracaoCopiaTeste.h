#pragma once

#include <QString>
#include <QStringList>
#include <QVariantMap>

namespace zovi::teste {

// The declaration of MontaDeclaracaoArquivo with an accented name, a third excise-tax
// establishment with rows in every child table, and one row in every per-declaration table
// that it left empty (negative amounts, accented texts). Returns its key.
qint64 MontaDeclaracaoCopia();

// Inserts a row with a value in every column that is not a counter (texts accented and cut to
// their size, amounts negative), the given values taking precedence; returns its rowid.
qint64 InsereLinhaCompleta(const QString &tabela, const QVariantMap &valores);

// Every row of a declaration in the 74 tables, without keys and markers: one text per row,
// a child row after its parent's text, so that rows compare across keys. As in a backup line,
// a Null text counts as empty and a Null number as 0.
QStringList ConteudoDeclaracao(qint64 In_Declaracao);

// The number of rows of each of the 74 tables.
QList<int> ContagemTabelas();

} // namespace zovi::teste
