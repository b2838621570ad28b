#pragma once

#include "sheets/screens/windows/qtJanelaDuasColunas.h"

namespace zovi {

// The grid window of the sheets with two value columns per period (by quarter or annual).
class frmGenericoDuasColunas : public JanelaDuasColunas {
    Q_OBJECT
public:
    explicit frmGenericoDuasColunas(QWidget *pai = nullptr);

protected:
    void PrimeiraPintura() override;
    void ColunaEsquerdaMudou() override;

private:
    // The rules of sheets 04A and 17R for the quarter in view, shown in the column.
    void RegrasDaFicha(int trimestre, int coluna);
    // The value split's caption names the quarter in view.
    void LegendaTrimestre();
    bool Trimestral() const;
};

} // namespace zovi
