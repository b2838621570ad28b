#pragma once

#include <sqlite3.h>

namespace zovi::teste {

// Another program on the program's database (BaseDados): a connection of its own that holds
// the database in a write transaction (BEGIN EXCLUSIVE) from Prende to Solta, so that the
// program's reads and writes fail as they do at the screen. The destructor lets go.
class BancoPreso {
public:
    BancoPreso();
    ~BancoPreso();
    BancoPreso(const BancoPreso &) = delete;
    BancoPreso &operator=(const BancoPreso &) = delete;

    void Prende();
    void Solta();

private:
    sqlite3 *outro = nullptr;
    bool preso = false;
};

} // namespace zovi::teste
