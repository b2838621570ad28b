#include "store/instrucaoSqlite.h"

#include "store/moeda.h"

#include <QDateTime>
#include <QSqlDriver>
#include <QSqlField>
#include <QStringEncoder>
#include <QTime>

#include <cmath>
#include <type_traits>

#include <sqlite3.h>

namespace zovi {

namespace {
// The value of a variant whose type is known to be T, where it stands.
template <typename T> const T &Guardado(const QVariant &v) {
    return *static_cast<const T *>(v.constData());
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

// A column's value as SQLite holds it, as a QVariant (the driver's: Null as a Null QString) or a
// ValorSqlite. The column is looked up once and read as a value: the connection is used by one
// thread only, so the value needs none of the statement's locking.
template <typename Valor> Valor DaColuna(sqlite3_stmt *stmt, int coluna) {
    sqlite3_value *valor = sqlite3_column_value(stmt, coluna);
    switch (sqlite3_value_type(valor)) {
    case SQLITE_INTEGER:
        return Valor(qlonglong(sqlite3_value_int64(valor)));
    case SQLITE_FLOAT:
        return Valor(sqlite3_value_double(valor));
    case SQLITE_NULL:
        if constexpr (std::is_same_v<Valor, QVariant>)
            return QVariant(QMetaType::fromType<QString>());
        else
            return std::monostate();
    case SQLITE_BLOB:
        return Valor(QByteArray(static_cast<const char *>(sqlite3_value_blob(valor)),
                                sqlite3_value_bytes(valor)));
    default:
        return Valor(QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_value_text(valor)),
                                       sqlite3_value_bytes(valor)));
    }
}

// What the statement being prepared writes, as SQLite's authorizer reports it; null outside a
// preparation of InstrucaoSqlite (Qt's own, and SQLite's preparing again, report to nobody).
struct Escritas {
    QStringList tabelas;
    QStringList temporarias; // tables of the temp schema a statement creates or drops
    bool conexao = false;
    bool desfaz = false;
};

void Anota(QStringList &lista, const char *nome) {
    const QString tabela = QString::fromUtf8(nome).toUpper();
    if (!lista.contains(tabela))
        lista.append(tabela);
}
Escritas *emPreparo = nullptr;

int AnotaAcao(void *, int acao, const char *nome, const char *tabela, const char *banco,
              const char *) {
    if (!emPreparo)
        return SQLITE_OK;
    switch (acao) {
    case SQLITE_INSERT:
    case SQLITE_UPDATE:
    case SQLITE_DELETE:
        Anota(emPreparo->tabelas, nome);
        break;
    case SQLITE_CREATE_TABLE:
    case SQLITE_DROP_TABLE:
    case SQLITE_CREATE_VIEW:
    case SQLITE_DROP_VIEW:
    case SQLITE_CREATE_TEMP_TABLE:
    case SQLITE_DROP_TEMP_TABLE:
    case SQLITE_CREATE_TEMP_VIEW:
    case SQLITE_DROP_TEMP_VIEW:
        if (qstrcmp(banco, "temp") == 0)
            Anota(emPreparo->temporarias, nome);
        else
            emPreparo->conexao = true;
        break;
    case SQLITE_CREATE_INDEX:
    case SQLITE_DROP_INDEX:
    case SQLITE_CREATE_TRIGGER:
    case SQLITE_DROP_TRIGGER:
    case SQLITE_CREATE_TEMP_INDEX:
    case SQLITE_DROP_TEMP_INDEX:
    case SQLITE_CREATE_TEMP_TRIGGER:
    case SQLITE_DROP_TEMP_TRIGGER:
        if (qstrcmp(banco, "temp") == 0)
            Anota(emPreparo->temporarias, tabela);
        else
            emPreparo->conexao = true;
        break;
    case SQLITE_TRANSACTION:
    case SQLITE_SAVEPOINT:
        if (qstrcmp(nome, "ROLLBACK") == 0)
            emPreparo->desfaz = true;
        break;
    case SQLITE_READ:
    case SQLITE_SELECT:
    case SQLITE_FUNCTION:
    case SQLITE_RECURSIVE:
    case SQLITE_PRAGMA:
    case SQLITE_REINDEX: // rebuilds an index, as making one does: no value changes
    // Another database's tables are read by an unqualified name only when neither the temp
    // schema nor the database's own has it: what the program reads stays the same.
    case SQLITE_ATTACH:
    case SQLITE_DETACH:
        break;
    default: // the schema's statements, ATTACH, ANALYZE and the like
        emPreparo->conexao = true;
        break;
    }
    return SQLITE_OK;
}

// Binds one value at a position as the driver binds it; a text or blob is kept in ligado.
int Liga(sqlite3_stmt *stmt, int posicao, const QVariant &v, QByteArray &ligado) {
    if (v.isNull())
        return sqlite3_bind_null(stmt, posicao);
    switch (v.typeId()) {
    case QMetaType::LongLong:
        return sqlite3_bind_int64(stmt, posicao, Guardado<qlonglong>(v));
    case QMetaType::Int:
        return sqlite3_bind_int64(stmt, posicao, Guardado<int>(v));
    case QMetaType::Double:
        return sqlite3_bind_double(stmt, posicao, Guardado<double>(v));
    case QMetaType::Bool:
        return sqlite3_bind_int64(stmt, posicao, Guardado<bool>(v) ? 1 : 0);
    case QMetaType::UInt:
        return sqlite3_bind_int64(stmt, posicao, Guardado<uint>(v));
    case QMetaType::QString: {
        const QString &texto = Guardado<QString>(v);
        if (texto.isNull())
            return sqlite3_bind_null(stmt, posicao);
        CodificaTexto(texto, ligado);
        break;
    }
    case QMetaType::QByteArray:
        if (Guardado<QByteArray>(v).isNull())
            return sqlite3_bind_null(stmt, posicao);
        ligado = Guardado<QByteArray>(v);
        return sqlite3_bind_blob(stmt, posicao, ligado.constData(), int(ligado.size()),
                                 SQLITE_STATIC);
    case QMetaType::QDateTime:
        if (Guardado<QDateTime>(v).isNull())
            return sqlite3_bind_null(stmt, posicao);
        CodificaTexto(v.toDateTime().toString(Qt::ISODateWithMs), ligado);
        break;
    case QMetaType::QDate:
        if (Guardado<QDate>(v).isNull())
            return sqlite3_bind_null(stmt, posicao);
        CodificaTexto(v.toString(), ligado);
        break;
    case QMetaType::QTime:
        if (Guardado<QTime>(v).isNull())
            return sqlite3_bind_null(stmt, posicao);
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

QVariant VarianteDe(ValorSqlite valor) {
    switch (valor.index()) {
    case 1:
        return qlonglong(*std::get_if<qint64>(&valor));
    case 2:
        return *std::get_if<double>(&valor);
    case 3:
        return std::move(*std::get_if<QString>(&valor));
    case 4:
        return std::move(*std::get_if<QByteArray>(&valor));
    default:
        return QVariant(QMetaType::fromType<QString>());
    }
}

Moeda MoedaArmazenada(const ValorSqlite &valor) {
    if (const qint64 *inteiro = std::get_if<qint64>(&valor))
        return Moeda::DeBruto(*inteiro);
    if (std::holds_alternative<std::monostate>(valor))
        return Moeda();
    return Moeda::DeVariant(VarianteDe(valor));
}

ValorSqlite TipadoDe(const QVariant &valor) {
    if (valor.isNull())
        return std::monostate();
    switch (valor.typeId()) {
    case QMetaType::LongLong:
    case QMetaType::Int:
        return qint64(valor.toLongLong());
    case QMetaType::Double:
        return valor.toDouble();
    case QMetaType::QByteArray:
        return valor.toByteArray();
    default:
        return valor.toString();
    }
}

ValorSqlite LinhaConsulta::ValorTipado(int coluna) const {
    return instrucao ? instrucao->ValorTipado(coluna) : TipadoDe(consulta->value(coluna));
}

void LinhaConsulta::AcrescentaTipados(int primeira, std::vector<ValorSqlite> &destino) const {
    if (instrucao)
        return instrucao->AcrescentaTipados(primeira, destino);
    const int colunas = consulta->record().count();
    for (int c = primeira; c < colunas; ++c)
        destino.push_back(ValorTipado(c));
}

QVariant ValorEmLote::Variante() const {
    switch (tipo) {
    case Tipo::Inteiro:
        return qlonglong(inteiro);
    case Tipo::Texto:
        return texto;
    case Tipo::Nulo:
        break;
    }
    return QVariant();
}

bool MesmoValorLigado(const QVariant &a, const QVariant &b) {
    const int tipo = a.typeId();
    const bool nulo = a.isNull();
    if (tipo != b.typeId() || nulo != b.isNull())
        return false;
    if (nulo)
        return true;
    switch (tipo) {
    case QMetaType::QString: {
        const QString &x = Guardado<QString>(a), &y = Guardado<QString>(b);
        return x.isNull() == y.isNull() && x == y;
    }
    case QMetaType::Double: {
        const double x = Guardado<double>(a), y = Guardado<double>(b);
        return x == y && std::signbit(x) == std::signbit(y);
    }
    case QMetaType::LongLong:
        return Guardado<qlonglong>(a) == Guardado<qlonglong>(b);
    case QMetaType::Int:
        return Guardado<int>(a) == Guardado<int>(b);
    case QMetaType::Bool:
        return Guardado<bool>(a) == Guardado<bool>(b);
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
    desfaz = anotadas.desfaz;
    // A table of the temp schema made or dropped changes what its name reads, and the schema of
    // that name alone, unless it hides a table of the database's own (as one named alike does).
    for (const QString &temporaria : std::as_const(anotadas.temporarias)) {
        if (sqlite3_table_column_metadata(banco, "main", temporaria.toUtf8().constData(), nullptr,
                                          nullptr, nullptr, nullptr, nullptr, nullptr) == SQLITE_OK)
            anotadas.conexao = true;
        else if (!anotadas.tabelas.contains(temporaria))
            anotadas.tabelas.append(temporaria);
    }
    for (const QString &tabela : std::as_const(anotadas.tabelas))
        escritas.append(TabelaAvisada(tabela));
    mudaEsquema = !anotadas.temporarias.isEmpty();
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

int InstrucaoSqlite::LigaValor(int posicao, const QVariant *valor, QByteArray &ligado) {
    return Liga(stmt, posicao, *valor, ligado);
}

// As Liga binds the variant of the value's type.
int InstrucaoSqlite::LigaValor(int posicao, const ValorEmLote &valor, QByteArray &ligado) {
    switch (valor.tipo) {
    case ValorEmLote::Tipo::Inteiro:
        return sqlite3_bind_int64(stmt, posicao, valor.inteiro);
    case ValorEmLote::Tipo::Texto:
        if (valor.texto.isNull())
            break;
        CodificaTexto(valor.texto, ligado);
        return sqlite3_bind_text(stmt, posicao, ligado.constData(), int(ligado.size()),
                                 SQLITE_STATIC);
    case ValorEmLote::Tipo::Nulo:
        break;
    }
    return sqlite3_bind_null(stmt, posicao);
}

// As Liga binds the value's variant (VarianteDe).
int InstrucaoSqlite::LigaValor(int posicao, const ValorSqlite *valor, QByteArray &ligado) {
    switch (valor->index()) {
    case 1:
        return sqlite3_bind_int64(stmt, posicao, *std::get_if<qint64>(valor));
    case 2:
        return sqlite3_bind_double(stmt, posicao, *std::get_if<double>(valor));
    case 3:
        if (const QString &texto = *std::get_if<QString>(valor); !texto.isNull()) {
            CodificaTexto(texto, ligado);
            return sqlite3_bind_text(stmt, posicao, ligado.constData(), int(ligado.size()),
                                     SQLITE_STATIC);
        }
        break;
    case 4:
        if (const QByteArray &bytes = *std::get_if<QByteArray>(valor); !bytes.isNull()) {
            ligado = bytes;
            return sqlite3_bind_blob(stmt, posicao, ligado.constData(), int(ligado.size()),
                                     SQLITE_STATIC);
        }
        break;
    }
    return sqlite3_bind_null(stmt, posicao);
}

template <typename Lugar> bool InstrucaoSqlite::LigaEExecuta(std::span<const Lugar> valores) {
    Encerra();
    codigoErro = SQLITE_OK;
    mensagemErro.clear();
    if (!stmt)
        return Falha(SQLITE_MISUSE, "statement finalized");
    if (sqlite3_bind_parameter_count(stmt) != qsizetype(valores.size()))
        return Falha(SQLITE_RANGE, "Parameter count mismatch");
    ligados.resize(valores.size());
    for (size_t i = 0; i < valores.size(); ++i) {
        if (LigaValor(int(i) + 1, valores[i], ligados[i]) != SQLITE_OK) {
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

bool InstrucaoSqlite::Executa(std::span<const QVariant *const> valores) {
    return LigaEExecuta(valores);
}

bool InstrucaoSqlite::Executa(std::span<const ValorEmLote> valores) {
    return LigaEExecuta(valores);
}

bool InstrucaoSqlite::Executa(std::span<const ValorSqlite *const> valores) {
    return LigaEExecuta(valores);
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
    return DaColuna<QVariant>(stmt, coluna);
}

ValorSqlite InstrucaoSqlite::ValorTipado(int coluna) const {
    if (!naLinha || coluna < 0 || coluna >= colunas)
        return std::monostate();
    return DaColuna<ValorSqlite>(stmt, coluna);
}

void InstrucaoSqlite::AcrescentaTipados(int primeira, std::vector<ValorSqlite> &destino) const {
    if (!naLinha)
        return;
    for (int c = std::max(primeira, 0); c < colunas; ++c)
        destino.push_back(DaColuna<ValorSqlite>(stmt, c));
}

qint64 InstrucaoSqlite::Inteiro(int coluna) const {
    if (!naLinha || coluna < 0 || coluna >= colunas)
        return 0;
    return sqlite3_column_int64(stmt, coluna);
}

QString InstrucaoSqlite::Texto(int coluna) const {
    if (!naLinha || coluna < 0 || coluna >= colunas)
        return QString();
    // Looked up once, as DaColuna does, for the text and its length.
    sqlite3_value *valor = sqlite3_column_value(stmt, coluna);
    const auto *texto = reinterpret_cast<const char *>(sqlite3_value_text(valor));
    if (!texto)
        return QString();
    return QString::fromUtf8(texto, sqlite3_value_bytes(valor));
}

QByteArrayView InstrucaoSqlite::Bytes(int coluna) const {
    if (!naLinha || coluna < 0 || coluna >= colunas)
        return {};
    sqlite3_value *valor = sqlite3_column_value(stmt, coluna);
    const auto *texto = reinterpret_cast<const char *>(sqlite3_value_text(valor));
    return texto ? QByteArrayView(texto, sqlite3_value_bytes(valor)) : QByteArrayView();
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
        registro.setValue(i, DaColuna<QVariant>(stmt, i));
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
