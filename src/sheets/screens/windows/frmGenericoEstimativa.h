#pragma once

#include "sheets/screens/windows/qtJanelaGradeFicha.h"

class QButtonGroup;
class QRadioButton;

namespace zovi {

// The monthly estimate sheets 11 and 16: a one-column grid per month and, over its header, the
// choice of the month's basis (gross revenue or balance sheet).
class frmGenericoEstimativa : public JanelaGradeFicha {
    Q_OBJECT
public:
    explicit frmGenericoEstimativa(QWidget *pai = nullptr);

    QRadioButton *Optbaserecbruta[2];
    QLabel *lblForma;

    // Sizes the grid by the sheet's lines.
    void TamanhoGrid_Estimativa();

protected:
    void PrimeiraPintura() override;
    void ColunaEsquerdaMudou() override;
    bool eventFilter(QObject *objeto, QEvent *evento) override;

private:
    void Optbaserecbruta_Click(int indice);
    // The month of the current cell, whose basis the options show and set.
    int MesCorrente() const;
    // The options show the basis of the current cell's month.
    void MostraBaseDoMes();
    void LegendaMes();
    void FocaGrade();
    bool FocaOpcao(int indice);

    QButtonGroup *grupo;
    bool ignoraClique = false;
    bool mudandoColuna = false;
};

} // namespace zovi
