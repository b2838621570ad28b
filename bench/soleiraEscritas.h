#pragma once

// The floor of a run that writes: the row changes the program made, recorded on its connection
// with their bound values, replayed with plain SQLite statements in one transaction on a copy of
// the database as it stood before the run, beside it on the same disk, with the program's
// connection settings.
#include <QString>

#include <sqlite3.h>

#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace zovi::bench {

struct BytesGravados {
    std::string bytes;
};
using ValorGravado =
    std::variant<std::monostate, sqlite3_int64, double, std::string, BytesGravados>;

// One INSERT, UPDATE or DELETE as it ran: its text, its values by parameter number, and the rows
// it changed itself (sqlite3_changes, the cascades of its deletes not counted).
struct EscritaGravada {
    std::string sql;
    std::vector<std::pair<int, ValorGravado>> valores;
    sqlite3_int64 linhas = 0;
};

struct EscritasGravadas {
    std::vector<EscritaGravada> escritas;
    // total_changes over the recording: the statements' own rows and those of the cascades.
    sqlite3_int64 alteracoes = 0;
    sqlite3_int64 LinhasDiretas() const;
    int Contagem(const char *verbo) const;
    // The rows the statements of a verb changed themselves.
    sqlite3_int64 Linhas(const char *verbo) const;
    // The tables written, by the name the statements give them.
    std::vector<std::string> Tabelas() const;
    // The statements that write one table, for a table whose writes cascade to no other.
    EscritasGravadas DaTabela(const std::string &tabela) const;
};

// Records, while it lives, every statement that changes rows on the connection.
class GravadorEscritas {
public:
    explicit GravadorEscritas(sqlite3 *banco);
    ~GravadorEscritas();
    GravadorEscritas(const GravadorEscritas &) = delete;
    GravadorEscritas &operator=(const GravadorEscritas &) = delete;
    // Stops the recording and gives what it holds.
    EscritasGravadas Encerra();

private:
    static int Rastreia(unsigned tipo, void *contexto, void *p, void *x);
    sqlite3 *banco;
    sqlite3_int64 inicio;
    EscritasGravadas gravadas;
    bool ativo = true;
};

// Copies a connection's database as it stands into `arquivo` (the state to replay from).
bool CopiaBanco(sqlite3 *origem, const QString &arquivo);

struct MedidaSoleira {
    double emDiscoMs = 0;     // median with synchronous = EXTRA
    double semDescargaMs = 0; // median with synchronous = OFF
    QString erro;             // set when the replay did not change the rows the program did
};

// Replays `gravadas` five times on disk and five without syncs, each time on a fresh copy of
// `estadoInicial` made into `arquivo` untimed, its statements prepared untimed; times
// BEGIN, the statements and COMMIT.
MedidaSoleira MedeSoleira(const EscritasGravadas &gravadas, const QString &estadoInicial,
                          const QString &arquivo);

double Mediana(std::vector<double> valores);

} // namespace zovi::bench
