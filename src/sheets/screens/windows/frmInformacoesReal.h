#pragma once

#include "sheets/screens/windows/qtJanelaOpcoesFicha.h"

namespace zovi {

// Sheet 56A: information under real profit, one value column and the answers to items 16, 17
// and 18.
class frmInformacoesReal : public JanelaOpcoesFicha {
    Q_OBJECT
public:
    explicit frmInformacoesReal(QWidget *pai = nullptr);

    QButtonGroup *optEscrituracao;
    QButtonGroup *optAlteracao;
    QButtonGroup *OptOpcao;

protected:
    void PrimeiraPintura() override;
    void Ativada() override;
    void OpcaoClicada(QButtonGroup *grupo, int indice) override;
    void EnterNaOpcao(QButtonGroup *grupo) override;
    void GradeFocada() override;

private:
    void MostraRespostas();
    QString &Resposta(QButtonGroup *grupo);
};

} // namespace zovi
