#pragma once

#include "store/moeda.h"

#include <QList>
#include <QSqlRecord>
#include <QString>
#include <QVariant>

#include <memory>

namespace zovi {

struct FichaEmMontagem;

// The stored cells of other sheets that transports and coded rules read, as CelulaOutraFicha
// gives them, for a period of the sheet being built. A sheet's rows of the declaration are read
// together, in one query; while a reading scope is open they are read once and kept, and every
// write of a table by Grava_Ficha forgets that table's rows.

// One stored cell of another sheet given by its parts: field "Linha_" + line (two digits at
// least) of the first row of the sheet's table for the declaration, the sheet, the value column
// and the period (only the key fields the table has); 0 when there is no row or the field is
// empty. A row without the field throws ErroZovi 3265.
Moeda CelulaOutraFicha(const FichaEmMontagem &montagem, const QString &ficha, int linha,
                       int colunaValor, int periodo);

// One line of another sheet in one value column, its cells by period as CelulaOutraFicha gives
// them: the sheet's table and the declaration's rows are found once, when it is made, and it
// keeps those rows (a write of the table afterwards is not seen by it).
class LinhaOutraFicha {
public:
    LinhaOutraFicha(const QString &ficha, int linha, int colunaValor);
    Moeda Celula(const FichaEmMontagem &montagem, int periodo) const;

private:
    struct Lida;
    std::shared_ptr<const Lida> lida;
    int linha;
    int colunaValor;
    int campo; // the line's cell among a row's, -1 when the table lacks its field
};

// The rows of a query of stored sheets, read at once through the statement that the store keeps
// prepared, and walked as a query's: next() moves to the following row, value() reads a field
// of the current one by name.
class RegistrosLidos {
public:
    RegistrosLidos(const QString &sql, const QVariantList &valores);
    bool next() { return ++atual < registros.size(); }
    QVariant value(const QString &nome) const { return registros.at(atual).value(nome); }

private:
    QList<QSqlRecord> registros;
    qsizetype atual = -1;
};

} // namespace zovi
