#pragma once

#include <QString>

#include <optional>

namespace zovi {

// The text without its leading and trailing blanks (only the blank, as the checks count it).
QString AparaBrancos(const QString &texto);

// The whole number a text begins with, as the original's numeric value of a text reads it:
// blanks skipped, an optional sign, digits up to the first other character; 0 when none.
qint64 ValorTexto(const QString &texto);

// Removes every occurrence of one character from the text, in place; a text of another
// length than one character leaves it untouched.
void RemoveCaractere(QString &texto, const QString &caractere);

// Position (from 1) of the first occurrence of the pattern in the text, searching forward
// (direction 1) or backward from the end (direction 2); 0 when there is none. Bad arguments
// show "Parâmetro Inválido" and give no position.
std::optional<int> PosicaoTexto(const QString &texto, const QString &padrao, int direcao);

// The number filled out to the width: mode 0 right-aligned with zeros (a leading minus stays in
// front and counts in the width), mode 1 (or below 0) left-aligned with blanks. "" when the
// request cannot be met.
QString AlinhaNumero(const QString &texto, int largura, int modo);

} // namespace zovi
