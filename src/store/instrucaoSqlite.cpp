#include "store/instrucaoSqlite.h"

#include "store/consulta.h"

#include <QDateTime>
#include <QSqlField>
#include <QSqlResult>
#include <QTime>
#include <QVarLengthArray>

#include <cmath>

#include <sqlite3.h>

namespace zovi {

namespace {
// A value the driver binds as Null, of the variant's type: a Null variant, or a Null text, bytes,
// date or time.
bool ValorNulo(const QVariant &v, int tipo) {
    switch (tipo) {
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::Double:
    case QMetaType::Bool:
    case QMetaType::UInt:
        // What isNull() tells of a variant of a type that is not a pointer, read in place.
        return v.data_ptr().is_null;
    default:
        break;
    }
    if (v.isNull())
        return true;
    switch (tipo) {
    case QMetaType::QString:
        return static_cast<const QString *>(v.constData())->isNull();
    case QMetaType::QByteArray:
        return static_cast<const QByteArray *>(v.constData())->isNull();
    case QMetaType::QDateTime:
        return static_cast<const QDateTime *>(v.constData())->isNull();
    case QMetaType::QDate:
        return static_cast<const QDate *>(v.constData())->isNull();
    case QMetaType::QTime:
        return static_cast<const QTime *>(v.constData())->isNull();
    default:
        return false;
    }
}

template <typename T> const T &Conteudo(const QVariant &v) {
    return *static_cast<const T *>(v.constData());
}

// Whether two values of the type, neither a Null variant, are the same (a Null text binds as
// Null, an empty one does not).
bool MesmoConteudo(int tipo, const QVariant &ligado, const QVariant &valor) {
    switch (tipo) {
    case QMetaType::QString: {
        const QString &x = Conteudo<QString>(ligado);
        const QString &y = Conteudo<QString>(valor);
        return x.isNull() == y.isNull() && x == y;
    }
    case QMetaType::Double: {
        const double x = Conteudo<double>(ligado), y = Conteudo<double>(valor);
        return x == y && std::signbit(x) == std::signbit(y);
    }
    case QMetaType::LongLong:
        return Conteudo<qlonglong>(ligado) == Conteudo<qlonglong>(valor);
    case QMetaType::Int:
        return Conteudo<int>(ligado) == Conteudo<int>(valor);
    case QMetaType::Bool:
        return Conteudo<bool>(ligado) == Conteudo<bool>(valor);
    default:
        return false;
    }
}

// An ASCII text as UTF-8, the database's own encoding, written into the buffer that keeps it
// bound; false, the buffer then of no use, for a text with any other character.
bool TextoAscii(const QString &texto, QByteArray &destino) {
    const qsizetype tamanho = texto.size();
    destino.resize(tamanho);
    char *d = destino.data();
    const QChar *c = texto.constData();
    for (qsizetype i = 0; i < tamanho; ++i) {
        if (c[i].unicode() >= 0x80)
            return false;
        d[i] = char(c[i].unicode());
    }
    return true;
}

int LigaTexto(sqlite3_stmt *stmt, int posicao, const QString &texto, bool copia) {
    return sqlite3_bind_text16(stmt, posicao, texto.utf16(), int(texto.size() * sizeof(char16_t)),
                               copia ? SQLITE_TRANSIENT : SQLITE_STATIC);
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
} // namespace

bool MesmoValorLigado(const QVariant &a, const QVariant &b) {
    const int tipo = a.typeId();
    if (tipo != b.typeId())
        return false;
    const bool nulo = a.isNull();
    if (nulo != b.isNull())
        return false;
    return nulo || MesmoConteudo(tipo, a, b);
}

InstrucaoSqlite::InstrucaoSqlite(const QString &sql, const QSqlDatabase &db) : consulta(db) {
    consulta.setForwardOnly(true);
    consulta.prepare(sql);
}

InstrucaoSqlite::~InstrucaoSqlite() {
    Encerra();
}

sqlite3_stmt *InstrucaoSqlite::Handle() const {
    // The driver's type of the handle, known by its name the first time.
    static QMetaType tipoHandle;
    const QSqlResult *resultado = consulta.result();
    if (!resultado)
        return nullptr;
    const QVariant handle = resultado->handle();
    if (!handle.isValid())
        return nullptr;
    if (handle.metaType() != tipoHandle) {
        if (qstrcmp(handle.typeName(), "sqlite3_stmt*") != 0)
            return nullptr;
        tipoHandle = handle.metaType();
    }
    return *static_cast<sqlite3_stmt *const *>(handle.constData());
}

bool InstrucaoSqlite::Liga(sqlite3_stmt *stmt, int posicao, const QVariant &v, int tipo, bool nulo,
                           QByteArray &utf8) {
    if (nulo)
        return sqlite3_bind_null(stmt, posicao) == SQLITE_OK;
    int r = SQLITE_OK;
    switch (tipo) {
    case QMetaType::QByteArray: {
        const QByteArray &bytes = Conteudo<QByteArray>(v);
        r = sqlite3_bind_blob(stmt, posicao, bytes.constData(), int(bytes.size()), SQLITE_STATIC);
        break;
    }
    case QMetaType::Int:
        r = sqlite3_bind_int(stmt, posicao, Conteudo<int>(v));
        break;
    case QMetaType::Bool:
        r = sqlite3_bind_int(stmt, posicao, Conteudo<bool>(v) ? 1 : 0);
        break;
    case QMetaType::Double:
        r = sqlite3_bind_double(stmt, posicao, Conteudo<double>(v));
        break;
    case QMetaType::UInt:
        r = sqlite3_bind_int64(stmt, posicao, Conteudo<uint>(v));
        break;
    case QMetaType::LongLong:
        r = sqlite3_bind_int64(stmt, posicao, Conteudo<qlonglong>(v));
        break;
    case QMetaType::QDateTime:
        r = LigaTexto(stmt, posicao, v.toDateTime().toString(Qt::ISODateWithMs), true);
        break;
    case QMetaType::QTime:
        r = LigaTexto(stmt, posicao, v.toTime().toString(u"hh:mm:ss.zzz"), true);
        break;
    case QMetaType::QString:
        // The text lives in ligados, or in UTF-8 in utf8 (which SQLite takes as it is), until the
        // next run binds another value here.
        if (TextoAscii(Conteudo<QString>(v), utf8))
            r = sqlite3_bind_text(stmt, posicao, utf8.constData(), int(utf8.size()), SQLITE_STATIC);
        else
            r = LigaTexto(stmt, posicao, Conteudo<QString>(v), false);
        break;
    default:
        r = LigaTexto(stmt, posicao, v.toString(), true);
        break;
    }
    return r == SQLITE_OK;
}

bool InstrucaoSqlite::Executa(const QVariantList &valores) {
    QVarLengthArray<const QVariant *, 32> ponteiros;
    for (const QVariant &v : valores)
        ponteiros.append(&v);
    return Executa(std::span<const QVariant *const>(ponteiros.constData(), ponteiros.size()));
}

bool InstrucaoSqlite::Executa(std::span<const QVariant *const> valores) {
    primeira = naLinha = false;
    emUso = executada = nullptr;
    sqlite3_stmt *stmt = Handle();
    if (!stmt)
        return false;
    if (sqlite3_reset(stmt) != SQLITE_OK ||
        sqlite3_bind_parameter_count(stmt) != qsizetype(valores.size())) {
        sqlite3_reset(stmt);
        return false;
    }
    // A value bound in the last run, the same again, stays bound.
    if (ligados.size() != qsizetype(valores.size())) {
        ligados = QVariantList(valores.size());
        ligadosNulos.assign(valores.size(), true);
        ligadosUtf8.assign(valores.size(), QByteArray());
    }
    for (qsizetype i = 0; i < ligados.size(); ++i) {
        const QVariant &valor = *valores[i];
        QVariant &ligado = ligados[i];
        const int tipo = valor.typeId();
        const bool nulo = ValorNulo(valor, tipo);
        if (!nulo && !ligadosNulos[i] && tipo == ligado.typeId() &&
            MesmoConteudo(tipo, ligado, valor))
            continue;
        ligado = valor;
        ligadosNulos[i] = nulo;
        if (!Liga(stmt, int(i) + 1, ligado, tipo, nulo, ligadosUtf8[size_t(i)])) {
            ligados.clear();
            sqlite3_reset(stmt);
            return false;
        }
    }
    const int r = sqlite3_step(stmt);
    if (r == SQLITE_ROW) {
        emUso = executada = stmt;
        primeira = naLinha = true;
        return true;
    }
    if (r == SQLITE_DONE) {
        sqlite3_reset(stmt);
        executada = stmt;
        return true;
    }
    ligados.clear();
    sqlite3_reset(stmt);
    return false;
}

bool InstrucaoSqlite::Proxima() {
    if (primeira) {
        primeira = false;
        return naLinha;
    }
    if (!naLinha)
        return false;
    naLinha = sqlite3_step(emUso) == SQLITE_ROW;
    if (!naLinha)
        Encerra();
    return naLinha;
}

QVariant InstrucaoSqlite::Valor(int coluna) const {
    sqlite3_stmt *stmt = emUso;
    if (!naLinha || coluna < 0 || coluna >= sqlite3_column_count(stmt))
        return QVariant();
    // The column looked up once and read as a value: the connection is used by one thread only,
    // so the value needs none of the statement's locking.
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
    default: {
        const auto *texto = reinterpret_cast<const char *>(sqlite3_value_text(valor));
        return QString::fromUtf8(texto, sqlite3_value_bytes(valor));
    }
    }
}

QSqlRecord InstrucaoSqlite::Registro() const {
    QSqlRecord registro;
    sqlite3_stmt *stmt = emUso;
    if (!naLinha)
        return registro;
    // The columns' names, types and tables, described once for each preparation of the text
    // (SQLite prepares it again when the schema changes).
    const int colunas = sqlite3_column_count(stmt);
    const int preparacao = sqlite3_stmt_status(stmt, SQLITE_STMTSTATUS_REPREPARE, 0);
    if (preparacao != campos.preparacao || campos.descritos.size() != colunas) {
        campos.descritos.clear();
        for (int i = 0; i < colunas; ++i)
            campos.descritos.append(
                QSqlField(QString::fromUtf8(sqlite3_column_name(stmt, i)).remove(u'"'),
                          TipoDeclarado(sqlite3_column_decltype(stmt, i)),
                          QString::fromUtf8(sqlite3_column_table_name(stmt, i)).remove(u'"')));
        campos.preparacao = preparacao;
    }
    for (int i = 0; i < colunas; ++i) {
        QSqlField campo = campos.descritos[i];
        campo.setSqlType(sqlite3_column_type(stmt, i));
        campo.setValue(Valor(i));
        registro.append(campo);
    }
    return registro;
}

int InstrucaoSqlite::LinhasAlteradas() const {
    return executada ? sqlite3_changes(sqlite3_db_handle(executada)) : 0;
}

qint64 InstrucaoSqlite::UltimaChave() const {
    return executada ? sqlite3_last_insert_rowid(sqlite3_db_handle(executada)) : 0;
}

void InstrucaoSqlite::Encerra() {
    primeira = naLinha = false;
    // A run that ended without a row was reset then.
    if (emUso)
        sqlite3_reset(emUso);
    emUso = executada = nullptr;
}

} // namespace zovi
