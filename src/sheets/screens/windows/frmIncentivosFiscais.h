#pragma once

#include "sheets/screens/windows/qtJanelaDuasColunas.h"

namespace zovi {

// Sheet 36: per period a percentage and a net incentive value, kept together when scrolling;
// the fixed cells in blue.
class frmIncentivosFiscais : public JanelaDuasColunas {
    Q_OBJECT
public:
    explicit frmIncentivosFiscais(QWidget *pai = nullptr);

    void TamanhoGrid();

protected:
    void PrimeiraPintura() override;
    void ColunaEsquerdaMudou() override;

private:
    void LegendaTrimestre();
};

// The text colour of a cell of sheet 36: blue for the fixed lines of each value column.
bool CorCelulaFicha36(int linha, int coluna, QColor &cor);

} // namespace zovi
