#pragma once

#include <QString>
#include <QStringList>

namespace zovi {

// What a folder picker is for: the key under which its last folder is kept.
namespace UsoPasta {
inline const QString CopiaSeguranca = "CopiaSeguranca";
inline const QString Recuperacao = "Recuperacao";
inline const QString Importacao = "Importacao";
} // namespace UsoPasta

// Where a folder picker starts: the folder last used for the purpose (section [Pastas] of
// ZOVI2005.ini in the program folder) while it can still be listed, else the user's home.
QString PastaInicial(const QString &uso);

// Keeps the folder as the last one used for the purpose.
void GuardaUltimaPasta(const QString &uso, const QString &pasta);

// The folders a picker offers in its list: the removable-media folders mounted now first, then
// the current folder, the user's home and the root, each once.
QStringList PastasSugeridas(const QString &atual);

} // namespace zovi
