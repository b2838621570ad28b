#pragma once

#include <QString>

#include <functional>

namespace zovi {

// The compacted copy of the database while the compaction runs.
constexpr const char *ArquivoBancoCompactado = "NwZOVI2005.mdb";

// Checks the database file of the program folder; a file that is missing or damaged is
// reported and ends the program. A database missing beside a complete compacted copy is
// first put back from that copy.
void ReparaBanco();

// Replaces a file by another in one step; false with a description when it could not.
using Renomeador =
    std::function<bool(const QString &origem, const QString &destino, QString &erro)>;
bool RenomeiaSobre(const QString &origem, const QString &destino, QString &erro);

// Rewrites the database compactly into the copy and puts the copy in its place. The database
// is never removed before the copy is complete: a failure leaves it as it was, reported, and
// ends the program.
void CompactaBanco(const Renomeador &renomeia = RenomeiaSobre);

} // namespace zovi
