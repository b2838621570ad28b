#pragma once

#include <QString>

namespace zovi {

constexpr const char *ArquivoBanco = "ZOVI2005.mdb";
constexpr const char *ArquivoGrupoTrabalho = "ZOVI2005.mdw";
// The compacted copy of the database while the compaction runs.
constexpr const char *ArquivoBancoCompactado = "NwZOVI2005.mdb";

// The folder that holds the database: $ZOVI2005_DIR when set, else the executable's folder
// when it holds the database or its compacted copy, else the per-user data folder. Only a
// folder holding neither is filled from the shipped files (the executable's folder or the
// installed copies): a lone compacted copy is the user's data, which the start-up puts back.
QString ResolvePastaPrograma(const QString &pastaExecutavel);

} // namespace zovi
