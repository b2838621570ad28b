#pragma once

#include <QString>
#include <QStringList>

#include <functional>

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

// The name under which unit lists show the program folder's drive.
inline const QString UnidadePrograma = "C:";
// The removable-media folder that the user chose for a diskette unit ("A:", "B:"); "" when
// none was chosen. Unit names compare without regard to case.
QString PastaDaUnidade(const QString &unidade);
void DefinePastaDaUnidade(const QString &unidade, const QString &pasta);

// True for an entry that the system keeps on a volume and the user did not put there: hidden
// names (".Trash-1000"), "lost+found" and "System Volume Information". Checks of what a medium
// holds pass over them.
bool EntradaDoSistema(const QString &nome);

// The removable-media folders mounted now (TipoDaUnidade "2"), in mount order; tests replace
// the search with their own folders (an empty function restores it).
QStringList PastasRemoviveis();
void DefineBuscaPastasRemoviveis(std::function<QStringList()> busca);
// The diskette units of the unit lists: "A:" and "B:" for the first two removable-media
// folders mounted now, each made its unit's folder; a unit without a medium has none.
QStringList UnidadesDisquete();

} // namespace zovi
