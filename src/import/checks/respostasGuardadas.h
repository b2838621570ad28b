#pragma once

#include "fileformat/registrosFichas.h"

#include <QList>
#include <QString>
#include <QVariant>

namespace zovi {

// A column that a question compares with a value by equality (a text column: a row's text
// value and a bound text are equal only when they are the same text).
struct ValorComparado {
    const char *coluna;
    QVariant valor;
};

// Whether the store has a row for the question (sql selecting 1 from tabela, its bound values).
// While an import reads its records it is the store's only writer; it tells of every row it adds
// to the table (AnotaLinhaImportada) and of every other write that may change a compared column
// (EsqueceRespostasGuardadas). So a "no" is kept, and stays "no" until a row added to the table
// may hold every compared value, the table is written otherwise, or a record's step is undone.
// Outside an import each question goes to the store.
bool ExisteLinhaGuardada(const QString &tabela, const QString &sql, const QVariantList &valores,
                         const QList<ValorComparado> &comparados);

// A row the import has added to the table, with the values it was written with.
void AnotaLinhaImportada(const QString &tabela, const RegistroTabela &linha);

// Forgets the kept answers about the table (written otherwise), or every one (a record's step
// undone).
void EsqueceRespostasGuardadas(const QString &tabela = {});

// The import's record phase: the answers are kept while it lives, and forgotten at both ends.
class LeituraComRespostasGuardadas {
public:
    LeituraComRespostasGuardadas();
    ~LeituraComRespostasGuardadas();
    LeituraComRespostasGuardadas(const LeituraComRespostasGuardadas &) = delete;
    LeituraComRespostasGuardadas &operator=(const LeituraComRespostasGuardadas &) = delete;
};

} // namespace zovi
