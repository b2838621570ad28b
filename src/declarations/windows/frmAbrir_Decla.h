#pragma once

#include "declarations/windows/qtDialogoListaDeclaracoes.h"

namespace zovi {

constexpr int AjudaAbrirDeclaracao = 6001;

// "Abrir Declaração": the listed declarations; Ok makes the chosen one the current declaration
// and sets AbrirConfirmado.
class frmAbrir_Decla : public DialogoListaDeclaracoes {
    Q_OBJECT

public:
    explicit frmAbrir_Decla(QWidget *parent = nullptr);

protected:
    void cmdOk_Click() override;
    void cmdCancelar_Click() override;

private:
    // A click on a column heading: a double click that follows opens nothing.
    bool cliqueCabecalho = false;
};

} // namespace zovi
