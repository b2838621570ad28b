#pragma once

#include <QDialog>

class QComboBox;
class QPushButton;

namespace zovi {

// The choice of the unit that holds a written declaration, for the receipt (ModoRecibo
// "Recibo") or the transmission ("Tolvex"); the program's drive opens the list of written
// declarations. With no unit to offer, Ok stays disabled.
class frmImprimirRecibo : public QDialog {
    Q_OBJECT

public:
    explicit frmImprimirRecibo(QWidget *parent = nullptr);

    QComboBox *cboUnidade = nullptr;
    QPushButton *cmdOk = nullptr;
    QPushButton *cmdCancelar = nullptr;
    QPushButton *cmdAjuda = nullptr;
    QString UnidadeRecibo;

    void CarregaUnidades();
    void cmdOk_Click();

private:
    int contextoAjuda = 0;
};

} // namespace zovi
