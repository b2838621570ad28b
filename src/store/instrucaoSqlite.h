#pragma once

#include "store/avisosMudanca.h"

#include <QByteArray>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStringList>
#include <QVariant>

#include <span>
#include <variant>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace zovi {

class Moeda;

// The SQLite connection under an open QSqlDatabase, from its driver's public handle; nullptr when
// the connection is closed or is not SQLite's.
sqlite3 *ConexaoSqlite(const QSqlDatabase &db);

// Whether binding b where a is bound, or writing b over a stored a, leaves the same: same type,
// and the same value or both Null (a Null text binds as Null, an empty one does not; -0.0 and 0.0
// are told apart).
bool MesmoValorLigado(const QVariant &a, const QVariant &b);

// A column's value as SQLite holds it, read without a variant: Null (std::monostate), an
// integer, a real, a text or a blob's bytes.
using ValorSqlite = std::variant<std::monostate, qint64, double, QString, QByteArray>;
// The variant the driver gives for it (Valor's): Null as a Null QString.
QVariant VarianteDe(ValorSqlite valor);
// A stored amount (Moeda::DeVariant's reading of the value; Null: 0).
Moeda MoedaArmazenada(const ValorSqlite &valor);
// A variant as SQLite would hold it: Null, an integer, a real, a blob's bytes, or else a text.
ValorSqlite TipadoDe(const QVariant &valor);

// Has SQLite report to the statements prepared from now on what they write (InstrucaoSqlite's
// TabelasEscritas and MudaConexao): once per opening of a connection, before its first statement.
// Statements already prepared on it are prepared again when next run.
void AnotaEscritas(sqlite3 *banco);

// A place of a row added in a batch (InsercaoEmLote): Null until given an integer or a text, bound
// as it is held (a Null text binds as Null, as from a variant).
class ValorEmLote {
public:
    ValorEmLote &operator=(qint64 valor) {
        tipo = Tipo::Inteiro;
        inteiro = valor;
        return *this;
    }
    ValorEmLote &operator=(int valor) { return *this = qint64(valor); }
    ValorEmLote &operator=(const QString &valor) {
        tipo = Tipo::Texto;
        texto = valor;
        return *this;
    }
    // The value as a variant, for a connection that is not SQLite's.
    QVariant Variante() const;

private:
    friend class InstrucaoSqlite;
    enum class Tipo : quint8 { Nulo, Inteiro, Texto };
    Tipo tipo = Tipo::Nulo;
    qint64 inteiro = 0;
    QString texto;
};

// One statement prepared on a SQLite connection and finalized with this object: values bound and
// columns read as Qt's SQLite driver binds and reads them. The owner of the connection's
// statements (consulta.cpp) finalizes it before the connection closes; a finalized statement no
// longer runs.
class InstrucaoSqlite {
public:
    // Prepares the text's first statement; Preparada() tells whether SQLite took it. A kept one is
    // prepared for many runs.
    InstrucaoSqlite(sqlite3 *banco, const QString &sql, bool mantida);
    ~InstrucaoSqlite();
    InstrucaoSqlite(const InstrucaoSqlite &) = delete;
    InstrucaoSqlite &operator=(const InstrucaoSqlite &) = delete;

    bool Preparada() const { return stmt != nullptr; }
    // The statement writes nothing (a query). Savepoints and other transaction statements count
    // as writing nothing, though they begin or end transactions.
    bool SomenteLeitura() const;
    // What a run may change, found when the statement was prepared (on a connection given to
    // AnotaEscritas): the tables it writes, upper case, those of the triggers it fires included;
    // or the whole connection: a statement that changes the schema or writes and names no table.
    // DesfazTransacao: it rolls back a transaction or a savepoint. MudaEsquema: it makes or drops
    // a table of the temp schema (named among those it writes) that hides none of the database's.
    const QList<TabelaAvisada> &TabelasEscritas() const { return escritas; }
    bool MudaConexao() const { return mudaConexao; }
    bool MudaEsquema() const { return mudaEsquema; }
    bool DesfazTransacao() const { return desfaz; }
    // A run stands on a row not yet let go of (a walk over its rows is under way).
    bool EmUso() const { return naLinha; }

    // Binds the values and runs the statement up to its first row (a command to its end). False
    // when it did not run: finalized, a count of values other than the statement's, or an error
    // of SQLite; the statement is then reset, and CodigoErro and MensagemErro tell why.
    bool Executa(std::span<const QVariant *const> valores);
    bool Executa(std::span<const ValorEmLote> valores);
    bool Executa(std::span<const ValorSqlite *const> valores);
    // Positions on the next row (the first one after Executa); false after the last, or at an
    // error, which ends the rows and is kept for CodigoErro and MensagemErro.
    bool Proxima();
    // Why the last Executa or Proxima failed: SQLite's extended result code and message, taken
    // from the run that failed; SQLITE_OK (0) when it did not fail.
    int CodigoErro() const { return codigoErro; }
    const QString &MensagemErro() const { return mensagemErro; }
    // The column of the row as the driver gives it: integers as qlonglong, reals as double,
    // texts as QString, blobs as QByteArray, Null as a Null QString.
    QVariant Valor(int coluna) const;
    // The column as SQLite holds it (Valor's value, without the variant).
    ValorSqlite ValorTipado(int coluna) const;
    // The row's columns from the first given on, as ValorTipado reads each, after destino's.
    void AcrescentaTipados(int primeira, std::vector<ValorSqlite> &destino) const;
    // The column as an integer or a text, as SQLite converts it (Null: 0, and a null text).
    qint64 Inteiro(int coluna) const;
    QString Texto(int coluna) const;
    // The column's text as SQLite holds it (UTF-8), good until the next row; empty for Null.
    QByteArrayView Bytes(int coluna) const;
    // The row's names and values, as the driver's record of the row.
    QSqlRecord Registro() const;
    // Rows changed by the last command on the connection, and the key of its last insert.
    int LinhasAlteradas() const;
    qint64 UltimaChave() const;
    // Lets go of the rows (a reset: the transaction no longer sees a statement running).
    void Encerra();
    // Finalizes the statement before its connection closes.
    void Finaliza();

private:
    // Executa's run, each value bound by LigaValor.
    template <typename Lugar> bool LigaEExecuta(std::span<const Lugar> valores);
    int LigaValor(int posicao, const QVariant *valor, QByteArray &ligado);
    int LigaValor(int posicao, const ValorEmLote &valor, QByteArray &ligado);
    int LigaValor(int posicao, const ValorSqlite *valor, QByteArray &ligado);
    // Keeps why a run failed; false.
    bool Falha(int codigo, const char *mensagem);

    sqlite3 *banco = nullptr;
    sqlite3_stmt *stmt = nullptr;
    // The texts and bytes bound by position, which SQLite reads in place until the next run.
    std::vector<QByteArray> ligados;
    QList<TabelaAvisada> escritas;
    bool mudaConexao = false;
    bool mudaEsquema = false;
    bool desfaz = false;
    int colunas = 0;       // of the row, while on one
    bool primeira = false; // Executa stepped onto a row that Proxima has not handed out yet
    bool naLinha = false;
    int codigoErro = 0;
    QString mensagemErro;
    // The row's fields without their values, described for the statement's preparation (SQLite
    // prepares it again when the schema changes), each with the SQLite type of the last row.
    mutable struct {
        QSqlRecord descritos;
        std::vector<int> tipos;
        int preparacao = -1;
    } campos;
};

// One row of a query being read: its columns by position, or the whole row by name.
class LinhaConsulta {
public:
    explicit LinhaConsulta(const InstrucaoSqlite &instrucao) : instrucao(&instrucao) {}
    explicit LinhaConsulta(const QSqlQuery &consulta) : consulta(&consulta) {}
    QVariant value(int coluna) const {
        return instrucao ? instrucao->Valor(coluna) : consulta->value(coluna);
    }
    ValorSqlite ValorTipado(int coluna) const;
    void AcrescentaTipados(int primeira, std::vector<ValorSqlite> &destino) const;
    qint64 Inteiro(int coluna) const {
        return instrucao ? instrucao->Inteiro(coluna) : consulta->value(coluna).toLongLong();
    }
    QString Texto(int coluna) const {
        return instrucao ? instrucao->Texto(coluna) : consulta->value(coluna).toString();
    }
    QSqlRecord record() const { return instrucao ? instrucao->Registro() : consulta->record(); }

private:
    const InstrucaoSqlite *instrucao = nullptr;
    const QSqlQuery *consulta = nullptr;
};

} // namespace zovi
