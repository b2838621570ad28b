#pragma once

#include "store/consultaCampo.h"

#include <QHash>
#include <QSqlRecord>
#include <QString>
#include <QVariant>

#include <functional>

namespace zovi {

// One row of a table that a window's inputs edit in place: read once, changed column by column
// and written back with one UPDATE of bound values, then read again. The validation step runs
// before every write and may refuse it (after putting stored values back where it wants).
class RegistroVinculado {
public:
    RegistroVinculado(const QString &tabela, const CondicaoCampos &chave);

    // Reads the row; ErroZovi 3021 when the table has none for the key.
    void Carrega();
    const QString &Tabela() const { return tabela; }
    // The row as stored (as last read).
    const QSqlRecord &Gravado() const { return gravado; }
    QVariant ValorGravado(const QString &coluna) const;
    QString TextoGravado(const QString &coluna) const;

    // The value the next write stores: the edit when there is one, else the stored value.
    QVariant Valor(const QString &coluna) const;
    void DefineValor(const QString &coluna, const QVariant &valor);
    // Drops the pending edit of one column or of all of them.
    void Restaura(const QString &coluna);
    void DescartaEdicoes();
    // Columns whose edit differs from the stored value.
    QStringList ColunasAlteradas() const;

    // Runs before every write; false leaves the row unwritten and the edits in place.
    std::function<bool()> validacao;

    // The validation step, then the changed columns written and the row read back. False when
    // the validation refused. A failing statement throws ErroZovi, the edits kept.
    bool Grava();

private:
    static bool MesmoValor(const QVariant &a, const QVariant &b);

    QString tabela;
    CondicaoCampos chave;
    QSqlRecord gravado;
    QHash<QString, QVariant> edicoes;
};

} // namespace zovi
