#pragma once

#include <QString>

namespace zovi {

// Kinds of storage, numbered as the original's drive types.
namespace TipoUnidade {
constexpr int Desconhecida = 0;
constexpr int SemRaiz = 1;
constexpr int Removivel = 2;
constexpr int Fixa = 3;
constexpr int Remota = 4;
constexpr int CDROM = 5;
} // namespace TipoUnidade

// The kind of storage that holds the folder, as decimal text ("5" for an optical disc).
QString TipoDaUnidade(const QString &pasta);

} // namespace zovi
