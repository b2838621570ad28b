#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <cstdint>

namespace zovi {

// Proves a header to be the writer's own: the header's check value runs over an 8-character
// prefix, this tag and the header. A format constant, the same for writer and readers.
inline constexpr char TagHeader[] = "ZVPJ";

// Width of a check value in the file.
constexpr int TamanhoValorControle = 10;

// The 10-digit check value of the text (Crc32 from 0, made unsigned). The running value goes
// on over the text followed by that check value.
QByteArray CalcHash10(QByteArrayView texto, int32_t &acumulado);
// The same, with acumuladoTexto taking the running value in 10 digits.
QByteArray CalcHash10(QByteArrayView texto, int32_t &acumulado, QByteArray &acumuladoTexto);

// The header's own check value: CalcHash10 of the prefix's first 8 characters and the tag
// (upper-cased) followed by the header's 238 characters, no running value touched. The writer
// and the validator pass the header's columns 22-29 as prefix; the receipt reader the first
// 8 characters of the file's name, so that a renamed file fails.
QByteArray CalcHash10Header(const QByteArray &prefixo, const QByteArray &header);

// The receipt number of a written declaration (the one a rectifying declaration asks for): the
// header's control value and its two check digits.
QString NumeroReciboDeclaracao(const QString &valorControle);

// The character check of the declaration file. Mode 1 (writing) folds accented letters and
// upper-cases the whole text, False when any character is rejected; mode 2 (the import's
// reading) changes nothing and also accepts the accented letters. Any other mode fails.
bool TestaCaracterValido(QString &texto, int modo);
// Mode 1's check, the folded text's bytes (texto.size() of them, one a character) written at
// bytes, as the file takes an accepted text; on False they hold nothing of use.
bool DobraParaGravacao(QStringView texto, char *bytes);

} // namespace zovi
