#include "store/instrucaoSqlite.h"

#include <QDateTime>
#include <QSqlDriver>
#include <QSqlField>
#include <QStringEncoder>
#include <QTime>

#include <cmath>

#include <sqlite3.h>

namespace zovi {

namespace {
// The value of a variant whose type is known to be T.
template <typename T> T Conteudo(const QVariant &v) {
    return v.value<T>();
}

// ValorNulo of a value whose type is known.
bool NuloDoTipo(const QVariant &v, int tipo) {
    if (v.isNull())
        return true;
    switch (tipo) {
    case QMetaType::QString:
        return Conteudo<QString>(v).isNull();
    case QMetaType::QByteArray:
        return Conteudo<QByteArray>(v).isNull();
    case QMetaType::QDateTime:
        return Conteudo<QDateTime>(v).isNull();
    case QMetaType::QDate:
        return Conteudo<QDate>(v).isNull();
    case QMetaType::QTime:
        return Conteudo<QTime>(v).isNull();
    default:
        return false;
    }
}

// The text as UTF-8, the database's own encoding, into the buffer that keeps it bound (its room
// is reused from one run to the next).
void CodificaTexto(QStringView texto, QByteArray &destino) {
    QStringEncoder utf8(QStringEncoder::Utf8, QStringEncoder::Flag::Stateless);
    destino.resize(utf8.requiredSpace(texto.size()));
    const char *fim = utf8.appendToBuffer(destino.data(), texto);
    destino.resize(fim - destino.constData());
}

// The field type the driver gives a column of the declared type.
QMetaType TipoDeclarado(const char *declarado) {
    const QByteArray tipo = QByteArray(declarado).toLower();
    if (tipo == "integer" || tipo == "int")
        return QMetaType::fromType<int>();
    if (tipo == "double" || tipo == "float" || tipo == "real" || tipo.startsWith("numeric"))
        return QMetaType::fromType<double>();
    if (tipo == "blob")
        return QMetaType::fromType<QByteArray>();
    if (tipo == "boolean" || tipo == "bool")
        return QMetaType::fromType<bool>();
    return QMetaType::fromType<QString>();
}

// A column's value as the driver gives it. The column is looked up once and read as a value:
// the connection is used by one thread only, so the value needs none of the statement's locking.
QVariant ValorDaColuna(sqlite3_stmt *stmt, int coluna) {
    sqlite3_value *valor = sqlite3_column_value(stmt, coluna);
    switch (sqlite3_value_type(valor)) {
    case SQLITE_INTEGER:
        return qlonglong(sqlite3_value_int64(valor));
    case SQLITE_FLOAT:
        return sqlite3_value_double(valor);
    case SQLITE_NULL:
        return QVariant(QMetaType::fromType<QString>());
    case SQLITE_BLOB:
        return QByteArray(static_cast<const char *>(sqlite3_value_blob(valor)),
                          sqlite3_value_bytes(valor));
    default:
        return QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_value_text(valor)),
                                 sqlite3_value_bytes(valor));
    }
}

// What the statement being prepared writes, as SQLite's authorizer reports it; null outside a
// preparation of InstrucaoSqlite (Qt's own, and SQLite's preparing again, report to nobody).
struct Escritas {
    QStringList tabelas;
    bool conexao = false;
};
Escritas *emPreparo = nullptr;

int AnotaAcao(void *, int acao, const char *nome, const char *, const char *, const char *) {
    if (!emPreparo)
        return SQLITE_OK;
    switch (acao) {
    case SQLITE_INSERT:
    case SQLITE_UPDATE:
    case SQLITE_DELETE: {
        const QString tabela = QString::fromUtf8(nome).toUpper();
        if (!emPreparo->tabelas.contains(tabela))
            emPreparo->tabelas.append(tabela);
        break;
    }
    case SQLITE_TRANSACTION:
    case SQLITE_SAVEPOINT:
        if (qstrcmp(nome, "ROLLBACK") == 0)
            emPreparo->conexao = true;
        break;
    case SQLITE_READ:
    case SQLITE_SELECT:
    case SQLITE_FUNCTION:
    case SQLITE_RECURSIVE:
    case SQLITE_PRAGMA:
        break;
    default: // the schema's statements, ATTACH, ANALYZE and the like
        emPreparo->conexao = true;
        break;
    }
    return SQLITE_OK;
}

// Binds one value at a position as the driver binds it; a text or blob is kept in ligado.
int Liga(sqlite3_stmt *stmt, int posicao, const QVariant &v, QByteArray &ligado) {
    const int tipo = v.typeId();
    if (NuloDoTipo(v, tipo))
        return sqlite3_bind_null(stmt, posicao);
    switch (tipo) {
    case QMetaType::QByteArray:
        ligado = Conteudo<QByteArray>(v);
        return sqlite3_bind_blob(stmt, posicao, ligado.constData(), int(ligado.size()),
                                 SQLITE_STATIC);
    case QMetaType::Int:
        return sqlite3_bind_int64(stmt, posicao, Conteudo<int>(v));
    case QMetaType::Bool:
        return sqlite3_bind_int64(stmt, posicao, Conteudo<bool>(v) ? 1 : 0);
    case QMetaType::UInt:
        return sqlite3_bind_int64(stmt, posicao, Conteudo<uint>(v));
    case QMetaType::LongLong:
        return sqlite3_bind_int64(stmt, posicao, Conteudo<qlonglong>(v));
    case QMetaType::Double:
        return sqlite3_bind_double(stmt, posicao, Conteudo<double>(v));
    case QMetaType::QString:
        CodificaTexto(Conteudo<QString>(v), ligado);
        break;
    case QMetaType::QDateTime:
        CodificaTexto(v.toDateTime().toString(Qt::ISODateWithMs), ligado);
        break;
    case QMetaType::QTime:
        CodificaTexto(v.toTime().toString(u"hh:mm:ss.zzz"), ligado);
        break;
    default:
        CodificaTexto(v.toString(), ligado);
        break;
    }
    return sqlite3_bind_text(stmt, posicao, ligado.constData(), int(ligado.size()), SQLITE_STATIC);
}
} // namespace

sqlite3 *ConexaoSqlite(const QSqlDatabase &db) {
    if (!db.isOpen())
        return nullptr;
    const QVariant handle = db.driver()->handle();
    if (!handle.isValid() || qstrcmp(handle.typeName(), "sqlite3*") != 0)
        return nullptr;
    return *static_cast<sqlite3 *const *>(handle.constData());
}

bool MesmoValorLigado(const QVariant &a, const QVariant &b) {
    const int tipo = a.typeId();
    if (tipo != b.typeId() || a.isNull() != b.isNull())
        return false;
    if (a.isNull())
        return true;
    switch (tipo) {
    case QMetaType::QString: {
        const QString x = Conteudo<QString>(a), y = Conteudo<QString>(b);
        return x.isNull() == y.isNull() && x == y;
    }
    case QMetaType::Double: {
        const double x = Conteudo<double>(a), y = Conteudo<double>(b);
        return x == y && std::signbit(x) == std::signbit(y);
    }
    case QMetaType::LongLong:
        return Conteudo<qlonglong>(a) == Conteudo<qlonglong>(b);
    case QMetaType::Int:
        return Conteudo<int>(a) == Conteudo<int>(b);
    case QMetaType::Bool:
        return Conteudo<bool>(a) == Conteudo<bool>(b);
    default:
        return false;
    }
}

void AnotaEscritas(sqlite3 *banco) {
    sqlite3_set_authorizer(banco, AnotaAcao, nullptr);
}

InstrucaoSqlite::InstrucaoSqlite(sqlite3 *conexao, const QString &sql, bool mantida)
    : banco(conexao) {
    Escritas anotadas;
    emPreparo = &anotadas;
    sqlite3_prepare16_v3(banco, sql.utf16(), int(sql.size() * sizeof(char16_t)),
                         mantida ? SQLITE_PREPARE_PERSISTENT : 0, &stmt, nullptr);
    emPreparo = nullptr;
    escritas = std::move(anotadas.tabelas);
    // A statement that writes and names no table (a pragma that sets, VACUUM) changes what any
    // table may hold.
    mudaConexao = anotadas.conexao || (stmt && !sqlite3_stmt_readonly(stmt) && escritas.isEmpty());
}

bool InstrucaoSqlite::SomenteLeitura() const {
    return stmt && sqlite3_stmt_readonly(stmt);
}

InstrucaoSqlite::~InstrucaoSqlite() {
    Finaliza();
}

void InstrucaoSqlite::Finaliza() {
    primeira = naLinha = false;
    sqlite3_finalize(stmt);
    stmt = nullptr;
}

bool InstrucaoSqlite::Executa(std::span<const QVariant *const> valores) {
    Encerra();
    codigoErro = SQLITE_OK;
    mensagemErro.clear();
    if (!stmt)
        return Falha(SQLITE_MISUSE, "statement finalized");
    if (sqlite3_bind_parameter_count(stmt) != qsizetype(valores.size()))
        return Falha(SQLITE_RANGE, "Parameter count mismatch");
    ligados.resize(valores.size());
    for (size_t i = 0; i < valores.size(); ++i) {
        if (Liga(stmt, int(i) + 1, *valores[i], ligados[i]) != SQLITE_OK) {
            Falha(sqlite3_extended_errcode(banco), sqlite3_errmsg(banco));
            sqlite3_reset(stmt);
            return false;
        }
    }
    const int r = sqlite3_step(stmt);
    if (r == SQLITE_ROW) {
        primeira = naLinha = true;
        colunas = sqlite3_column_count(stmt);
        return true;
    }
    if (r != SQLITE_DONE)
        Falha(sqlite3_extended_errcode(banco), sqlite3_errmsg(banco));
    sqlite3_reset(stmt);
    return r == SQLITE_DONE;
}

bool InstrucaoSqlite::Falha(int codigo, const char *mensagem) {
    codigoErro = codigo;
    mensagemErro = QString::fromUtf8(mensagem);
    return false;
}

bool InstrucaoSqlite::Proxima() {
    if (primeira) {
        primeira = false;
        return naLinha;
    }
    if (!naLinha)
        return false;
    const int r = sqlite3_step(stmt);
    if (r != SQLITE_ROW && r != SQLITE_DONE)
        Falha(sqlite3_extended_errcode(banco), sqlite3_errmsg(banco));
    if (r != SQLITE_ROW)
        Encerra();
    return naLinha;
}

QVariant InstrucaoSqlite::Valor(int coluna) const {
    if (!naLinha || coluna < 0 || coluna >= colunas)
        return QVariant();
    return ValorDaColuna(stmt, coluna);
}

QSqlRecord InstrucaoSqlite::Registro() const {
    if (!naLinha)
        return QSqlRecord();
    const int preparacao = sqlite3_stmt_status(stmt, SQLITE_STMTSTATUS_REPREPARE, 0);
    if (preparacao != campos.preparacao || campos.descritos.count() != colunas) {
        campos.descritos.clear();
        campos.tipos.assign(size_t(colunas), -1);
        for (int i = 0; i < colunas; ++i)
            campos.descritos.append(
                QSqlField(QString::fromUtf8(sqlite3_column_name(stmt, i)).remove(u'"'),
                          TipoDeclarado(sqlite3_column_decltype(stmt, i)),
                          QString::fromUtf8(sqlite3_column_table_name(stmt, i)).remove(u'"')));
        campos.preparacao = preparacao;
    }
    // A field whose SQLite type changed since the last row is described again.
    for (int i = 0; i < colunas; ++i) {
        const int tipo = sqlite3_column_type(stmt, i);
        if (tipo != campos.tipos[size_t(i)]) {
            QSqlField campo = campos.descritos.field(i);
            campo.setSqlType(tipo);
            campos.descritos.replace(i, campo);
            campos.tipos[size_t(i)] = tipo;
        }
    }
    QSqlRecord registro = campos.descritos;
    for (int i = 0; i < colunas; ++i)
        registro.setValue(i, ValorDaColuna(stmt, i));
    return registro;
}

int InstrucaoSqlite::LinhasAlteradas() const {
    return sqlite3_changes(banco);
}

qint64 InstrucaoSqlite::UltimaChave() const {
    return sqlite3_last_insert_rowid(banco);
}

void InstrucaoSqlite::Encerra() {
    if (naLinha)
        sqlite3_reset(stmt);
    primeira = naLinha = false;
}

} // namespace zovi
