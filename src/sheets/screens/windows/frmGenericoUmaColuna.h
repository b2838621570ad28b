#pragma once

#include "sheets/screens/windows/qtJanelaGradeFicha.h"

namespace zovi {

// The grid window of the sheets with one value column per period.
class frmGenericoUmaColuna : public JanelaGradeFicha {
    Q_OBJECT
public:
    explicit frmGenericoUmaColuna(QWidget *pai = nullptr);

    // Sizes the grid by the sheet's lines.
    void TamanhoGrid_UmaCol();

protected:
    void PrimeiraPintura() override;
    void ColunaEsquerdaMudou() override;
};

} // namespace zovi
