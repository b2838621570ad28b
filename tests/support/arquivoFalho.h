#pragma once

#include <QByteArray>
#include <QMap>
#include <QString>

namespace zovi::teste {

// How an armed file operation fails.
enum class TipoFalha {
    EntradaSaida, // SQLITE_IOERR_WRITE, _FSYNC, _TRUNCATE or _DELETE, as the operation is
    DiscoCheio,   // SQLITE_FULL
    // As EntradaSaida, and every counted operation after it fails too, as on a failing or
    // removed disk: SQLite cannot roll back either.
    DiscoPerdido,
};

// A SQLite file layer over the default one, made the default while this object lives (tests
// only), as SQLite's own tests inject I/O errors: it counts the writes, syncs and truncates of
// every main database file and journal opened through it, and the deletes of journals. Armed at
// n, the n-th such operation from then on fails, once; the ones after it go through, as when the
// disk comes back (SQLite's own "transient" faults), unless it fails as DiscoPerdido (SQLite's
// "persistent" faults) until Desarma. Connections opened before it existed, or
// through the "unix" layer by name, are not counted.
class ArquivoFalho {
public:
    ArquivoFalho();
    ~ArquivoFalho();
    ArquivoFalho(const ArquivoFalho &) = delete;
    ArquivoFalho &operator=(const ArquivoFalho &) = delete;

    // Counts from zero with nothing failing.
    void Conta();
    // Counts from zero; the n-th operation (n >= 1) fails as tipo says.
    void Arma(int n, TipoFalha tipo);
    // Nothing fails from now on; the count goes on.
    void Desarma();
    // Operations counted since Conta or Arma.
    int Contadas() const;
    // Whether an armed operation failed since Arma.
    bool Falhou() const;
};

// Every table of the database file by name, each with its row count and a digest of its rows
// in rowid order, read by a connection of its own through the "unix" layer (a hot journal left
// by a failed connection is rolled back first, as the next opening of the program would).
// Empty when the file does not open.
QMap<QString, QByteArray> DigestoTabelas(const QString &arquivo);

// "ok" when SQLite's integrity_check finds nothing, else its first lines; read as above.
QString IntegridadeArquivo(const QString &arquivo);

// The names of the tables whose digests differ, with their row counts.
QString TabelasDiferentes(const QMap<QString, QByteArray> &esperado,
                          const QMap<QString, QByteArray> &obtido);

} // namespace zovi::teste
