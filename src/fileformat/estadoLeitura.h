#pragma once

#include "fileformat/leiauteFichas.h"

#include <QByteArray>
#include <QHash>
#include <QString>

#include <cstdint>
#include <optional>

namespace zovi {

// The import's reading state, which the error handler it shares with the file writer resets.
// The 1-based byte position of the next read in the declaration file; a value of
// PosicaoFimLeitura or more stops the reading.
inline int32_t PosicaoArquivo = 1;
// Where the record being read began.
inline int32_t PosicaoUltimoRegistro = 1;
// The three-character type of the record being read; "T9 " ends the reading.
inline QString TipoRegistro;

constexpr int32_t PosicaoFimLeitura = 2000000000;
inline const QString TipoRegistroTrailer = "T9 ";

// The rest of the import's state: one import at a time.
inline QString CaminhoImportacao;     // the file chosen in the dialog
inline QByteArray ConteudoImportacao; // the whole file, read once (Latin-1 bytes)
inline bool ArquivoImportacaoAberto = false;
inline bool FimArquivoImportacao = false; // the last read went past the end of the file
inline QString SiglaArquivo;              // characters 1-8 of the file
inline QString TipoRegistroPIS;           // "R23A" .. "R27J"
inline int SequenciaRegistro = 0;         // lines passed so far
inline bool HeaderLido = false;
inline bool R01Lido = false;
inline bool ImportacaoValida = true;
inline bool ImportacaoRejeitada = false;
inline bool CNPJDivergente = false;
inline bool RegistroValido = true;
inline qint64 DeclaracaoTemporaria = 0;
inline qint64 IdDeclaracaoImportada = 0;
inline qint64 IdDeclaracaoSubstituida = 0;
// The layout of the current record's sheet (found by Obtem_IndFicha).
inline std::optional<LeiauteFicha> RsDicLayout;

// The record machinery's keys.
inline QString ChaveErro;            // Co_Chave of the current record's error rows
inline QString ChaveErroPIS;         // the same for the four-character types
inline QString ChaveRegistro;        // the accepted record's duplicate key
inline int SequenciaPai = 0;         // sequence of the last R39, R41, R43 or R54
inline QString MarcaEstabelecimento; // characters 25-30 of the last R28

// The order counters of the list sheets by sheet code ("19", "49", "50A"), for the whole import.
inline QHash<QString, int> OrdensFichas;

// The sheet index value of a record type that no sheet of the declaration has.
constexpr int IndiceFichaAusente = 100;

} // namespace zovi
