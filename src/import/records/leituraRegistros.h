#pragma once

#include <QByteArray>
#include <QString>

namespace zovi {

struct LeituraEmCurso;

// Reading the declaration file by byte position (PosicaoArquivo, from 1) over
// ConteudoImportacao. Every read that goes past the end sets FimArquivoImportacao.

// The bytes at the position (fewer near the end of the file).
QByteArray LeBytes(LeituraEmCurso &leitura, int posicao, int quantidade);
// The rest of the line from the position up to, not including, its CR or LF.
QString LeRestoLinha(LeituraEmCurso &leitura, int posicao);

// Steps over empty lines (each counted in SequenciaRegistro) and gives the type of the record at
// PosicaoArquivo, "T9 " for the trailer and past the end of the file; PosicaoArquivo stays at
// the record's first byte.
QString Obtem_Tipo(LeituraEmCurso &leitura);
// The same over four characters, trimmed ("R23A").
QString Obtem_Tipo_PIS_PASEP(LeituraEmCurso &leitura);

// The index in IndiceFichas of the record type's sheet (IndiceFichaAusente when the declaration
// has none); on a match RsDicLayout holds the sheet's layout.
int Obtem_IndFicha(LeituraEmCurso &leitura, const QString &tipo);
int Obtem_IndFicha_PIS_PASEP(LeituraEmCurso &leitura, const QString &tipo);

// Reads the record at PosicaoArquivo, moves to the next line and checks it as a whole
// (characters, sheet, length, key fields, duplicate key); RegistroValido tells whether it
// passed. The record line, or an empty text after a character fault; indice, when given, takes
// the record's sheet as Obtem_IndFicha found it.
QString Obtem_Registro_TXT(LeituraEmCurso &leitura, int *indice = nullptr);
QString Obtem_Registro_TXT_PIS_PASEP(LeituraEmCurso &leitura);

// Skips the record at PosicaoArquivo.
void LerDummy(LeituraEmCurso &leitura, int indice);

// A number of a record's key or of a sheet code (sheet, period, column, sequence): a text of
// plain digits is read at once, any other as QString::toInt reads it.
int NumeroChave(QStringView texto);

// The record size of the current layout's sheet (the whole line with CR LF).
int TamanhoRegistroLeiaute(const LeituraEmCurso &leitura, const QString &ficha);

} // namespace zovi
