#pragma once

#include "store/instrucaoSqlite.h"

#include <QHash>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <vector>

namespace zovi {

// The database of the run, opened when the main window loads (one SQLite connection).
inline QSqlDatabase BaseDados;

// Kept across calls, by connection: the statements that ValorUnico, PrimeiraLinha,
// PercorreConsulta, ExecutaComando and ExecutaInsercao run, one per SQL text, and the schema of
// the tables (every table the database describes, read at the first one named, or the compiled
// schema's for a database stamped with it: MarcaEsquemaDescrito). EsqueceEsquema
// drops both (FechaConexao calls it before a connection closes); any change of the connection's
// schema drops the schemas. Every statement that writes tells the listeners of avisosMudanca.h
// what it changed.

// Runs one statement with bound values and returns the positioned-before-first query.
// Every value from outside the program is a bound parameter. Throws ErroZovi on failure.
QSqlQuery Executa(const QString &sql, const QVariantList &valores = {},
                  const QSqlDatabase &db = BaseDados);

// First column of the first row, or an invalid QVariant when there is no row.
QVariant ValorUnico(const QString &sql, const QVariantList &valores = {},
                    const QSqlDatabase &db = BaseDados);

// The first row, by name, or nullopt when there is none.
std::optional<QSqlRecord> PrimeiraLinha(const QString &sql, const QVariantList &valores = {},
                                        const QSqlDatabase &db = BaseDados);

// Runs a query to its end at once, handing trata each row in turn. While trata runs, the same
// text runs on a statement of its own.
void PercorreConsulta(const QString &sql, const QVariantList &valores,
                      const std::function<void(const LinhaConsulta &)> &trata,
                      const QSqlDatabase &db = BaseDados);

// Prepares the text's statement and keeps it for the runs to come, without running it. A text
// SQLite refuses is left for its first run to report.
void PreparaConsulta(const QString &sql, const QSqlDatabase &db = BaseDados);

// Values bound from where they stand, for a caller that holds them in a row of its own.
using ValoresLigados = std::span<const QVariant *const>;

// Values bound as SQLite holds them, from where they stand.
using ValoresTipados = std::span<const ValorSqlite *const>;

// Rows changed by an INSERT, UPDATE or DELETE.
int ExecutaComando(const QString &sql, const QVariantList &valores = {},
                   const QSqlDatabase &db = BaseDados);
int ExecutaComando(const QString &sql, ValoresLigados valores, const QSqlDatabase &db = BaseDados);
int ExecutaComando(const QString &sql, ValoresTipados valores, const QSqlDatabase &db = BaseDados);

// Runs an INSERT as ExecutaComando does and gives the new row's key (SQLite's rowid, 0 when
// none was made).
qint64 ExecutaInsercao(const QString &sql, const QVariantList &valores = {},
                       const QSqlDatabase &db = BaseDados);
qint64 ExecutaInsercao(const QString &sql, ValoresLigados valores,
                       const QSqlDatabase &db = BaseDados);
qint64 ExecutaInsercao(const QString &sql, ValoresTipados valores,
                       const QSqlDatabase &db = BaseDados);

// Rows added to a table of the program's own several to a statement, for a caller that adds many:
// one statement per row costs more than the row. They go in the order they come, as one
// statement per row would give them, written when a statement's worth is held and by Conclui.
class InsercaoEmLote {
public:
    InsercaoEmLote(const QString &tabela, const QStringList &colunas);
    // The places of a new row's values, in the order of the columns, to be filled before the
    // next row is asked for (a full statement's worth held before is written first).
    ValorEmLote *NovaLinha();
    // Writes the rows still held.
    void Conclui();

private:
    // The statements' texts for a table and its columns, made once for the run.
    struct Forma;
    // By table, for the run: a table's texts are made again when other columns come.
    static QHash<QString, std::shared_ptr<Forma>> formas;
    static constexpr int LinhasPorComando = 32;
    // The rows left for Conclui go in one statement of their count (each statement costs about
    // as much as a few rows; the texts of every count up to a full one are kept prepared).
    void Escreve(int tamanho);

    std::shared_ptr<Forma> forma;
    qsizetype colunas;
    std::vector<ValorEmLote> pendentes;
    int linhas = 0;
};

// A column of the schema, as the builder described it.
struct ColunaEsquema {
    QString nome;
    QString tipo; // Boolean, Byte, Integer, Long, Single, Double, Currency, Text, Memo
    int tamanho = 0;
    bool chave = false;
    bool contador = false;

    // A Text or Memo field.
    bool DeTexto() const {
        return tipo == QLatin1StringView("Text") || tipo == QLatin1StringView("Memo");
    }
};

// "?, ?, ?": the placeholders of a statement's bound values.
QString ListaMarcadores(qsizetype quantidade);

// Table and column names only ever come from the program's own lists; these check that a
// name is one of the database's tables or columns before it goes into SQL text, and throw
// ErroZovi (3078 or 3265) otherwise.
QString NomeTabela(const QString &tabela, const QSqlDatabase &db = BaseDados);
QString NomeColuna(const QString &tabela, const QString &coluna,
                   const QSqlDatabase &db = BaseDados);
// The position in table order of the table's column of that name, whatever its case; -1 when
// the table has none (the table must exist, as for NomeTabela).
int PosicaoColuna(const QString &tabela, const QString &coluna, const QSqlDatabase &db = BaseDados);

// The table's columns in table order.
QList<ColunaEsquema> ColunasTabela(const QString &tabela, const QSqlDatabase &db = BaseDados);
QStringList NomesColunas(const QString &tabela, const QSqlDatabase &db = BaseDados);
// The literals of the defaults SQLite keeps for the table's columns, in table order (Null: none).
QVariantList PadroesColunas(const QString &tabela, const QSqlDatabase &db = BaseDados);

// Stamps the database as built from the schema the program ships (store/esquemaEmbutido.h), whose
// description the store then takes for it instead of reading ESQUEMA_COLUNAS, until its schema
// changes or ESQUEMA_COLUNAS is written: only when its description and its tables' columns and
// defaults are that schema's, every table of it (false, and nothing stamped, otherwise). For
// the builder, once the database is made.
bool MarcaEsquemaDescrito(const QSqlDatabase &db = BaseDados);

// Forgets the cached schema of a connection and finalizes its kept statements, telling the
// listeners that the whole connection changed: always before it closes (FechaConexao). No walk
// may be under way on it.
void EsqueceEsquema(const QSqlDatabase &db = BaseDados);

// Begins a transaction and rolls it back on destruction unless confirmed. A statement that fails
// on the file may take the whole transaction with it (SQLite rolls it back): nothing more is then
// written on the connection (every store routine that would write throws), and the confirmation
// throws that the change was not saved; nothing of it is ever committed in part. Nested guards on a
// connection already inside a transaction take part in the outer one: an inner guard that ends
// unconfirmed fails the whole transaction, whose confirmation then rolls back and throws.
// An outer guard opened with Etapas::Isoladas gives each inner guard a savepoint instead: one
// that ends unconfirmed undoes only its own work, and the outer transaction goes on. A guard
// opened with Etapas::Isoladas inside a transaction of the other kind does the same for its own
// inner guards, in a savepoint of its own that takes part in the outer transaction as above.
class Transacao {
public:
    enum class Etapas { Solidarias, Isoladas };

    explicit Transacao(const QSqlDatabase &db = BaseDados, Etapas etapas = Etapas::Solidarias);
    ~Transacao();
    Transacao(const Transacao &) = delete;
    Transacao &operator=(const Transacao &) = delete;

    void Confirma();

private:
    // Ends the outermost guard unconfirmed: rolls back what SQLite still holds.
    void Desfaz();

    QSqlDatabase db;
    int pontoSalvamento = -1; // the savepoint of an inner guard of an isolated transaction
    bool externa = false;
    bool encerrada = false;
    bool isolaInternas = false; // opened Isoladas inside a transaction of the other kind
};

// Whether the transaction open on the connection was abandoned by SQLite after a failure: the
// operation must stop, as every statement that writes now throws; a loop that goes on past one
// step's error asks this first.
bool TransacaoAbandonada(const QSqlDatabase &db = BaseDados);

// Runs passos in one transaction opened with Etapas::Isoladas: each inner guard (a sheet's save)
// that fails loses only its own work, and an error that ends passos keeps, committed, what was
// done before it and then goes on to the caller.
void ExecutaEmEtapasIsoladas(const std::function<void()> &passos);

} // namespace zovi
