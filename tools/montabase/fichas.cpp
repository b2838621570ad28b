/*
 * Holds the fixed table of sheet codes, with the folder, period kind and column count of each, and
 * reads back the sheet rows the build has loaded. ProcuraFicha finds an entry by code and
 * PeriodosFicha turns its period letters into a number of periods; neither touches the database.
 * LeDicFichas does: it needs DIC_FICHAS already filled on ctx.db, and pairs each row with its
 * place in the text sources so that a message can point there.
 */
#include "montabase/fichas.h"

#include <QSqlQuery>

namespace zovi::montagem {

// Folder numbers start at 1, so folder n is at index n - 1: sheet 19 has folder 4, which is index
// 3, RET.
const QStringList NomesPastas = {"Cadastro",           "IRPJ", "CSLL",       "RET",
                                 "PIS/Pasep - Cofins", "IPI",  "Informações"};

// In these entries an empty period goes with 0 columns, and the widest have 3, the size of the
// arrays in LinhaFicha; a wider sheet would need MaxColunasValor raised.
const QList<FichaConhecida> FichasConhecidas = {
    {"01", 1, "", 0, false},    {"02", 1, "", 0, false},    {"03", 1, "", 0, false},
    {"04A", 2, "TA", 2, true},  {"04AR", 2, "TA", 2, true}, {"04B", 2, "TA", 1, true},
    {"04C", 2, "TA", 1, true},  {"05A", 2, "TA", 2, true},  {"05AR", 2, "TA", 2, true},
    {"05B", 2, "TA", 2, true},  {"05C", 2, "TA", 2, true},  {"06A", 2, "TA", 1, true},
    {"06AR", 2, "TA", 2, true}, {"06B", 2, "TA", 1, true},  {"06C", 2, "TA", 1, true},
    {"07", 2, "TA", 1, true},   {"07R", 2, "TA", 1, true},  {"08", 2, "TA", 1, true},
    {"09A", 2, "TA", 1, true},  {"09AR", 2, "TA", 2, true}, {"09B", 2, "TA", 1, true},
    {"09C", 2, "TA", 1, true},  {"10", 2, "TA", 1, true},   {"11", 2, "M", 1, true},
    {"12A", 2, "TA", 1, true},  {"12B", 2, "TA", 1, true},  {"13", 2, "TA", 1, true},
    {"14A", 2, "T", 1, true},   {"14B", 2, "T", 1, true},   {"15", 2, "T", 1, true},
    {"16", 3, "M", 1, true},    {"17", 3, "TA", 1, true},   {"17R", 3, "TA", 2, true},
    {"18A", 3, "T", 1, true},   {"18B", 3, "TA", 1, true},  {"19", 4, "T", 1, false},
    {"20", 5, "M", 2, true},    {"21", 5, "M", 2, true},    {"22A", 5, "M", 1, true},
    {"22B", 5, "M", 1, true},   {"22C", 5, "M", 1, true},   {"23A", 5, "M", 1, true},
    {"23B", 5, "M", 1, true},   {"23C", 5, "M", 1, true},   {"23D", 5, "M", 1, true},
    {"23E", 5, "M", 1, true},   {"23F", 5, "M", 1, true},   {"23G", 5, "M", 1, true},
    {"23H", 5, "M", 1, true},   {"23I", 5, "M", 1, true},   {"23J", 5, "M", 1, true},
    {"24", 5, "M", 2, true},    {"25", 5, "M", 2, true},    {"26A", 5, "M", 1, true},
    {"26B", 5, "M", 1, true},   {"26C", 5, "M", 1, true},   {"27A", 5, "M", 1, true},
    {"27B", 5, "M", 1, true},   {"27C", 5, "M", 1, true},   {"27D", 5, "M", 1, true},
    {"27E", 5, "M", 1, true},   {"27F", 5, "M", 1, true},   {"27G", 5, "M", 1, true},
    {"27H", 5, "M", 1, true},   {"27I", 5, "M", 1, true},   {"27J", 5, "M", 1, true},
    {"28", 6, "", 0, false},    {"29", 6, "", 0, false},    {"30", 6, "A", 3, false},
    {"31", 6, "A", 3, false},   {"32", 6, "", 0, false},    {"33", 6, "", 0, false},
    {"34", 6, "", 0, false},    {"35", 6, "", 0, false},    {"36", 7, "TA", 2, true},
    {"37", 7, "", 0, false},    {"38A", 7, "A", 1, true},   {"38B", 7, "A", 1, true},
    {"39", 7, "", 0, false},    {"40", 7, "", 0, false},    {"41", 7, "", 0, false},
    {"42", 7, "", 0, false},    {"43", 7, "", 0, false},    {"44", 7, "A", 1, false},
    {"45A", 7, "A", 2, true},   {"45B", 7, "A", 2, true},   {"45C", 7, "A", 2, true},
    {"45D", 7, "A", 2, true},   {"46A", 7, "A", 2, true},   {"46B", 7, "A", 2, true},
    {"46C", 7, "A", 2, true},   {"46D", 7, "A", 2, true},   {"47", 7, "A", 1, true},
    {"48", 7, "A", 1, true},    {"49", 7, "", 0, false},    {"50A", 7, "", 0, false},
    {"50B", 7, "", 0, false},   {"51", 7, "", 0, false},    {"52", 7, "", 0, false},
    {"53", 7, "", 0, false},    {"54", 7, "", 0, false},    {"55", 7, "", 0, false},
    {"56A", 7, "A", 1, true},   {"56B", 7, "A", 2, true},   {"57", 7, "M", 1, true},
    {"58", 7, "A", 1, true},
};

// The whole code must match, case included: 04A is found, while 04 and 04a give nullptr. The
// pointer leads into the constant list, so callers may keep it.
const FichaConhecida *ProcuraFicha(const QString &codigo) {
    for (const auto &f : FichasConhecidas)
        if (codigo == QLatin1String(f.codigo))
            return &f;
    return nullptr;
}

int PeriodosFicha(const FichaConhecida &ficha) {
    const QString periodo = QString::fromLatin1(ficha.periodo);
    if (periodo == "M")
        return 12;
    if (periodo == "A")
        return 1;
    // T, TA and an empty period all end here: 04A gives 4, and so does 01, which has no grid, so
    // look at colunas first where that matters.
    return 4;
}

QList<LinhaDicFichas> LeDicFichas(const ContextoMontagem &ctx) {
    QList<LinhaDicFichas> linhas;
    QSqlQuery q(ctx.db);
    // rowid is selected first so that value(0) is the key for Origem whatever columns follow; it
    // also stays in the record as the extra field rowid_.
    q.exec("SELECT rowid AS rowid_, * FROM DIC_FICHAS ORDER BY rowid");
    while (q.next())
        linhas.append({q.record(), ctx.Origem("DIC_FICHAS", q.value(0).toLongLong())});
    return linhas;
}

} // namespace zovi::montagem
