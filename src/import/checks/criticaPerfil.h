#pragma once

#include <QString>

namespace zovi {

struct LeituraEmCurso;

// True when a record of the key's sheet ("R04", "R23A") may belong to the imported declaration
// by its characteristics and the parent rows already imported; each refusal is an error row.
bool Critica_Perfil(const LeituraEmCurso &leitura, const QString &chave);

} // namespace zovi
