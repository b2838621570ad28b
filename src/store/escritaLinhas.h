#pragma once

#include "store/consulta.h"
#include "store/instrucaoSqlite.h"

#include <QList>
#include <QString>
#include <QVariantList>

#include <span>

namespace zovi {

// The statements of a save's writes to a table's rows, made once per table from its name and
// columns as the schema gives them (NomeTabela, ColunasTabela) and the filter (" WHERE ...", over
// bound values) that selects a save's rows.
struct TextosEscrita {
    TextosEscrita() = default;
    TextosEscrita(const QString &tabela, const QList<ColunaEsquema> &colunas,
                  const QString &filtro);

    QString exclusao;      // the DELETE of the selected rows
    QString insercao;      // one row, every column but a counter
    QString atualizacao;   // "UPDATE tabela SET ", before the columns that change
    QString exclusaoLinha; // one row by its rowid
};

// A row of a save: one value per column of the table; over a kept row, its rowid and the columns
// whose values differ from the kept ones (none: the row is left as it is).
struct LinhaEscrita {
    std::span<const ValorSqlite> valores;
    qint64 rowid = 0; // 0: a new row
    std::span<const int> mudadas;
};

// A save's writes to a table's rows, in one call under the caller's transaction: with a selection,
// its rows deleted first (no kept row stands); then each row rewritten in its changed columns over
// its rowid (added whole again when no longer there) or added; then the kept rows past them
// deleted by rowid. Values are bound as they are held. The rowid of each row, in order.
QList<qint64> EscreveLinhas(const TextosEscrita &textos, const QList<ColunaEsquema> &colunas,
                            const QVariantList *selecao, std::span<const LinhaEscrita> linhas,
                            std::span<const qint64> sobrando);

} // namespace zovi
