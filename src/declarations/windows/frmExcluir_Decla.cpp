/*
 * Lets the user pick several declarations in a grid and passes their keys to a confirmation dialog
 * that deletes them. Each change of the grid's selection is copied by row key into selecao, and
 * the buttons follow from whether it holds any key. When the code itself changes the selection,
 * aplicandoSelecao is raised so that the copying stays out of the way.
 */
#include "declarations/windows/frmExcluir_Decla.h"

#include "declarations/windows/frmConfirmaExclusao.h"
#include "store/erros.h"
#include "store/listaDeclaracoes.h"
#include "widgets/qtVinculoCampos.h"

#include <QItemSelectionModel>
#include <QPushButton>
#include <QSet>
#include <QTableView>

namespace zovi {

frmExcluir_Decla::frmExcluir_Decla(QWidget *parent)
    : DialogoListaDeclaracoes(parent, "frmExcluir_Decla", "Excluir Declaração",
                              "Selecionar as declarações a serem excluídas:", "dataExcluir",
                              "grdExcluir", AjudaExcluirDeclaracao, 4800,
                              {"&Ok", "&Todas", "&Cancelar", "&Ajuda"}) {
    grade->setSelectionMode(QAbstractItemView::MultiSelection);
    Botao("&Todas")->setObjectName("cmdTodas");
    connect(Botao("&Todas"), &QPushButton::clicked, this, [this] { cmdTodas_Click(); });
    connect(grade->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &frmExcluir_Decla::SelecaoMudou);
    // NoUpdate gives the grid a current cell without selecting its row, so the dialog opens with
    // nothing marked and Ok disabled.
    PrimeiraLinhaCorrente();
    AtualizaBotoes();
}

void frmExcluir_Decla::SelecaoMudou(const QItemSelection &selecionadas,
                                    const QItemSelection &desmarcadas) {
    if (aplicandoSelecao)
        return;
    // The selection reports one index per cell, so a row of several columns comes up several
    // times; the set lets each row reach selecao once.
    QSet<int> linhas;
    for (const QModelIndex &indice : desmarcadas.indexes())
        if (!linhas.contains(indice.row())) {
            linhas.insert(indice.row());
            selecao.Deseleciona(ChaveDaLinha(indice.row()));
        }
    linhas.clear();
    for (const QModelIndex &indice : selecionadas.indexes())
        if (!linhas.contains(indice.row())) {
            linhas.insert(indice.row());
            selecao.Seleciona(ChaveDaLinha(indice.row()));
        }
    AtualizaBotoes();
}

void frmExcluir_Decla::AtualizaBotoes() {
    const bool algumaSelecionada = !selecao.Chaves().isEmpty();
    cmdOk->setEnabled(algumaSelecionada);
    cmdOk->setDefault(algumaSelecionada);
    cmdCancelar->setDefault(!algumaSelecionada);
}

void frmExcluir_Decla::PrimeiraLinhaCorrente() {
    if (modelo->rowCount() > 0)
        grade->selectionModel()->setCurrentIndex(modelo->index(0, 0),
                                                 QItemSelectionModel::NoUpdate);
}

void frmExcluir_Decla::cmdTodas_Click() {
    QList<qint64> listadas;
    for (int linha = 0; linha < modelo->rowCount(); ++linha)
        listadas.append(ChaveDaLinha(linha));
    const QModelIndex atual = grade->currentIndex();
    aplicandoSelecao = true;
    // The answer decides what the grid shows: true marks every row, false clears them all. selecao
    // has already changed, so SelecaoMudou must not apply the rows again.
    if (selecao.Todas(listadas)) {
        grade->selectAll();
        grade->selectionModel()->setCurrentIndex(atual, QItemSelectionModel::NoUpdate);
    } else {
        grade->clearSelection();
        PrimeiraLinhaCorrente();
    }
    aplicandoSelecao = false;
    AtualizaBotoes();
    grade->setFocus();
}

void frmExcluir_Decla::cmdOk_Click() {
    // A failure ends the step with its error; declarations already deleted stay deleted.
    try {
        QtdSelecionadas = qint16(selecao.Chaves().size());
        frmConfirmaExclusao confirmacao(selecao.Chaves(), this);
        confirmacao.exec();
        aplicandoSelecao = true;
        grade->clearSelection();
        selecao.Limpa();
        AtualizaLista();
        aplicandoSelecao = false;
    } catch (const ErroZovi &erro) {
        // The error may come while the flag is raised; left so, later clicks in the grid would no
        // longer reach selecao.
        aplicandoSelecao = false;
        VinculoCampos::RelataErro(erro);
    }
    // With nothing left to delete, the dialog closes as accepted.
    if (modelo->rowCount() == 0) {
        done(Accepted);
        return;
    }
    PrimeiraLinhaCorrente();
    grade->setFocus();
    AtualizaBotoes();
}

void frmExcluir_Decla::cmdCancelar_Click() {
    done(Rejected);
}

} // namespace zovi
