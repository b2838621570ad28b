#pragma once

#include "store/consulta.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QVariantList>

#include <cstdint>
#include <functional>
#include <memory>
#include <utility>

namespace zovi {

// One row of a sheet's table, its values in the table's column order.
struct RegistroTabela {
    std::shared_ptr<const QList<ColunaEsquema>> colunas;
    QVariantList valores;

    QVariant Valor(int posicao) const { return valores.value(posicao); }
    // The value at a position where it stands; Null outside the row.
    const QVariant &Em(qsizetype posicao) const {
        static const QVariant nulo;
        return posicao >= 0 && posicao < valores.size() ? valores[posicao] : nulo;
    }
    // By name, without regard to case; invalid when the table has no such column.
    QVariant Valor(const QString &nome) const;
    // The column's position by name, without regard to case; -1 when the table has none.
    qsizetype Posicao(const QString &nome) const;
    // The same for a name the program spells out, looked up without making a text of it.
    QVariant Valor(QLatin1StringView nome) const;
    qsizetype Posicao(QLatin1StringView nome) const;
};

} // namespace zovi

// A row is two handles: lists of rows grow by moving their bytes.
Q_DECLARE_TYPEINFO(zovi::RegistroTabela, Q_RELOCATABLE_TYPE);

namespace zovi {

// Two column names alike without regard to case, as SQL takes them; names of plain letters are
// compared letter by letter, any other as Qt folds it.
bool MesmoNomeColuna(QStringView a, QStringView b);
bool MesmoNomeColuna(QStringView a, QLatin1StringView b);

// The rows of a table "WHERE condicao" (with its bound values) in the given order; table and
// column names come from the program's own lists. With lidas, only the columns of those names
// (without regard to case) are read; the others stay invalid.
QList<RegistroTabela> LeRegistros(const QString &tabela, const QString &condicao,
                                  const QVariantList &valores, const QString &ordem = {},
                                  const QStringList &lidas = {});

// Where a sheet's rows are read from.
struct OrigemLinhas {
    QString tabela;
    QString ordem;         // the ORDER BY list; rows alike in it come in the order of the key
    bool porFicha = false; // the table holds several sheets, told apart by In_Ficha
    QString colunaPai;     // a child sheet: the column of its parent row's sequence...
    QString tabelaPai;     // ...and the parent's table; both empty for the declaration's rows
};

// The rows read from one origin, told apart by sheet (in a table of several) and parent row.
class LinhasDaOrigem {
public:
    // The sheet's rows (under the parent row of that sequence, for a child sheet).
    QList<RegistroTabela> DaFicha(const QString &ficha, qint64 sequenciaPai = 0) const;

private:
    friend class LinhasDeclaracao;
    using Grupo = std::pair<QString, qint64>; // the sheet (in a table of several) and parent
    bool porFicha = false;
    QHash<Grupo, QList<RegistroTabela>> grupos;
};

// The rows of the declaration being written. Each table is read once for every sheet it holds
// and every parent row they hang from, in one query sorted by SQLite: the parent row, the
// sheet's own order (its names, No_ texts, as the file writes them), then the table's key (its
// rowid when it has none). The key's index of a table is built in that order (key_order in
// data/schema), so SQLite reads the rows in it without sorting them up to the first name: an
// order changed here is changed there too.
class LinhasDeclaracao {
public:
    explicit LinhasDeclaracao(qint64 declaracao) : declaracao(declaracao) {}

    // The sheet's rows (under the parent row of that sequence, for a child sheet).
    QList<RegistroTabela> DaFicha(const QString &ficha, const OrigemLinhas &origem,
                                  qint64 sequenciaPai = 0);
    // Every row of the origin, for taking the rows of many parent rows. The rows hold what the
    // file's records take: the columns up to the last one the layouts of the table's sheets
    // take, the key and the In_ columns; any other stays invalid.
    LinhasDaOrigem DaOrigem(const OrigemLinhas &origem);

private:
    qint64 declaracao;
    QHash<QString, LinhasDaOrigem> lidas; // by table, parent and order
};

// The column's position by name, without regard to case; -1 when there is none.
qsizetype PosicaoNaTabela(const QList<ColunaEsquema> &colunas, const QString &nome);
qsizetype PosicaoNaTabela(const QList<ColunaEsquema> &colunas, QLatin1StringView nome);

} // namespace zovi
