#pragma once

#include <QSqlQueryModel>
#include <QSqlRecord>
#include <QVariantList>

#include <optional>

namespace zovi {

// The data source of a bound list or grid: a record source (SQL with its bound values) over
// the program's database, run again by Atualiza. When the source reads one table, its money
// columns are shown (display role) as Moeda values; record() keeps the stored values.
class ControleDados : public QSqlQueryModel {
    Q_OBJECT
public:
    explicit ControleDados(QObject *pai = nullptr) : QSqlQueryModel(pai) {}

    void DefineFonte(const QString &sql, const QVariantList &valores = {},
                     const QString &tabela = {});
    const QString &Fonte() const { return fonte; }
    const QString &Tabela() const { return tabela; }
    const QVariantList &ValoresFonte() const { return valores; }
    // Runs the record source and reads every row. Throws ErroZovi when it fails.
    void Atualiza();

    // The first row whose column holds the value (compared as text): its number (-1 when
    // none) or its record.
    int ProcuraLinha(const QString &coluna, const QString &valor) const;
    std::optional<QSqlRecord> BuscaPrimeiro(const QString &coluna, const QString &valor) const;

    QVariant data(const QModelIndex &indice, int papel = Qt::DisplayRole) const override;

private:
    QString fonte;
    QVariantList valores;
    QString tabela;
    QList<int> colunasMoeda;
};

} // namespace zovi
