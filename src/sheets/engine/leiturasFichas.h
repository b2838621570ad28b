#pragma once

#include "store/instrucaoSqlite.h"
#include "store/moeda.h"

#include <QList>
#include <QSqlRecord>
#include <QString>
#include <QVariant>

#include <memory>
#include <vector>

namespace zovi {

struct FichaEmMontagem;

// The stored cells of other sheets that transports and coded rules read, as CelulaOutraFicha
// gives them, for a period of the sheet being built. A sheet's rows of the declaration are read
// together, in one query, or taken from those its last load or save left (a walk reads back
// none of the sheets it built); they are kept until a write of their table forgets them.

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

// Which rows of a sheet's table a load or a save holds: those of the declaration, and of the
// sheet where the table keeps several, under no other key.
struct SelecaoDosRegistros {
    bool porDeclaracao = false;
    bool porFicha = false;
};

// The rows a load has just read, or a save written, of the sheet's table (its name as the
// dictionary gives it), one after another, each as wide as the table and in its order: all the
// rows the selection holds. Readings of the sheet's lines take them in place of reading them
// back, the first time one is asked; they are dropped, as rows read, by the next write of the
// table. Rows the table would not give back as they are (a value its field's type changes, two
// of one key) are read.
void GuardaRegistrosDaFicha(const QString &ficha, const QString &tabela,
                            const SelecaoDosRegistros &selecao,
                            std::shared_ptr<const std::vector<ValorSqlite>> valores,
                            std::size_t largura);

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
