#pragma once

#include "fileformat/leiauteFichas.h"

#include <QByteArray>
#include <QHash>
#include <QString>

#include <cstdint>
#include <optional>

namespace zovi {

// A reading position of PosicaoFimLeitura or more stops the reading.
constexpr int32_t PosicaoFimLeitura = 2000000000;
// The type of the trailer, which ends the reading.
inline const QString TipoRegistroTrailer = "T9 ";
// The sheet index value of a record type that no sheet of the declaration has.
constexpr int IndiceFichaAusente = 100;

// The state of one import, made by its caller and handed to every routine of the reading. While
// it lives, the import's error handler (TrataErroImportacao) sends it back to its record's start
// or stops it.
struct LeituraEmCurso final : LeituraInterrompivel {
    LeituraEmCurso();
    ~LeituraEmCurso();
    LeituraEmCurso(const LeituraEmCurso &) = delete;
    LeituraEmCurso &operator=(const LeituraEmCurso &) = delete;

    void VoltaAoRegistro() override;
    void Para() override;

    // The 1-based byte position of the next read in the declaration file.
    int32_t PosicaoArquivo = 1;
    // Where the record being read began.
    int32_t PosicaoUltimoRegistro = 1;
    // The three-character type of the record being read; "T9 " ends the reading.
    QString TipoRegistro;

    QString CaminhoImportacao;     // the file chosen in the dialog
    QByteArray ConteudoImportacao; // the whole file, read once (Latin-1 bytes)
    bool ArquivoImportacaoAberto = false;
    bool FimArquivoImportacao = false; // the last read went past the end of the file
    QString SiglaArquivo;              // characters 1-8 of the file
    QString TipoRegistroPIS;           // "R23A" .. "R27J"
    int SequenciaRegistro = 0;         // lines passed so far
    bool HeaderLido = false;
    bool R01Lido = false;
    bool ImportacaoValida = true;
    bool ImportacaoRejeitada = false;
    bool CNPJDivergente = false;
    bool RegistroValido = true;
    qint64 DeclaracaoTemporaria = 0;
    qint64 IdDeclaracaoImportada = 0;
    qint64 IdDeclaracaoSubstituida = 0;
    // The layout of the current record's sheet (found by Obtem_IndFicha).
    std::optional<LeiauteFicha> RsDicLayout;

    // The record machinery's keys.
    QString ChaveErro;            // Co_Chave of the current record's error rows
    QString ChaveErroPIS;         // the same for the four-character types
    QString ChaveRegistro;        // the accepted record's duplicate key
    int SequenciaPai = 0;         // sequence of the last R39, R41, R43 or R54
    QString MarcaEstabelecimento; // characters 25-30 of the last R28

    // The order counters of the list sheets by sheet code ("19", "49", "50A"), for the whole
    // import.
    QHash<QString, int> OrdensFichas;

private:
    LeituraInterrompivel *anterior = nullptr;
};

} // namespace zovi
