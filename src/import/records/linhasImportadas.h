#pragma once

#include "fileformat/leiauteFichas.h"
#include "fileformat/registrosFichas.h"
#include "import/checks/criticasCruzadas.h"
#include "import/checks/regrasCruzadas.h"
#include "import/leituraEmCurso.h"
#include "import/records/chavesRegistros.h"
#include "import/records/importacaoRegistro.h"
#include "store/consultaCampo.h"

#include <QString>

namespace zovi {

// The readers' access to the rows they fill. Every value is bound; table and column names are
// checked against the database.

// The readers build each statement's text once, by table and shape, and keep it while the
// connection stands; the rows read at once are kept until the store tells of a write to their
// table that is not the readers' own update (GravaLinhaImportada), or of a change to the
// connection (a record's step undone among them).
// The rows of the table whose column (the first of the readers' key) holds the value, all blank
// grid rows just made with only their keys given: until the table is written, they are read by
// their keys alone. id: the rowid of the value's one row, when the caller has just added it with
// only that column given, bound as a whole number.
void AnotaLinhasEmBranco(const QString &tabela, const QString &coluna, qint64 valor,
                         std::optional<qint64> id = std::nullopt);
// The grid rows of the declaration's sheets, as CriaGruposDeclaracao has just made them.
void AnotaLinhasEmBranco(qint64 In_Declaracao);
// The table's columns, read once per import and shared by its rows.
std::shared_ptr<const QList<ColunaEsquema>> ColunasImportadas(const QString &tabela);
// The positions of those columns by the names the cross checks spell, kept with them.
std::shared_ptr<PosicoesNomeadas> PosicoesNomeadasDaTabela(const QString &tabela);

// The one row of the table that matches the whole key; no row (or more than one) is a run-time
// error of the import.
RegistroTabela AbreLinhaImportada(const QString &tabela, const CondicaoCampos &chave);
// Updates that row in place: the columns (but the counters) whose value differs from the one
// read, lida, which nothing else changes meanwhile.
void GravaLinhaImportada(const QString &tabela, const CondicaoCampos &chave,
                         const RegistroTabela &lida, const RegistroTabela &linha);
// Adds the row (its Null values and counters left out); the sequence the store gave it.
qint64 InsereLinhaImportada(const QString &tabela, const RegistroTabela &linha);

// Runs a store step under the import's error handler, repeating it on Yes or Retry; the reading
// position stays past the record that the reader has already consumed. nullopt when the user
// gave up (the import then ends).
template <class Passo> auto PassoLeitura(LeituraEmCurso &leitura, Passo passo) {
    const int32_t posicao = leitura.PosicaoArquivo;
    auto resultado = RepeteComTratamento([&] {
        leitura.PosicaoArquivo = posicao;
        return passo();
    });
    if (resultado)
        leitura.PosicaoArquivo = posicao;
    return resultado;
}

// The store step of a new row: map, the reader's own fields, cross checks, then what follows
// a passed check (the order number, names), the insert and the key. The new row's sequence, or
// nullopt when the record is not stored.
template <class Campos, class Depois>
std::optional<qint64> InsereRegistroImportado(LeituraEmCurso &leitura, const QString &ficha,
                                              const QString &tabela, const QString &registro,
                                              Campos campos, Depois depois, int coluna = 1) {
    RegistroTabela linha = NovaLinhaImportada(tabela);
    Importa_Registro(leitura, ficha, registro, linha, coluna);
    if (!leitura.RegistroValido)
        return std::nullopt;
    campos(linha);
    Criticas_Cruzadas(leitura, ficha, linha, tabela);
    if (!leitura.RegistroValido)
        return std::nullopt;
    depois(linha);
    auto sequencia = PassoLeitura(leitura, [&] { return InsereLinhaImportada(tabela, linha); });
    if (!sequencia)
        return std::nullopt;
    if (!PassoLeitura(leitura, [&] {
            GravaChaveTXT(leitura);
            return true;
        }))
        return std::nullopt;
    return sequencia;
}

} // namespace zovi
