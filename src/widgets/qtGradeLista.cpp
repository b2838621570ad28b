/*
 * Presents chosen columns of a data control as a read-only table. Nothing is copied: row counts
 * and cell values are read from the control when a view asks, and the control's resets and
 * insertions are passed on as this model's own. Each value goes through the text function given at
 * construction.
 */
#include "widgets/qtGradeLista.h"

#include "store/controleDados.h"
#include "store/formatacaoGrid.h"
#include "store/moeda.h"

#include <QSqlRecord>

namespace zovi {

namespace {
bool EhMoeda(const QVariant &valor) {
    return valor.metaType() == QMetaType::fromType<Moeda>();
}
} // namespace

ModeloGradeLista::ModeloGradeLista(ControleDados *lista, QList<Coluna> colunasGrade,
                                   Texto textoCelula, QObject *pai)
    : QAbstractTableModel(pai), fonte(lista), colunas(std::move(colunasGrade)),
      texto(std::move(textoCelula)) {
    // Each begin and end follows the matching signal of the source, so views are told before and
    // after the rows really change, as Qt's models require.
    connect(fonte, &QAbstractItemModel::modelAboutToBeReset, this, [this] { beginResetModel(); });
    connect(fonte, &QAbstractItemModel::modelReset, this, [this] { endResetModel(); });
    // The rows that the list reads after its first batch.
    connect(fonte, &QAbstractItemModel::rowsAboutToBeInserted, this,
            [this](const QModelIndex &, int primeira, int ultima) {
                beginInsertRows({}, primeira, ultima);
            });
    connect(fonte, &QAbstractItemModel::rowsInserted, this, [this] { endInsertRows(); });
}

QString ModeloGradeLista::TextoFormatado(const QString &id, int coluna, const QVariant &valor,
                                         const QObject *janela) {
    const QString formatado = FormataColunaGrid(id, coluna, valor, janela);
    // An amount that the grid's formatting leaves empty falls back to its own text.
    if (formatado.isEmpty() && EhMoeda(valor))
        return valor.value<Moeda>().Formata(2);
    return formatado;
}

int ModeloGradeLista::rowCount(const QModelIndex &pai) const {
    // A table's cells have no children, so a valid parent has no rows.
    return pai.isValid() ? 0 : fonte->rowCount();
}

int ModeloGradeLista::columnCount(const QModelIndex &pai) const {
    return pai.isValid() ? 0 : int(colunas.size());
}

QVariant ModeloGradeLista::headerData(int secao, Qt::Orientation orientacao, int papel) const {
    if (orientacao == Qt::Horizontal && papel == Qt::DisplayRole && secao < colunas.size())
        return colunas[secao].titulo;
    return QAbstractTableModel::headerData(secao, orientacao, papel);
}

QVariant ModeloGradeLista::data(const QModelIndex &indice, int papel) const {
    if (!indice.isValid() || (papel != Qt::DisplayRole && papel != Qt::TextAlignmentRole))
        return {};
    // The column is found by name, so its place in the record does not matter. A name the record
    // lacks gives an empty value, which still goes through the text function.
    const int coluna = fonte->record().indexOf(colunas[indice.column()].coluna);
    const QVariant valor = coluna < 0 ? QVariant() : fonte->index(indice.row(), coluna).data();
    // Alignment follows the type of the value in the cell, not the column: only amounts are set to
    // the right.
    if (papel == Qt::TextAlignmentRole)
        return EhMoeda(valor) ? QVariant(Qt::AlignRight | Qt::AlignVCenter) : QVariant();
    return texto(indice.column(), valor);
}

} // namespace zovi
