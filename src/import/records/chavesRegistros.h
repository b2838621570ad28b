#pragma once

#include <QString>

namespace zovi {

struct LeituraEmCurso;

// Checks the key fields of a record (type, letter, period or sequence, column, the declaring
// entity's identity, the establishment): one import error row per fault; -1 when any was
// recorded, 0 otherwise. May set CNPJDivergente.
int CriticaChaveTXT(LeituraEmCurso &leitura, const QString &registro);

// Looks the duplicate key up in Chaves_TXT: 0 new, 1 the same key, 2 an R28 of the same
// sequence, 3 an R28 of an establishment already stored. ChaveRegistro takes the trimmed key
// when new, an empty text otherwise.
int VerificaDuplicataTXT(LeituraEmCurso &leitura, const QString &chave);

// The duplicate key of a record by its sheet (after SequenciaPai has followed the parents).
QString ChaveDuplicataTXT(const LeituraEmCurso &leitura, const QString &registro);

// The duplicate test of the record reader: SequenciaPai, the key, the lookup and its error
// row; a duplicate sets RegistroValido False.
void RegistraDuplicata(LeituraEmCurso &leitura, const QString &registro);

// Keeps the accepted record's key (ChaveRegistro) for the current declaration.
void GravaChaveTXT(const LeituraEmCurso &leitura);

// Empties Chaves_TXT for a new import; the lookups keep the keys written from then on.
void ExcluiChavesTXT();

// While an import reads its records, GravaChaveTXT holds the keys back and writes them several
// to a statement (one statement per key costs more than the key): before a lookup of the table
// and at EscreveChavesTXT, when the records' steps, which would copy the table's pages for
// their undo, are over. The held keys are dropped at the end.
class GravacaoChavesAdiada {
public:
    GravacaoChavesAdiada();
    ~GravacaoChavesAdiada();
    GravacaoChavesAdiada(const GravacaoChavesAdiada &) = delete;
    GravacaoChavesAdiada &operator=(const GravacaoChavesAdiada &) = delete;
};

// Writes the keys held back, all or none, in the order they came.
void EscreveChavesTXT();

// Where the held keys stand: how many were kept and how many of them written. A record's step
// that is undone takes its own rows with it, and those it wrote for the steps before it: the held
// keys are then put back as they stood when the step began.
struct ChavesPorEscrever {
    qsizetype guardadas = 0, escritas = 0;
};
ChavesPorEscrever ChavesRetidas();
void RestauraChavesRetidas(const ChavesPorEscrever &chaves);

} // namespace zovi
