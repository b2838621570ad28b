#pragma once

#include "sheets/records/windows/qtJanelaRegistros.h"
#include "store/controleDados.h"

class QComboBox;
class QGroupBox;
class QLineEdit;

namespace zovi {

class SaldosIPI;

// Sheet 29, "Ficha 29 - Apuração do Saldo do IPI": the balances of the establishment chosen on
// sheet 28, by month of its period and part of the month.
class frmApuracaoIPI : public JanelaRegistros {
    Q_OBJECT

public:
    explicit frmApuracaoIPI(QWidget *parent = nullptr);

    QComboBox *cmbMes = nullptr;
    QComboBox *cmbPeriodo = nullptr;
    QComboBox *cmbMovimento = nullptr;
    QLineEdit *TDBNVa_SaldoPAnterior = nullptr;
    QLineEdit *TDBNVa_Debito = nullptr;
    QLineEdit *TDBNVa_Credito = nullptr;
    QLineEdit *TDBVa_SaldoApurado = nullptr;
    QLineEdit *TDBVa_CredorDevedor = nullptr;
    QGroupBox *fraMesPeriodo = nullptr;
    QGroupBox *fraDebitoCredito = nullptr;

    ControleDados DaCB_PAMES, DaCB_PERIODO, DaGRD_PERIODO, DaCB_SIM_NAO, DaCB_CREDOR_DEVEDOR;

protected:
    QWidget *PrimeiroCampo() const override;
    void AoIniciarEdicao() override;
    void AoTerminarEdicao() override;
    void AoMudarLinha() override;
    bool eventFilter(QObject *objeto, QEvent *evento) override;

private:
    void VinculaMeses();
    void cmbMes_Change();
    void cmbMovimento_Change();
    bool IPI_CalculaSaldoApurado();

    SaldosIPI &saldos;
};

} // namespace zovi
