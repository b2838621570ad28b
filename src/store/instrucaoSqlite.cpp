#include "store/instrucaoSqlite.h"

#include "store/consulta.h"

#include <QDateTime>
#include <QSqlField>
#include <QSqlResult>
#include <QTime>
#include <QVarLengthArray>

#include <array>
#include <cmath>
#include <cstring>

#include <sqlite3.h>

namespace zovi {

namespace {
// A value the driver binds as Null, of the variant's type: a Null variant, or a Null text, bytes,
// date or time. For the types named here the variant's own flag tells it without a call.
bool ValorNulo(const QVariant &v, int tipo) {
    const bool variantNulo = v.data_ptr().is_null;
    switch (tipo) {
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::Double:
    case QMetaType::Bool:
    case QMetaType::UInt:
        return variantNulo;
    case QMetaType::QString:
        return variantNulo || static_cast<const QString *>(v.constData())->isNull();
    case QMetaType::QByteArray:
        return variantNulo || static_cast<const QByteArray *>(v.constData())->isNull();
    case QMetaType::QDateTime:
        return variantNulo || static_cast<const QDateTime *>(v.constData())->isNull();
    case QMetaType::QDate:
        return variantNulo || static_cast<const QDate *>(v.constData())->isNull();
    case QMetaType::QTime:
        return variantNulo || static_cast<const QTime *>(v.constData())->isNull();
    default:
        return v.isNull();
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

// Short texts come back again and again (codes, marks, sheet names): the text last made of the
// same bytes, kept at a place found from them, is handed out shared instead of converting them
// again. The bytes are kept as the words that cover them, so that finding and comparing them
// costs a few loads; a text is the same function of its bytes either way.
constexpr int MaximoTextoCurto = 16;
struct TextoLidoCurto {
    quint64 inicio = 0, fim = 0; // the first and last eight bytes (four, or three picked, if fewer)
    int tamanho = -1;
    QString texto;
};
std::array<TextoLidoCurto, 512> textosCurtos; // read on the connection's one thread

// The value of a text of UTF-8 bytes, as QString::fromUtf8 makes it, shared when it is short.
QVariant ValorDeTexto(const char *bytes, int tamanho) {
    if (!bytes || tamanho <= 0 || tamanho > MaximoTextoCurto)
        return QString::fromUtf8(bytes, tamanho);
    // Two words that overlap cover every byte, so with the length they tell the text.
    quint64 inicio = 0, fim = 0;
    if (tamanho >= 8) {
        memcpy(&inicio, bytes, 8);
        memcpy(&fim, bytes + tamanho - 8, 8);
    } else if (tamanho >= 4) {
        quint32 a, b;
        memcpy(&a, bytes, 4);
        memcpy(&b, bytes + tamanho - 4, 4);
        inicio = a;
        fim = b;
    } else {
        inicio = quint64(quint8(bytes[0])) | quint64(quint8(bytes[tamanho / 2])) << 8 |
                 quint64(quint8(bytes[tamanho - 1])) << 16;
    }
    const quint64 mistura =
        (inicio * 0x9E3779B97F4A7C15ull) ^ (fim * 0xC2B2AE3D27D4EB4Full) ^ quint64(tamanho);
    TextoLidoCurto &guardado = textosCurtos[(mistura >> 40) % textosCurtos.size()];
    if (guardado.tamanho != tamanho || guardado.inicio != inicio || guardado.fim != fim) {
        guardado.texto = QString::fromUtf8(bytes, tamanho);
        guardado.inicio = inicio;
        guardado.fim = fim;
        guardado.tamanho = tamanho;
    }
    return QVariant(guardado.texto);
}

// A column's value of SQLite's type as the driver gives it, whole numbers aside (ValorDoSqlite
// reads those, the most of a row, without a frame of its own).
Q_NEVER_INLINE QVariant ValorNaoInteiro(sqlite3_value *valor, int tipo) {
    switch (tipo) {
    case SQLITE_FLOAT:
        return sqlite3_value_double(valor);
    case SQLITE_NULL:
        return QVariant(QMetaType::fromType<QString>());
    case SQLITE_BLOB:
        return QByteArray(static_cast<const char *>(sqlite3_value_blob(valor)),
                          sqlite3_value_bytes(valor));
    default: {
        const auto *texto = reinterpret_cast<const char *>(sqlite3_value_text(valor));
        return ValorDeTexto(texto, sqlite3_value_bytes(valor));
    }
    }
}

// A column's value of SQLite's type as the driver gives it.
Q_ALWAYS_INLINE QVariant ValorDoSqlite(sqlite3_value *valor, int tipo) {
    if (Q_LIKELY(tipo == SQLITE_INTEGER))
        return qlonglong(sqlite3_value_int64(valor));
    return ValorNaoInteiro(valor, tipo);
}
} // namespace

bool MesmoValorLigado(const QVariant &a, const QVariant &b) {
    const int tipo = a.data_ptr().typeId();
    if (tipo != b.data_ptr().typeId())
        return false;
    const bool nulo = VariantNulo(a);
    if (nulo != VariantNulo(b))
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
    static const QtPrivate::QMetaTypeInterface *tipoHandle = nullptr;
    const QSqlResult *resultado = consulta.result();
    if (!resultado)
        return nullptr;
    const QVariant handle = resultado->handle();
    const QVariant::Private &d = handle.data_ptr();
    if (!d.typeInterface())
        return nullptr;
    if (d.typeInterface() != tipoHandle) {
        if (qstrcmp(handle.typeName(), "sqlite3_stmt*") != 0)
            return nullptr;
        tipoHandle = d.typeInterface();
    }
    return d.get<sqlite3_stmt *>();
}

bool InstrucaoSqlite::Liga(sqlite3_stmt *stmt, int posicao, const QVariant &v, int tipo, bool nulo,
                           Ligado &ligado) {
    // What the comparison of the next run reads is kept with the value; a type that is never
    // compared is bound again on every run.
    ligado.tipo = tipo;
    ligado.nulo = nulo;
    if (nulo)
        return sqlite3_bind_null(stmt, posicao) == SQLITE_OK;
    int r = SQLITE_OK;
    switch (tipo) {
    case QMetaType::QByteArray:
        ligado.bytes = Conteudo<QByteArray>(v);
        r = sqlite3_bind_blob(stmt, posicao, ligado.bytes.constData(), int(ligado.bytes.size()),
                              SQLITE_STATIC);
        break;
    // sqlite3_bind_int binds the number as sqlite3_bind_int64 does.
    case QMetaType::Int:
        ligado.inteiro = Conteudo<int>(v);
        r = sqlite3_bind_int64(stmt, posicao, ligado.inteiro);
        break;
    case QMetaType::Bool:
        ligado.inteiro = Conteudo<bool>(v) ? 1 : 0;
        r = sqlite3_bind_int64(stmt, posicao, ligado.inteiro);
        break;
    case QMetaType::Double:
        ligado.real = Conteudo<double>(v);
        r = sqlite3_bind_double(stmt, posicao, ligado.real);
        break;
    case QMetaType::UInt:
        r = sqlite3_bind_int64(stmt, posicao, Conteudo<uint>(v));
        break;
    case QMetaType::LongLong:
        ligado.inteiro = Conteudo<qlonglong>(v);
        r = sqlite3_bind_int64(stmt, posicao, ligado.inteiro);
        break;
    case QMetaType::QDateTime:
        r = LigaTexto(stmt, posicao, v.toDateTime().toString(Qt::ISODateWithMs), true);
        break;
    case QMetaType::QTime:
        r = LigaTexto(stmt, posicao, v.toTime().toString(u"hh:mm:ss.zzz"), true);
        break;
    case QMetaType::QString:
        // The text lives in ligado, or in UTF-8 in its bytes (which SQLite takes as they are),
        // until the next run binds another value here.
        ligado.texto = Conteudo<QString>(v);
        if (TextoAscii(ligado.texto, ligado.bytes))
            r = sqlite3_bind_text(stmt, posicao, ligado.bytes.constData(), int(ligado.bytes.size()),
                                  SQLITE_STATIC);
        else
            r = LigaTexto(stmt, posicao, ligado.texto, false);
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
    // A statement still on a row of the last run lets go of it; any other was reset when its
    // run ended.
    sqlite3_stmt *const naoEncerrada = emUso;
    primeira = naLinha = false;
    emUso = executada = nullptr;
    sqlite3_stmt *stmt = Handle();
    if (!stmt)
        return false;
    if (naoEncerrada)
        sqlite3_reset(naoEncerrada);
    if (sqlite3_bind_parameter_count(stmt) != qsizetype(valores.size()))
        return false;
    // A value bound in the last run, the same again, stays bound.
    if (ligados.size() != valores.size())
        ligados.assign(valores.size(), Ligado());
    for (size_t i = 0, n = ligados.size(); i < n; ++i) {
        const QVariant &valor = *valores[i];
        Ligado &ligado = ligados[i];
        const QVariant::Private &d = valor.data_ptr();
        const int tipo = d.typeId();
        // The value is compared only with one of its type bound before, neither marked Null; a
        // Null text or one of another type goes to Liga.
        if (tipo == ligado.tipo && !ligado.nulo && !d.is_null) {
            bool mesmo = false;
            switch (tipo) {
            case QMetaType::LongLong:
                mesmo = d.get<qlonglong>() == ligado.inteiro;
                break;
            case QMetaType::Int:
                mesmo = d.get<int>() == ligado.inteiro;
                break;
            case QMetaType::QString: {
                const QString &texto = d.get<QString>();
                const qsizetype tamanho = texto.size();
                mesmo = !texto.isNull() && tamanho == ligado.texto.size() &&
                        (texto.constData() == ligado.texto.constData() ||
                         memcmp(texto.constData(), ligado.texto.constData(),
                                size_t(tamanho) * sizeof(QChar)) == 0);
                break;
            }
            case QMetaType::Double: {
                const double x = d.get<double>();
                mesmo = x == ligado.real && std::signbit(x) == std::signbit(ligado.real);
                break;
            }
            case QMetaType::Bool:
                mesmo = (d.get<bool>() ? 1 : 0) == ligado.inteiro;
                break;
            default:
                break;
            }
            if (mesmo)
                continue;
        }
        const bool nulo = ValorNulo(valor, tipo);
        if (!Liga(stmt, int(i) + 1, valor, tipo, nulo, ligado)) {
            ligados.clear();
            sqlite3_reset(stmt);
            return false;
        }
    }
    const int r = sqlite3_step(stmt);
    if (r == SQLITE_ROW) {
        emUso = executada = stmt;
        primeira = naLinha = true;
        colunas = sqlite3_column_count(stmt);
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
    if (!naLinha || coluna < 0 || coluna >= colunas)
        return QVariant();
    // The column looked up once and read as a value: the connection is used by one thread only,
    // so the value needs none of the statement's locking.
    sqlite3_value *valor = sqlite3_column_value(emUso, coluna);
    return ValorDoSqlite(valor, sqlite3_value_type(valor));
}

QSqlRecord InstrucaoSqlite::Registro() const {
    sqlite3_stmt *stmt = emUso;
    if (!naLinha)
        return QSqlRecord();
    // The columns' names, types and tables, described once for each preparation of the text
    // (SQLite prepares it again when the schema changes).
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
    // A field whose SQLite type changed is described again; the row's values go into a copy.
    QVarLengthArray<sqlite3_value *, 32> valores(colunas);
    for (int i = 0; i < colunas; ++i) {
        valores[i] = sqlite3_column_value(stmt, i);
        const int tipo = sqlite3_value_type(valores[i]);
        if (tipo != campos.tipos[size_t(i)]) {
            QSqlField campo = campos.descritos.field(i);
            campo.setSqlType(tipo);
            campos.descritos.replace(i, campo);
            campos.tipos[size_t(i)] = tipo;
        }
    }
    QSqlRecord registro = campos.descritos;
    for (int i = 0; i < colunas; ++i)
        registro.setValue(i, ValorDoSqlite(valores[i], campos.tipos[size_t(i)]));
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
