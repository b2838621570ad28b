#pragma once

#include <QStyledItemDelegate>

namespace zovi {

// Draws the cells of a formatted record-list grid with the text FormataColunaGrid gives them;
// the code lists it reads are the data controls of the window.
class DelegadoGradeFormatada : public QStyledItemDelegate {
    Q_OBJECT
public:
    DelegadoGradeFormatada(const QString &id, const QObject *janela, QObject *pai = nullptr);

protected:
    void initStyleOption(QStyleOptionViewItem *opcao, const QModelIndex &indice) const override;

private:
    QString id;
    const QObject *janela;
};

} // namespace zovi
