#pragma once

#include "sheets/screens/windows/qtJanelaGradeFicha.h"

namespace zovi {

// The grid window of the excise-tax sheets 30 and 31 of the current establishment: three value
// columns per period.
class frmIPIGenericoTresColunas : public JanelaGradeFicha {
    Q_OBJECT
public:
    explicit frmIPIGenericoTresColunas(QWidget *pai = nullptr);

protected:
    void PrimeiraPintura() override;
    void ColunaEsquerdaMudou() override;

private:
    int colunaLembrada = 0;
};

} // namespace zovi
