#pragma once

#include <QString>

#include <cstdint>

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

} // namespace zovi
