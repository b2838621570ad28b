/*
 * Keeps the selected rows of a view in the order they were chosen and emits Mudou after each
 * update. Acompanha ties it to the view's present model and selection model, and Atualiza then
 * brings ordem into line whenever either reports a change.
 */
#include "delivery/windows/qtSelecaoOrdenada.h"

#include <QAbstractItemView>
#include <QItemSelectionModel>

namespace zovi {

SelecaoOrdenada::SelecaoOrdenada(QAbstractItemView *lista) : QObject(lista), lista(lista) {
    Acompanha();
}

void SelecaoOrdenada::Acompanha() {
    ordem.clear();
    if (!lista->selectionModel())
        return;
    // A view given a new model also gets a new selection model, hence the repeated call;
    // UniqueConnection keeps a repeat on the same one from updating twice.
    connect(lista->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &SelecaoOrdenada::Atualiza, Qt::UniqueConnection);
    connect(lista->model(), &QAbstractItemModel::modelReset, this, &SelecaoOrdenada::Atualiza,
            Qt::UniqueConnection);
    Atualiza();
}

void SelecaoOrdenada::Atualiza() {
    QList<int> selecionadas;
    for (const QModelIndex &i : lista->selectionModel()->selectedRows())
        selecionadas.append(i.row());
    // Rows still selected keep their places: ordem 3, 0 with rows 0, 2, 3 selected becomes 3, 0,
    // 2.
    ordem.removeIf([&](int linha) { return !selecionadas.contains(linha); });
    for (int linha : selecionadas)
        if (!ordem.contains(linha))
            ordem.append(linha);
    emit Mudou();
}

void SelecaoOrdenada::AlternaTodas() {
    const int linhas = lista->model() ? lista->model()->rowCount() : 0;
    if (linhas > 0 && ordem.size() == linhas)
        lista->clearSelection();
    else
        lista->selectAll();
}

} // namespace zovi
