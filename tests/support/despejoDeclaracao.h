#pragma once

#include <QSet>
#include <QStringList>

namespace zovi::teste {

// The canonical dump of a declaration: one line per row of every per-declaration table,
// "TABLE{parent line}col=value|col=value...", a child row carrying its parent's line so it
// lands under it; the lines sorted, so a list compares as a set. Keys, counters, links, N,
// In_Importacao and the DECLARACAO markers are left out, and the "TABLE.column" names given;
// amounts as Moeda text, texts trimmed (Null as empty), any other Null as "~".
QStringList DespejoDeclaracao(qint64 declaracao, const QSet<QString> &semColunas = {});

// The rows of a query, each its values joined by "|".
QStringList LinhasConsulta(const QString &sql);

// The lines of one dump missing in the other ("- ") and extra in it ("+ ").
QStringList DiferencasDespejo(const QStringList &antes, const QStringList &depois);

} // namespace zovi::teste
