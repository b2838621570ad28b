#pragma once

namespace zovi {

// Makes SQLite's default file layer one that gathers the appends to a rollback journal into
// few large writes: a journal record is three small writes, one system call each. The gathered
// bytes reach the file before anything that relies on them: a sync of the journal, a read, a
// size or truncation of it, its closing, and any write, sync, truncation or lock release of
// another file (so the journal is written before the database it protects). A run that cannot be
// written fails the journal's later writes and syncs, and where no caller hears of the failure
// no other file is written until that journal is closed. The database's own writes go through
// as they come. Takes effect for the connections opened after it; idempotent.
void InstalaEscritaAgrupada();

} // namespace zovi
