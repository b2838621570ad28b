#pragma once

#include <QString>

namespace zovi {

// The text of a failure for a box that shows it: a database that another program holds, that
// cannot be written, or whose disk is full or fails is said in the program's own message, with
// the error's own text below it; any other error is its own text.
QString TextoDoErro(long numero, const QString &descricao);

// The same under the routine it stopped and its number: "Erro em <onde>", "Erro numero: <n>".
QString TextoDoErroEm(const QString &onde, long numero, const QString &descricao);

} // namespace zovi
