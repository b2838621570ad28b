#pragma once

#include <QString>

#include <functional>

namespace zovi {

// Where the receipt reader finds the written declaration: a diskette unit's medium, or the
// folder of one declaration under "Declaracoes Gravadas".
enum class OrigemRecibo { Unidade, PastaDeclaracao };

// Reads the written declaration and the receipt beside it in the folder, checks both and
// prints the delivery receipt. Runs the reader that the receipt printing installs; without
// one nothing is read or printed.
void LerRecibo(const QString &pasta, OrigemRecibo origem);

using LeitorRecibo = std::function<void(const QString &pasta, OrigemRecibo origem)>;
// Installs the reader (an empty function removes it) and returns the one it replaces.
LeitorRecibo DefineLeitorRecibo(LeitorRecibo leitor);

} // namespace zovi
