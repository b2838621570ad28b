#pragma once

#include <QString>

namespace zovi {

constexpr const char *ArquivoBanco = "ZOVI2005.mdb";
constexpr const char *ArquivoGrupoTrabalho = "ZOVI2005.mdw";

// The folder that holds the database: $ZOVI2005_DIR when set, else the executable's folder
// when it holds the database, else the per-user data folder. A folder without a database is
// first filled from the shipped files (the executable's folder or the installed copies).
QString ResolvePastaPrograma(const QString &pastaExecutavel);

} // namespace zovi
