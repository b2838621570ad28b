#pragma once

#include <QAbstractTableModel>
#include <QList>
#include <QString>

#include <functional>

namespace zovi {

class ControleDados;

// The grid of a list edited one record at a time: the named columns of the list's rows, each
// cell shown as the given text; amounts aligned right. It follows the list as it is read again.
class ModeloGradeLista : public QAbstractTableModel {
    Q_OBJECT
public:
    struct Coluna {
        QString coluna;
        QString titulo;
    };
    using Texto = std::function<QString(int coluna, const QVariant &valor)>;

    ModeloGradeLista(ControleDados *lista, QList<Coluna> colunas, Texto texto, QObject *pai);

    // A cell as FormataColunaGrid shows it for the grid id; amounts it leaves alone in the
    // number format with two decimals.
    static QString TextoFormatado(const QString &id, int coluna, const QVariant &valor,
                                  const QObject *janela = nullptr);

    int rowCount(const QModelIndex &pai = {}) const override;
    int columnCount(const QModelIndex &pai = {}) const override;
    QVariant headerData(int secao, Qt::Orientation orientacao, int papel) const override;
    QVariant data(const QModelIndex &indice, int papel) const override;

private:
    ControleDados *fonte;
    QList<Coluna> colunas;
    Texto texto;
};

} // namespace zovi
