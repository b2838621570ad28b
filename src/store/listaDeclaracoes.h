#pragma once

#include "store/controleDados.h"

#include <QAbstractTableModel>
#include <QPointer>
#include <QSqlRecord>
#include <QVariant>

#include <array>

namespace zovi {

// The shown text of a declaration-list cell: column 0 the CNPJ pattern, 2 the type's name, 3 the
// year of the situation code, 4 the event's name, 5 the date pattern (empty when the date is
// zero); other columns as they are.
QString FormataCelulaLista(int coluna, const QVariant &valor);

// What a control under the declaration lists selects from DECLARACAO: the key and the shown
// columns, no more, so that a list of thousands costs one light query.
QString ColunasListaDeclaracoes();

// The six columns of the declaration lists of the open, delete, write, print, backup and
// restore dialogs, over a control bound to DECLARACAO rows (at least ColunasListaDeclaracoes).
class ModeloListaDeclaracoes : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Coluna { CNPJ, NomeEmpresarial, Tipo, Ano, Situacao, Data, QtdColunas };

    explicit ModeloListaDeclaracoes(ControleDados *fonte, QObject *pai = nullptr);

    ControleDados *Fonte() const { return fonte; }
    // The whole DECLARACAO row shown at the line, read by its key.
    QSqlRecord Registro(int linha) const;

    int rowCount(const QModelIndex &pai = {}) const override;
    int columnCount(const QModelIndex &pai = {}) const override;
    QVariant data(const QModelIndex &indice, int papel = Qt::DisplayRole) const override;
    QVariant headerData(int secao, Qt::Orientation orientacao,
                        int papel = Qt::DisplayRole) const override;

private:
    // Where each shown column is in the control's rows; found again when the control is reset.
    void LocalizaColunas();

    QPointer<ControleDados> fonte;
    std::array<int, QtdColunas> posicoes{};
};

} // namespace zovi
