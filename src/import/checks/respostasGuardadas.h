#pragma once

#include "fileformat/registrosFichas.h"

#include <QList>
#include <QString>
#include <QVariant>

namespace zovi {

// A column that a question compares with a value by equality (a text or an integer column: two
// texts, or two integers, are equal only when they are the same).
struct ValorComparado {
    const char *coluna;
    QVariant valor;
};

// Whether the store has a row for the question (sql selecting 1 from tabela, its bound values);
// the table's name is checked against the database (NomeTabela) whenever the store is asked.
// While an import reads its records, the store's notice of every write drops the answers kept
// about the table written, and of a change to the connection (a record's step undone) every one;
// the rows the import adds under EscritaAnotada it tells instead (AnotaLinhaImportada). So a
// "yes" is kept until the table is written otherwise or a record's step is undone (an added row
// takes none away), and a "no" stays "no" until, besides, a row added to the table may hold every
// compared value. Outside an import each question goes to the store.
bool ExisteLinhaGuardada(const QString &tabela, const QString &sql, const QVariantList &valores,
                         const QList<ValorComparado> &comparados);

// The same with only a "yes" kept: a question whose "no" an added row could turn.
bool ExisteLinhaGuardada(const QString &tabela, const QString &sql, const QVariantList &valores);

// Whether the group's rows (those of tabela whose condition columns hold the condition values,
// as sqlGrupo selects the compared column of them by those values) have one whose column equals
// the text procurado; sqlPergunta asks the store the same with the text bound last. While an
// import reads its records the group's texts are read once and grow with the rows it adds (kept
// as ExisteLinhaGuardada keeps a "no"); a value that is not a text always asks the store.
bool ExisteValorGuardado(const QString &tabela, const QString &sqlGrupo,
                         const QList<ValorComparado> &condicoes, const QString &sqlPergunta,
                         const ValorComparado &procurado);

// A row the import has added to the table, with the values it was written with.
void AnotaLinhaImportada(const QString &tabela, const RegistroTabela &linha);

// While it lives, the store's notice of a write to the table (named in upper case, as the notice
// names it) keeps the table's answers: the write adds a row that AnotaLinhaImportada then tells,
// or changes no column a question reads.
class EscritaAnotada {
public:
    explicit EscritaAnotada(const QString &tabela);
    ~EscritaAnotada();
    EscritaAnotada(const EscritaAnotada &) = delete;
    EscritaAnotada &operator=(const EscritaAnotada &) = delete;
};

// The import's record phase: the answers are kept while it lives (one run's scope), and forgotten
// at both ends.
class LeituraComRespostasGuardadas {
public:
    LeituraComRespostasGuardadas();
    ~LeituraComRespostasGuardadas();
    LeituraComRespostasGuardadas(const LeituraComRespostasGuardadas &) = delete;
    LeituraComRespostasGuardadas &operator=(const LeituraComRespostasGuardadas &) = delete;
};

} // namespace zovi
