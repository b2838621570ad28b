#pragma once

#include "sheets/screens/windows/qtJanelaGradeFicha.h"

namespace zovi {

// Sheet 44: the result of the company abroad chosen in sheet 43, named above the grid; its net
// profit for the period goes back to the company's record.
class frmLE_Resultado : public JanelaGradeFicha {
    Q_OBJECT
public:
    explicit frmLE_Resultado(QWidget *pai = nullptr);

    QLabel *lblEmpresa[3];

    void TamanhoGrid_UmaCol();

protected:
    void PrimeiraPintura() override;
    void Grava() override;
};

} // namespace zovi
