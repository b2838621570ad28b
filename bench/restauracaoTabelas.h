#pragma once

// The rows of the tables a recalculation writes, as they stood before it, kept in the
// connection's temporary tables; Restaura puts them back in one transaction (rows added since
// deleted, rows changed since rewritten), so that the next recalculation writes them again.
#include <QString>
#include <QStringList>

#include <string>
#include <vector>

namespace zovi::bench {

class RestauracaoTabelas {
public:
    // The tables' rows as `estado` (a copy of the database) holds them.
    RestauracaoTabelas(const std::vector<std::string> &tabelas, const QString &estado);
    ~RestauracaoTabelas();
    RestauracaoTabelas(const RestauracaoTabelas &) = delete;
    RestauracaoTabelas &operator=(const RestauracaoTabelas &) = delete;
    // Rows deleted and rewritten.
    int Restaura();

private:
    QStringList comandos, copias;
};

} // namespace zovi::bench
