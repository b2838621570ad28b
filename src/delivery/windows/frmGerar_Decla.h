#pragma once

#include "declarations/windows/qtDialogoListaDeclaracoes.h"

namespace zovi {

class SelecaoOrdenada;

constexpr int AjudaGravarDeclaracao = 6006;

// "Gravar Declaração para Entrega à OVN": the listed declarations, of which the user chooses
// those to write; Ok hands them, in the order chosen, to the gate frmConfirmaGerar. From the
// toolbar (GravarPelaBarra) the open declaration goes straight to the gate.
class frmGerar_Decla : public DialogoListaDeclaracoes {
    Q_OBJECT

public:
    explicit frmGerar_Decla(QWidget *parent = nullptr);

protected:
    void cmdOk_Click() override;
    void cmdCancelar_Click() override;
    void showEvent(QShowEvent *evento) override;

private:
    void Form_Activate();
    void AtualizaBotoes();
    void cmdTodas_Click();
    void MostraPortao(const QList<qint64> &declaracoes);

    SelecaoOrdenada *selecao;
    bool ativado = false;
};

} // namespace zovi
