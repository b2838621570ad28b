#pragma once

#include "montabase/montabase.h"

namespace zovi::montagem {

// A row of a reference list under data/reference: its tab-separated fields and where it is.
struct LinhaReferencia {
    QStringList campos;
    QString origem; // file:line
};

// Reads data/reference/<nome>; "#" lines and empty lines are skipped; a missing file is a fault.
QList<LinhaReferencia> LeReferencia(const ContextoMontagem &ctx, const QString &nome);

// Item lists as written in the reference files: "5,13,21", "11-15,18", "*" (any).
bool ItemNaLista(const QString &lista, int item);

// The coded rules that the sheet engine holds (regras_codificadas.txt).
class RegrasCodificadas {
public:
    explicit RegrasCodificadas(const ContextoMontagem &ctx);
    // Whether the rule of that kind ("formula" or "transporte"), code and item applies to the
    // value column.
    bool Existe(const QString &tipo, const QString &codigo, int item, int coluna) const;
    // The sheets that the coded transport reads for the item and value column: each group is
    // read, and of a group's sheets the one the declaration has.
    QList<QStringList> FichasLidas(const QString &codigo, int item, int coluna) const;

private:
    QList<LinhaReferencia> regras;
};

} // namespace zovi::montagem
