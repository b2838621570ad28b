#pragma once

#include "sheets/screens/windows/qtJanelaGradeFicha.h"

namespace zovi {

// What the two windows with two value columns per period share: the title band over the
// fixed split, their sizing and the alignment that keeps a period's pair of columns together
// after a horizontal scroll.
class JanelaDuasColunas : public JanelaGradeFicha {
    Q_OBJECT
public:
    JanelaDuasColunas(const QString &nome, int colunas, QWidget *pai = nullptr);

    // Sizes the grid; faixaTitulo: the title band is shown over the fixed split.
    void TamanhoGrid_DuasCol(bool faixaTitulo);

protected:
    // After a scroll the grid announced: the leftmost column becomes value column 1 of a period.
    void AlinhaPares();
};

} // namespace zovi
