#pragma once

#include <QString>

#include <functional>

namespace zovi {

class Progresso;

// How far the repair reads the database: every page, every check (integrity_check); or the
// opening alone, the file's header, its schema and its version, a cost that does not grow with
// the file (the start after a clean end).
enum class Verificacao { Completa, Rapida };

// Checks the database file of the program folder; a file that is missing, damaged or
// read-only is reported and ends the program. A damaged one (empty included) is first kept
// aside, renamed with its journal, and the box tells how to get back: the next start takes the
// shipped database, into which the backups are restored. A database missing beside a complete
// compacted copy of this program's version is first put back from that copy (a journal the
// missing database left is kept aside, renamed, never played into it); any other copy is left
// as it is, and the start stops. A journal beside the database (a run ended in the middle of a
// write) calls for the full check whatever was asked. The full check shows how far it has read
// on the progress window, when one is given.
void ReparaBanco(Verificacao verificacao = Verificacao::Completa, Progresso *progresso = nullptr);

// Replaces a file by another in one step; false with a description when it could not.
using Renomeador =
    std::function<bool(const QString &origem, const QString &destino, QString &erro)>;
bool RenomeiaSobre(const QString &origem, const QString &destino, QString &erro);

// When the compaction rewrites the database: only when its free pages are a share of the file
// worth reclaiming, or at every call.
enum class Compactacao { SeHouverEspacoLivre, Sempre };

// Rewrites the database compactly into the copy and puts the copy in its place. Whether there
// is anything to reclaim is read from the file's header, before any connection or account
// check. Only this
// program's database of this version, writable, is rewritten: any other file is left for the
// opening to refuse. The database is never removed before the copy is complete. Without room
// on the disk for the copy the start goes on uncompacted, with a notice; any other failure
// leaves the database as it was, reported, and ends the program. No copy is left behind.
void CompactaBanco(Compactacao quando = Compactacao::SeHouverEspacoLivre,
                   const Renomeador &renomeia = RenomeiaSobre);

} // namespace zovi
