#pragma once

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSqlField>
#include <QSqlRecord>
#include <QVariant>

#include <span>
#include <vector>

struct sqlite3_stmt;

namespace zovi {

// Whether binding b where a is bound, or writing b over a stored a, leaves the same: same type,
// and the same value or both Null (a Null text binds as Null, an empty one does not).
bool MesmoValorLigado(const QVariant &a, const QVariant &b);

// QVariant::isNull without the call, for the values of every column of a row: a value marked Null
// or of no type; only a pointer's own nullness is asked of Qt.
inline bool VariantNulo(const QVariant &valor) {
    const QVariant::Private &d = valor.data_ptr();
    if (d.is_null)
        return true;
    const QtPrivate::QMetaTypeInterface *tipo = d.typeInterface();
    return !tipo || ((tipo->flags & QMetaType::IsPointer) && valor.isNull());
}

// A statement prepared by the connection's driver and run through SQLite's own interface: the
// values bound and the columns read as the driver does it, without its per-run description of
// the row and its cache of values. The driver keeps the statement and finalizes it with the
// query object, or when the connection closes (the statement then no longer runs).
class InstrucaoSqlite {
public:
    InstrucaoSqlite(const QString &sql, const QSqlDatabase &db);
    ~InstrucaoSqlite();
    InstrucaoSqlite(const InstrucaoSqlite &) = delete;
    InstrucaoSqlite &operator=(const InstrucaoSqlite &) = delete;

    // Binds the values and runs the statement up to its first row (a command to its end).
    // False when it did not run: not prepared, closed connection, values that do not fit, or
    // an error of SQLite; the statement is then reset, and the driver's own run of the same
    // text tells the error.
    bool Executa(const QVariantList &valores);
    // The same, the values bound from where they stand (none is copied but the texts kept bound).
    bool Executa(std::span<const QVariant *const> valores);
    // Positions on the next row (the first one after Executa); False after the last, or at an
    // error, which ends the rows as the driver's next() does.
    bool Proxima();
    // The column of the row as the driver gives it: integers as qlonglong, reals as double,
    // texts as QString, blobs as QByteArray, Null as a Null QString.
    QVariant Valor(int coluna) const;
    // The row's names and values, as the driver's record of the row.
    QSqlRecord Registro() const;
    // Rows changed by the last command on the connection, and the key of its last insert (after
    // a run, before Encerra).
    int LinhasAlteradas() const;
    qint64 UltimaChave() const;
    // Lets go of the rows (a reset: the transaction no longer sees a statement running).
    void Encerra();

private:
    // A value bound at a position, as much of it as tells whether the next run binds the same
    // again; the texts and bytes that SQLite reads in place live here until then.
    struct Ligado {
        int tipo = QMetaType::UnknownType; // UnknownType: nothing to compare with
        bool nulo = true;
        qint64 inteiro = 0; // Int, LongLong, Bool
        double real = 0;
        QString texto;
        QByteArray bytes; // an ASCII text in UTF-8, or the bytes of a blob
    };
    sqlite3_stmt *Handle() const;
    static bool Liga(sqlite3_stmt *stmt, int posicao, const QVariant &valor, int tipo, bool nulo,
                     Ligado &ligado);

    QSqlQuery consulta;          // prepared by the driver, which owns the statement
    std::vector<Ligado> ligados; // by position
    int colunas = 0;             // of the row, while on one
    bool primeira = false;       // Executa stepped onto a row that Proxima has not handed out yet
    bool naLinha = false;
    sqlite3_stmt *emUso = nullptr;     // the statement while it stands on a row
    sqlite3_stmt *executada = nullptr; // the statement of the last run, until Encerra
    // The row's fields without their values, as Registro described them, each with the SQLite
    // type of the last row it gave; the preparation of the statement they describe.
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
    QSqlRecord record() const { return instrucao ? instrucao->Registro() : consulta->record(); }

private:
    const InstrucaoSqlite *instrucao = nullptr;
    const QSqlQuery *consulta = nullptr;
};

} // namespace zovi
