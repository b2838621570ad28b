#pragma once

#include "sheets/screens/windows/qtJanelaDuasColunas.h"

namespace zovi {

// The grid window of the monthly sheets with two value columns per month (20, 21, 24, 25).
class frmGenericoDuasColunasMensal : public JanelaDuasColunas {
    Q_OBJECT
public:
    explicit frmGenericoDuasColunasMensal(QWidget *pai = nullptr);

protected:
    void PrimeiraPintura() override;
    void ColunaEsquerdaMudou() override;

private:
    void LegendaMes();
};

} // namespace zovi
