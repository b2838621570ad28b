#pragma once

#include "sheets/records/windows/qtJanelaSocios.h"

namespace zovi {

// Sheet 49, "Ficha 49 - Identificação de Sócios ou Titular".
class frmIdentificacaoSocios : public JanelaSocios {
    Q_OBJECT

public:
    explicit frmIdentificacaoSocios(QWidget *parent = nullptr);

    QLineEdit *TDBNVa_Percentual_Total = nullptr;
    QLineEdit *TDBNVa_Percentual_Votante = nullptr;
    QLineEdit *TDBMNu_CPF_Representante = nullptr;

protected:
    void AoIniciarEdicao() override;
    bool eventFilter(QObject *objeto, QEvent *evento) override;

private:
    // The field checks made when the representative's CPF or a share is left.
    bool CriticaRepresentante();
    bool CriticaPercentual(QLineEdit *campo);

    QString representanteMantido, totalMantido, votanteMantido;
};

} // namespace zovi
