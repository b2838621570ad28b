#pragma once

#include <QHash>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <optional>
#include <span>

namespace zovi {

// What the store keeps across calls, and what drops it (each rule is asserted where it is used):
// - the statements run through ValorUnico, PrimeiraLinha, PercorreConsulta, ExecutaComando and
//   ExecutaInsercao stay prepared, one cache per connection keyed by the SQL text. They are the
//   driver's own queries, so closing the connection finalizes them; a kept statement that then
//   fails is prepared anew once.
// - the tables' columns (NomeTabela, NomeColuna, ColunasTabela), per connection by the table's
//   name as the caller spells it.
// - both go with the connection's driver (removeDatabase), when AbreConexao opens the connection
//   on a file, and at any CREATE, ALTER or DROP run through this file's routines, the one way the
//   program changes a schema (a kept statement must not see its row change width under it).
// - GeracaoEsquema changes whenever some connection's columns are dropped: GuardadosDoEsquema
//   holds what callers build from the schema and empties itself then.
// - the transaction open on each connection (Transacao), by connection name: guards nest, and
//   the outermost one's end leaves no transaction behind.

// The number of a value holding a whole number as the store reads them (qlonglong); nullptr for
// any other value, a Null one included.
inline const qlonglong *InteiroDoValor(const QVariant &v) {
    if (v.isNull() || v.typeId() != QMetaType::LongLong)
        return nullptr;
    return static_cast<const qlonglong *>(v.constData());
}

// A value marked Null or of no type, as QVariant::isNull tells (a variant holding a Null text is
// not: it binds as Null, but reads as a text).
inline bool VariantNulo(const QVariant &valor) {
    return valor.isNull();
}

// Whether binding b where a is bound, or writing b over a stored a, leaves the same: same type,
// and the same value or both Null (a Null text binds as Null, an empty one does not; -0.0 is not
// 0.0). Values of other types than texts, numbers and booleans are never taken for the same.
bool MesmoValorLigado(const QVariant &a, const QVariant &b);

// Writes a value into a place that rows reuse from one statement or row to the next; the place
// then holds what QVariant::fromValue makes of it. setValue reuses a place of the same type, but
// keeps one marked Null so (Qt 6.4): that one is made anew.
template <typename T> void PoeNoLugar(QVariant &lugar, const T &valor) {
    if (lugar.isNull())
        lugar = QVariant::fromValue(valor);
    else
        lugar.setValue(valor);
}

// One row of a query being read: its columns by position, or the whole row by name.
class LinhaConsulta {
public:
    explicit LinhaConsulta(const QSqlQuery &consulta) : consulta(consulta) {}
    QVariant value(int coluna) const { return consulta.value(coluna); }
    QSqlRecord record() const { return consulta.record(); }

private:
    const QSqlQuery &consulta;
};

// The database of the run, opened when the main window loads (one SQLite connection).
inline QSqlDatabase BaseDados;

// Runs one statement with bound values and returns the positioned-before-first query.
// Every value from outside the program is a bound parameter. Throws ErroZovi on failure.
QSqlQuery Executa(const QString &sql, const QVariantList &valores = {},
                  const QSqlDatabase &db = BaseDados);

// First column of the first row, or an invalid QVariant when there is no row.
QVariant ValorUnico(const QString &sql, const QVariantList &valores = {},
                    const QSqlDatabase &db = BaseDados);

// The first row, by name, or nullopt when there is none; the statement stays prepared as
// ValorUnico's does.
std::optional<QSqlRecord> PrimeiraLinha(const QString &sql, const QVariantList &valores = {},
                                        const QSqlDatabase &db = BaseDados);

// Runs a query to its end at once, handing trata each row in turn. Like ValorUnico's, the
// statement stays prepared; while trata runs, the same text runs on a statement of its own.
void PercorreConsulta(const QString &sql, const QVariantList &valores,
                      const std::function<void(const LinhaConsulta &)> &trata,
                      const QSqlDatabase &db = BaseDados);

// Values bound from where they stand, for a caller that holds them in a row of its own.
using ValoresLigados = std::span<const QVariant *const>;

// Rows changed by an INSERT, UPDATE or DELETE.
int ExecutaComando(const QString &sql, const QVariantList &valores = {},
                   const QSqlDatabase &db = BaseDados);
int ExecutaComando(const QString &sql, ValoresLigados valores, const QSqlDatabase &db = BaseDados);

// Runs an INSERT as ExecutaComando does and gives the new row's key (SQLite's rowid, 0 when
// none was made).
qint64 ExecutaInsercao(const QString &sql, const QVariantList &valores = {},
                       const QSqlDatabase &db = BaseDados);
qint64 ExecutaInsercao(const QString &sql, ValoresLigados valores,
                       const QSqlDatabase &db = BaseDados);

// Rows added to a table of the program's own several to a statement, for a caller that adds many:
// one statement per row costs more than the row. They go in the order they come, as one
// statement per row would give them, written when a statement's worth is held and by Conclui.
class InsercaoEmLote {
public:
    InsercaoEmLote(const QString &tabela, const QStringList &colunas);
    // The places of a new row's values, in the order of the columns, to be filled before the
    // next row is asked for (a full statement's worth held before is written first).
    QVariant *NovaLinha();
    // Writes the rows still held.
    void Conclui();

private:
    static constexpr int LinhasPorComando = 32;
    // The rows held go in one statement of their count (each statement costs about as much as a
    // few rows; the texts of every count up to a full one stay prepared).
    void Escreve(int tamanho);

    QString inicio;          // "INSERT INTO tabela (colunas) VALUES "
    QString marcadoresLinha; // "(?, ?)"
    qsizetype colunas;
    QVariantList pendentes;
    int linhas = 0;
};

// A column of the schema, as the builder described it.
struct ColunaEsquema {
    QString nome;
    QString tipo; // Boolean, Byte, Integer, Long, Single, Double, Currency, Text, Memo
    int tamanho = 0;
    bool chave = false;
    bool contador = false;
};

// "?, ?, ?": the placeholders of a statement's bound values.
QString ListaMarcadores(qsizetype quantidade);

// Table and column names only ever come from the program's own lists; these check that a
// name is one of the database's tables or columns before it goes into SQL text, and throw
// ErroZovi (3078 or 3265) otherwise.
QString NomeTabela(const QString &tabela, const QSqlDatabase &db = BaseDados);
QString NomeColuna(const QString &tabela, const QString &coluna,
                   const QSqlDatabase &db = BaseDados);

// The table's columns in table order.
QList<ColunaEsquema> ColunasTabela(const QString &tabela, const QSqlDatabase &db = BaseDados);
QStringList NomesColunas(const QString &tabela, const QSqlDatabase &db = BaseDados);

// Changes whenever the columns kept of a connection are dropped: what a caller built from the
// schema (statement texts, column lists) holds while it stays the same.
quint64 GeracaoEsquema();

// AbreConexao's word that it opens the connection on a file: what was kept of the connection
// (statements, columns) is dropped. Not inside a transaction of that connection.
void ConexaoAberta(const QSqlDatabase &db);

// What a caller built from the schema, by key: emptied whenever the schema generation changes.
template <typename Chave, typename Valor> class GuardadosDoEsquema {
public:
    QHash<Chave, Valor> &Itens() {
        if (geracao != GeracaoEsquema()) {
            itens.clear();
            geracao = GeracaoEsquema();
        }
        return itens;
    }

private:
    QHash<Chave, Valor> itens;
    quint64 geracao = GeracaoEsquema();
};

// Begins a transaction and rolls it back on destruction unless confirmed. Nested guards on a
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
    QSqlDatabase db;
    int profundidade = 0;     // guards of the connection's transaction open before this one
    int pontoSalvamento = -1; // the savepoint of an inner guard of an isolated transaction
    bool externa = false;
    bool encerrada = false;
    bool isolaInternas = false; // opened Isoladas inside a transaction of the other kind
};

// Runs passos in one transaction opened with Etapas::Isoladas: each inner guard (a sheet's save)
// that fails loses only its own work, and an error that ends passos keeps, committed, what was
// done before it and then goes on to the caller.
void ExecutaEmEtapasIsoladas(const std::function<void()> &passos);

} // namespace zovi
