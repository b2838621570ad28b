#pragma once

#include "declarations/exclusaoDeclaracoes.h"
#include "declarations/windows/qtDialogoListaDeclaracoes.h"

class QItemSelection;

namespace zovi {

constexpr int AjudaExcluirDeclaracao = 6004;

// "Excluir Declaração": the listed declarations, several of which can be selected; Ok asks
// about each in the order selected and deletes those confirmed. The list stays open while
// declarations remain.
class frmExcluir_Decla : public DialogoListaDeclaracoes {
    Q_OBJECT

public:
    explicit frmExcluir_Decla(QWidget *parent = nullptr);

    const SelecaoDeclaracoes &Selecao() const { return selecao; }

protected:
    void cmdOk_Click() override;
    void cmdCancelar_Click() override;

private:
    void SelecaoMudou(const QItemSelection &selecionadas, const QItemSelection &desmarcadas);
    void cmdTodas_Click();
    void AtualizaBotoes();
    void PrimeiraLinhaCorrente();

    SelecaoDeclaracoes selecao;
    bool aplicandoSelecao = false;
};

} // namespace zovi
