#pragma once

#include "sheets/screens/windows/qtJanelaOpcoesFicha.h"

namespace zovi {

// Sheet 38A: the summary of entries and exits, and whether the entity falls under articles 35
// or 36 of the normative instruction.
class frmResumoEntradaSaida : public JanelaOpcoesFicha {
    Q_OBJECT
public:
    explicit frmResumoEntradaSaida(QWidget *pai = nullptr);

    QButtonGroup *optSimNao;

protected:
    void PrimeiraPintura() override;
    void Ativada() override;
    void OpcaoClicada(QButtonGroup *grupo, int indice) override;
    void EnterNaOpcao(QButtonGroup *grupo) override;
    void GradeFocada() override;
    bool eventFilter(QObject *objeto, QEvent *evento) override;
};

} // namespace zovi
