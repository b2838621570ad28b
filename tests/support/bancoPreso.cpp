/*
 * Opens a second SQLite connection to the database file that BaseDados uses, and holds or frees
 * that file with an exclusive transaction; an SQLite error becomes a test failure, not an
 * exception.
 */
#include "support/bancoPreso.h"

#include "store/consulta.h"

#include <gtest/gtest.h>

namespace zovi::teste {

BancoPreso::BancoPreso() {
    if (sqlite3_open(BaseDados.databaseName().toUtf8().constData(), &outro) != SQLITE_OK)
        ADD_FAILURE() << "the second connection did not open: " << sqlite3_errmsg(outro);
}

BancoPreso::~BancoPreso() {
    Solta();
    sqlite3_close(outro);
}

void BancoPreso::Prende() {
    if (sqlite3_exec(outro, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr) == SQLITE_OK)
        preso = true;
    else
        ADD_FAILURE() << "the database was not held: " << sqlite3_errmsg(outro);
}

void BancoPreso::Solta() {
    // A COMMIT with no transaction open is an error in SQLite, so preso lets the destructor call
    // Solta again without harm.
    if (preso && sqlite3_exec(outro, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK)
        ADD_FAILURE() << "the database was not let go: " << sqlite3_errmsg(outro);
    preso = false;
}

} // namespace zovi::teste
