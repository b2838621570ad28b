#pragma once

struct sqlite3_mem_methods;

namespace zovi {

// SQLite's memory for the run: small blocks come from pools of a few sizes that keep the freed
// ones for the next request (a round trip of the declaration asks for tens of thousands of them),
// larger ones from the system. Any thread may call them.
const sqlite3_mem_methods &MemoriaSqlite();

} // namespace zovi
