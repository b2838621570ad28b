#pragma once

#include <QSqlQueryModel>
#include <QSqlRecord>
#include <QVariantList>

#include <optional>

namespace zovi {

// The data source of a bound list or grid: a record source (SQL with its bound values) over
// the program's database, run again by Atualiza.
class ControleDados : public QSqlQueryModel {
    Q_OBJECT
public:
    explicit ControleDados(QObject *pai = nullptr) : QSqlQueryModel(pai) {}

    void DefineFonte(const QString &sql, const QVariantList &valores = {});
    const QString &Fonte() const { return fonte; }
    const QVariantList &ValoresFonte() const { return valores; }
    // Runs the record source and reads every row. Throws ErroZovi when it fails.
    void Atualiza();

    // The first row whose column holds the value (compared as text), if any.
    std::optional<QSqlRecord> BuscaPrimeiro(const QString &coluna, const QString &valor) const;

private:
    QString fonte;
    QVariantList valores;
};

} // namespace zovi
