#pragma once

#include "sheets/screens/configBound.h"

#include <QAbstractTableModel>
#include <QHash>

#include <functional>

namespace zovi {

// The rows of a list sheet's table on the program's one connection, as the grid shows them:
// the rows of the sheet in its order, then, while new rows are allowed, an empty new-row line.
// Edits go into a buffer for one row at a time; the row is written (one statement) when the
// window asks, after the hooks have had their say.
class ModeloBound : public QAbstractTableModel {
    Q_OBJECT

public:
    explicit ModeloBound(const ConfigBound &cfg, QObject *parent = nullptr);

    // The fields a row write stores, by field name; the hooks fill the keys and numbers.
    struct RegistroBound {
        bool nova = false;
        QHash<QString, QVariant> campos;
        QVariantList textos; // the edit texts by grid column
    };
    enum class AntesGravar { Grava, Cancela, Descarta };
    enum class Gravacao { SemAlteracao, Gravada, Recusada, Descartada };

    // Checks an edited cell; may change the text; false refuses it.
    std::function<bool(int linha, int coluna, QString &texto)> criticaCelula;
    // Before a row is written.
    std::function<AntesGravar(RegistroBound &registro)> antesGravar;
    // After a row is written.
    std::function<void()> depoisGravar;

    // Reads the sheet's rows again; drops a pending edit.
    void Recarrega();

    int rowCount(const QModelIndex &pai = {}) const override;
    int columnCount(const QModelIndex &pai = {}) const override;
    QVariant data(const QModelIndex &indice, int papel = Qt::DisplayRole) const override;
    bool setData(const QModelIndex &indice, const QVariant &valor,
                 int papel = Qt::EditRole) override;
    Qt::ItemFlags flags(const QModelIndex &indice) const override;
    QVariant headerData(int secao, Qt::Orientation o, int papel = Qt::DisplayRole) const override;

    int Registros() const { return int(linhas.size()); }
    bool PermiteNovas() const { return permiteNovas; }
    void DefinePermiteNovas(bool permite);
    // The row is the new-row line (or the row being added there).
    bool EhLinhaNova(int linha) const { return linha >= linhas.size(); }
    int LinhaEditada() const { return editada; }
    bool Alterada() const { return editada >= 0; }
    bool Adicionando() const { return editada >= 0 && editada >= linhas.size(); }

    // The edit text of a cell (the pending edit when there is one), and its stored value.
    QString Texto(int linha, int coluna) const;
    QVariant Armazenado(int linha, int coluna) const;
    // Puts a text into a cell without the cell check (defaults the program types).
    void DefineTexto(int linha, int coluna, const QString &texto);

    // Writes the pending edit (one INSERT or UPDATE). Throws ErroZovi when the database fails;
    // the edit then stays pending.
    Gravacao GravaLinha();
    // Drops the pending edit (a new row disappears).
    void CancelaEdicao();
    // Deletes a stored row (one DELETE).
    void Exclui(int linha);

    const ConfigBound &Config() const { return cfg; }

private:
    QVariant Tipado(int coluna, const QString &texto) const;
    QString TextoDe(int coluna, const QVariant &armazenado) const;

    const ConfigBound &cfg;
    QString contador; // the counter field that identifies a row
    int colunaContador = -1;
    QList<QVariantList> linhas; // stored values by grid column
    bool permiteNovas = true;
    int editada = -1;
    QList<QString> buffer; // edit texts of the edited row
};

} // namespace zovi
