#include "widgets/qtListaDeclaracoes.h"

#include <QAbstractItemView>
#include <QHeaderView>
#include <QTableView>

#include <cmath>

namespace zovi {

namespace {
constexpr double TwipsPorPixel = 15.0;
constexpr int ColunaNomeEmpresarial = 1;
constexpr double LargurasTwips[] = {1635.024, 2654.929, 1049.953, 1365.165, 2234.835, 900.2835};
} // namespace

void LarguraColunasListaDeclaracoes(QTableView *grade) {
    int coluna = 0;
    for (double largura : LargurasTwips)
        grade->setColumnWidth(coluna++, int(std::lround(largura / TwipsPorPixel)));
    // Every column shows its heading and its values whole (a CNPJ, "Ano-calendário"); the
    // name takes the width left.
    QHeaderView *cabecalho = grade->horizontalHeader();
    cabecalho->setSectionResizeMode(QHeaderView::ResizeToContents);
    cabecalho->setSectionResizeMode(ColunaNomeEmpresarial, QHeaderView::Stretch);
}

void MostraItemListaTooltip(QAbstractItemView *lista, const QPoint &posicao) {
    const QModelIndex indice = lista->indexAt(posicao);
    lista->setToolTip(indice.isValid() ? indice.data(Qt::DisplayRole).toString() : QString());
}

} // namespace zovi
