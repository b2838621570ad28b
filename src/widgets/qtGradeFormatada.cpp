/*
 * Changes only the text drawn in a cell, taken from FormataColunaGrid by grid, column and value;
 * the model's data stays as it is.
 */
#include "widgets/qtGradeFormatada.h"

#include "store/formatacaoGrid.h"

namespace zovi {

DelegadoGradeFormatada::DelegadoGradeFormatada(const QString &idGrade, const QObject *janelaGrade,
                                               QObject *pai)
    : QStyledItemDelegate(pai), id(idGrade), janela(janelaGrade) {}

void DelegadoGradeFormatada::initStyleOption(QStyleOptionViewItem *opcao,
                                             const QModelIndex &indice) const {
    // Goes first because it fills the option from the model, text included, and would overwrite
    // the formatted text.
    QStyledItemDelegate::initStyleOption(opcao, indice);
    opcao->text = FormataColunaGrid(id, indice.column(), indice.data(Qt::DisplayRole), janela);
    // The style draws text only with this flag, which the base class leaves unset when the model
    // gives no value.
    if (!opcao->text.isEmpty())
        opcao->features |= QStyleOptionViewItem::HasDisplay;
}

} // namespace zovi
