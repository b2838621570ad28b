/*
 * Lets the user pick a listed declaration and makes it the current one. The base dialog receives
 * the texts and supplies the grid, model and buttons; Ok and a double click on a row both end in
 * cmdOk_Click. AbrirConfirmado reports the outcome.
 */
#include "declarations/windows/frmAbrir_Decla.h"

#include "shell/estadoComandos.h"
#include "shell/execucaoProtegida.h"
#include "store/declaracaoCorrente.h"
#include "store/listaDeclaracoes.h"

#include <QHeaderView>
#include <QPushButton>
#include <QTableView>

namespace zovi {

frmAbrir_Decla::frmAbrir_Decla(QWidget *parent)
    : DialogoListaDeclaracoes(parent, "frmAbrir_Decla", "Abrir Declaração",
                              "Selecionar a declaração a ser aberta:", "dataAbrir", "grdAbrir",
                              AjudaAbrirDeclaracao, 6210, {"&Ok", "&Cancelar", "&Ajuda"}) {
    grade->setSelectionMode(QAbstractItemView::SingleSelection);
    cmdOk->setDefault(true);
    if (modelo->rowCount() > 0)
        grade->setCurrentIndex(modelo->index(0, 0));
    connect(grade->horizontalHeader(), &QHeaderView::sectionPressed, this,
            [this] { cliqueCabecalho = true; });
    // A press on a cell clears the flag a heading press set, so the last press decides whether a
    // double click opens.
    connect(grade, &QTableView::pressed, this, [this] { cliqueCabecalho = false; });
    connect(grade, &QTableView::doubleClicked, this, [this] {
        // The double click bypasses the button, so its enabled state is tested here.
        if (!cliqueCabecalho && cmdOk->isEnabled()) {
            cmdOk->setFocus();
            cmdOk_Click();
        }
    });
}

void frmAbrir_Decla::cmdOk_Click() {
    const int linha = grade->currentIndex().row();
    // An invalid index has row -1: nothing is selected.
    if (linha < 0)
        return;
    // A declaration that could not be read whole is not left current.
    ExecutaProtegido(
        [&] {
            CarregaDeclaracaoCorrente(modelo->Registro(linha));
            AbrirConfirmado = true;
            accept();
        },
        [] { LimpaDeclaracaoCorrente(); });
}

void frmAbrir_Decla::cmdCancelar_Click() {
    AbrirConfirmado = false;
    done(Rejected);
}

} // namespace zovi
