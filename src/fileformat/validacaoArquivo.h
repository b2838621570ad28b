#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

namespace zovi {

// The most a declaration file can hold: its trailer counts at most 99,999 records, none of them
// near 2,048 characters with its end of line. A larger file is no declaration and is not read.
constexpr qint64 TamanhoMaximoArquivoDeclaracao = 99'999LL * 2'048;

// The whole of a declaration (or receipt) file; none when it cannot be read, or is larger than
// any declaration file.
std::optional<QByteArray> LeArquivoDeclaracao(const QString &caminho);

// True when the bytes are a declaration file whole as the writer left it: every line ended by
// CR LF, the header's own check value, every line's check value, and the running value declared
// in the header equal to the one reached before the receipt records.
bool ConfereConteudoDeclaracao(const QByteArray &conteudo);

// True when the file is a declaration file of the exercise written by this program and
// unchanged: the name's shape, the header's year and ConfereConteudoDeclaracao.
bool ValidaArquivoDeclaracao(const QString &caminho);

} // namespace zovi
