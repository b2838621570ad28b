#pragma once

#include <QAbstractTableModel>
#include <QSqlRecord>
#include <QStringList>

#include <array>
#include <vector>

namespace zovi {

// The cells of one pending issue in the list: "Identificação" (folder, then the sheet on a
// second line; the excise-tax folder followed by its establishment), "Definição" ("ERRO" or
// "AVISO") and "Descrição " (the sequence text, when there is one, above the message).
std::array<QString, 3> CelulasPendencia(const QSqlRecord &pendencia);

// The rows of SQLPendencias as the pending-issue list shows them, read when it loads.
class ModeloPendencias : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit ModeloPendencias(QObject *pai = nullptr);

    // Reads the rows of the last verification again. Throws ErroZovi when the query fails.
    void Atualiza();

    int rowCount(const QModelIndex &pai = {}) const override;
    int columnCount(const QModelIndex &pai = {}) const override;
    QVariant data(const QModelIndex &indice, int papel = Qt::DisplayRole) const override;
    QVariant headerData(int secao, Qt::Orientation orientacao,
                        int papel = Qt::DisplayRole) const override;

private:
    std::vector<std::array<QString, 3>> linhas;
};

} // namespace zovi
