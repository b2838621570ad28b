#pragma once

#include "sheets/screens/windows/qtJanelaOpcoesFicha.h"

namespace zovi {

// Sheet 56B: information under presumed or arbitrated profit, two value columns (previous year,
// this declaration) and the kind of bookkeeping.
class frmInformacoesPresuArbit : public JanelaOpcoesFicha {
    Q_OBJECT
public:
    explicit frmInformacoesPresuArbit(QWidget *pai = nullptr);

    QWidget *PicEscrituracao;
    QButtonGroup *OptLivroContabil;

protected:
    void PrimeiraPintura() override;
    void Ativada() override;
    void OpcaoClicada(QButtonGroup *grupo, int indice) override;
    void EnterNaOpcao(QButtonGroup *grupo) override;
    void GradeFocada() override;

private:
    // The stored bookkeeping shown by the options (Lucro Presumido and the others).
    void MostraEscrituracao();
};

} // namespace zovi
