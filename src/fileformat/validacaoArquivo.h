#pragma once

#include <QByteArray>
#include <QString>

namespace zovi {

// True when the bytes are a declaration file whole as the writer left it: every line ended by
// CR LF, the header's own check value, every line's check value, and the running value declared
// in the header equal to the one reached before the receipt records.
bool ConfereConteudoDeclaracao(const QByteArray &conteudo);

// True when the file is a declaration file of the exercise written by this program and
// unchanged: the name's shape, the header's year and ConfereConteudoDeclaracao.
bool ValidaArquivoDeclaracao(const QString &caminho);

} // namespace zovi
