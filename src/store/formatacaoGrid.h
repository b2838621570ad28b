#pragma once

#include <QString>
#include <QVariant>

class QObject;

namespace zovi {

// The shown text of a cell of a formatted record-list grid ("RE01", "SO01", "SO02", "SO03",
// "DS01", "BE01", "IPI01", "IPI02", "LE01", "TCE01", "TCI01"). Code columns show the name
// found in one of the window's data controls (children of the window named as the grid
// expects); without the window, the control or a matching row the cell shows its value.
QString FormataColunaGrid(const QString &id, int coluna, const QVariant &valor,
                          const QObject *janela = nullptr);

} // namespace zovi
