#include "store/consulta.h"

#include "store/avisosMudanca.h"
#include "store/erros.h"
#include "store/esquemaEmbutido.h"
#include "store/instrucaoSqlite.h"

#include <QCoreApplication>
#include <QHash>
#include <QSet>
#include <QSqlError>
#include <QSqlRecord>
#include <QVarLengthArray>

#include <sqlite3.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace zovi {

namespace {
// A table's columns, and their positions by upper-case name; the compiled table they were taken
// from, when they were.
struct EsquemaTabela {
    QList<ColunaEsquema> colunas;
    QHash<QString, qsizetype> porNome;
    const TabelaEmbutida *embutida = nullptr;
};
// A connection's schemas: whether its database is stamped as built from the compiled schema
// (found at its first table looked up), and the tables, as spelled by callers and in upper case.
struct EsquemasConexao {
    bool embutido = false;
    QHash<QString, std::shared_ptr<const EsquemaTabela>> porTabela;
};
// By connection.
QHash<QString, EsquemasConexao> esquemas;

// The transaction open on a connection: how many guards take part, whether one of the inner
// ones ended without being confirmed, and whether SQLite abandoned it after a failure (it rolls
// the whole transaction back on some I/O, full-disk and memory errors): from then on nothing more
// is written on the connection until the outer guard ends.
struct TransacaoAberta {
    int profundidade = 0;
    bool falhou = false;
    bool isoladas = false;
    bool perdida = false;
    quint64 falhasArquivo = 0; // FalhasDoArquivo() at BEGIN
    // What it wrote, as told to the listeners: told again when it, or a savepoint of it, is
    // rolled back (values read since may hold what is gone).
    QSet<TabelaAvisada> escritas;
    bool mudouConexao = false;
};

// By connection; an entry stays where it is while the run lasts.
std::map<QString, TransacaoAberta> transacoesAbertas;

TransacaoAberta &TransacaoDe(const QSqlDatabase &db) {
    return transacoesAbertas[db.connectionName()];
}

const QString TransacaoDesfeita =
    QStringLiteral("Transação desfeita: uma de suas etapas não foi concluída.");

void Avisa(const Mudanca &mudanca) {
    const auto aberta = transacoesAbertas.find(mudanca.conexao);
    if (aberta != transacoesAbertas.end() && aberta->second.profundidade > 0) {
        if (mudanca.avisada)
            aberta->second.escritas.insert(*mudanca.avisada);
        else
            aberta->second.mudouConexao = true;
    }
    AvisaMudanca(mudanca);
}

// Tells the listeners that anything on the connection may have changed; its schema is read again.
void AvisaConexao(const QSqlDatabase &db) {
    esquemas.remove(db.connectionName());
    Avisa(Mudanca(db.connectionName()));
}

// A rollback of the transaction open on the connection, or of a savepoint of it: what it wrote
// is told again.
void AvisaDesfeitas(const QSqlDatabase &db) {
    const TransacaoAberta &aberta = TransacaoDe(db);
    if (aberta.mudouConexao) {
        AvisaConexao(db);
        return;
    }
    const QList<TabelaAvisada> tabelas(aberta.escritas.cbegin(), aberta.escritas.cend());
    for (const TabelaAvisada tabela : tabelas)
        Avisa(Mudanca(db.connectionName(), tabela));
}

// Where the schemas are read from.
const TabelaAvisada EsquemaColunas(u"ESQUEMA_COLUNAS");

// After a statement ran, or failed: what it may have changed. A command that changed no row
// changed nothing (its triggers did not fire).
void AvisaEscritas(const QSqlDatabase &db, const InstrucaoSqlite &instrucao, bool falhou) {
    // The builder's description of the schema is the schema.
    if (instrucao.DesfazTransacao())
        AvisaDesfeitas(db);
    else if (instrucao.TabelasEscritas().contains(EsquemaColunas)) {
        // No longer the compiled schema's, for this opening or the next (the stamp goes with
        // the write, committed or rolled back with it).
        sqlite3_exec(ConexaoSqlite(db), "PRAGMA user_version = 0", nullptr, nullptr, nullptr);
        AvisaConexao(db);
    } else if (instrucao.MudaConexao())
        AvisaConexao(db);
    else if (!instrucao.TabelasEscritas().isEmpty() &&
             (falhou || instrucao.MudaEsquema() || instrucao.EmUso() ||
              instrucao.LinhasAlteradas() > 0)) {
        if (instrucao.MudaEsquema()) {
            // Only the schemas of the names it made or dropped are read again.
            auto &porTabela = esquemas[db.connectionName()].porTabela;
            porTabela.removeIf([&instrucao](const auto &item) {
                return instrucao.TabelasEscritas().contains(TabelaAvisada(item.key()));
            });
            // Rolled back, it would leave the schema read meanwhile wrong.
            TransacaoAberta &aberta = TransacaoDe(db);
            if (aberta.profundidade > 0)
                aberta.mudouConexao = true;
        }
        const QString conexao = db.connectionName();
        for (const TabelaAvisada tabela : instrucao.TabelasEscritas())
            Avisa(Mudanca(conexao, tabela));
    }
}

// Whether a transaction of ours is open on the connection but SQLite no longer has it; when it
// is first found so, what it had written is gone.
bool TransacaoPerdida(const QSqlDatabase &db, sqlite3 *banco) {
    TransacaoAberta &aberta = TransacaoDe(db);
    if (aberta.profundidade > 0 && !aberta.perdida && banco && sqlite3_get_autocommit(banco)) {
        aberta.perdida = true;
        AvisaDesfeitas(db);
    }
    return aberta.perdida;
}

// Before a statement runs: inside a transaction SQLite abandoned, nothing more is written (it
// would commit at once, on its own); a query still reads, so that the failure can be told.
void ConfereTransacao(const QSqlDatabase &db, sqlite3 *banco, const InstrucaoSqlite &instrucao) {
    if (TransacaoPerdida(db, banco) && !instrucao.SomenteLeitura())
        throw ErroZovi(Erro::ErroBanco, TransacaoDesfeita);
}

// What the driver adds to SQLite's message, so that an error reads as the driver's own would, in
// the driver's translation where one is installed.
enum class Fase { Preparacao, Execucao };

// A statement failed: what SQLite said of it, after noting whether it took the transaction with
// it.
[[noreturn]] void LancaFalha(const QSqlDatabase &db, sqlite3 *banco, int codigo,
                             const QString &mensagem, const QString &sql, Fase fase) {
    TransacaoPerdida(db, banco);
    LancaErroSqlite(
        codigo,
        mensagem + ' ' +
            (fase == Fase::Preparacao
                 ? QCoreApplication::translate("QSQLiteResult", "Unable to execute statement")
                 : QCoreApplication::translate("QSQLiteResult", "Unable to fetch row")),
        sql);
}

// An identifier: a letter or "_", then letters, digits or "_" (ASCII only).
bool NomeValido(const QString &nome) {
    if (nome.isEmpty())
        return false;
    for (qsizetype i = 0; i < nome.size(); ++i) {
        const char16_t c = nome[i].unicode();
        const bool letra = (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') || c == u'_';
        if (!letra && (i == 0 || c < u'0' || c > u'9'))
            return false;
    }
    return true;
}

std::shared_ptr<InstrucaoSqlite> InstrucaoDoTexto(const QString &sql, const QSqlDatabase &db,
                                                  sqlite3 *banco);

// Runs a kept query of the schema with the values bound, handing each row to le; false when
// SQLite refuses its text (a database without the builder's description). A run that fails
// throws: a description read in part must not stand for the table's.
bool LeDoEsquema(const QString &sql, ValoresLigados valores, const QSqlDatabase &db,
                 const std::function<void(const InstrucaoSqlite &)> &le) {
    sqlite3 *const banco = ConexaoSqlite(db);
    if (!banco)
        return false;
    const std::shared_ptr<InstrucaoSqlite> q = InstrucaoDoTexto(sql, db, banco);
    if (!q) {
        const int codigo = sqlite3_extended_errcode(banco);
        if (codigo == SQLITE_ERROR)
            return false;
        LancaFalha(db, banco, codigo, QString::fromUtf8(sqlite3_errmsg(banco)), sql,
                   Fase::Preparacao);
    }
    bool executada = q->Executa(valores);
    while (executada && q->Proxima())
        le(*q);
    q->Encerra();
    if (!executada || q->CodigoErro() != SQLITE_OK)
        LancaFalha(db, banco, q->CodigoErro(), q->MensagemErro(), sql, Fase::Execucao);
    return true;
}

// A table's columns and their upper-case names.
struct ColunasLidas {
    QList<ColunaEsquema> colunas;
    QStringList maiusculos;
};

// A table's columns and their positions by upper-case name (the first column of a name).
std::shared_ptr<const EsquemaTabela> Esquema(ColunasLidas lidas) {
    EsquemaTabela esquema{std::move(lidas.colunas), {}};
    for (qsizetype i = esquema.colunas.size() - 1; i >= 0; --i)
        esquema.porNome.insert(lidas.maiusculos[i], i);
    return std::make_shared<const EsquemaTabela>(std::move(esquema));
}

// A table of the compiled schema, its texts where the program holds them.
std::shared_ptr<const EsquemaTabela> Esquema(const TabelaEmbutida &tabela) {
    const auto texto = [](QStringView v) { return QString::fromRawData(v.data(), v.size()); };
    EsquemaTabela esquema{{}, {}, &tabela};
    esquema.colunas.reserve(qsizetype(tabela.colunas.size()));
    for (const ColunaEmbutida &c : tabela.colunas)
        esquema.colunas.append({texto(c.nome), texto(c.tipo), c.tamanho, c.chave, c.contador});
    for (qsizetype i = esquema.colunas.size() - 1; i >= 0; --i)
        esquema.porNome.insert(texto(tabela.colunas[size_t(i)].maiusculo), i);
    return std::make_shared<const EsquemaTabela>(std::move(esquema));
}

// Every table the builder described, by upper-case name, with its columns in their positions'
// order: the whole description in one pass along its key, each table's rows together. Empty
// when the database has none.
QHash<QString, std::shared_ptr<const EsquemaTabela>> TabelasDescritas(const QSqlDatabase &db) {
    QHash<QString, std::shared_ptr<const EsquemaTabela>> descritas;
    QString tabela;
    ColunasLidas lidas;
    const auto conclui = [&] {
        if (!lidas.colunas.isEmpty())
            descritas.insert(tabela.toUpper(), Esquema(std::exchange(lidas, {})));
    };
    LeDoEsquema(QStringLiteral("SELECT No_Tabela, No_Coluna, upper(No_Coluna), Tp_Coluna, "
                               "Nu_Tamanho, In_Chave, In_Contador FROM ESQUEMA_COLUNAS ORDER BY "
                               "No_Tabela, Nu_Posicao"),
                ValoresLigados(), db, [&](const InstrucaoSqlite &q) {
                    if (QString daLinha = q.Texto(0); daLinha != tabela) {
                        conclui();
                        tabela = std::move(daLinha);
                    }
                    lidas.colunas.append({q.Texto(1), q.Texto(3), int(q.Inteiro(4)),
                                          q.Inteiro(5) != 0, q.Inteiro(6) != 0});
                    lidas.maiusculos.append(q.Texto(2));
                });
    conclui();
    return descritas;
}

// A table the builder did not describe: SQLite's own description.
ColunasLidas ColunasSqlite(const QString &tabela, const QSqlDatabase &db) {
    ColunasLidas lidas;
    const QVariant nome(tabela);
    const QVariant *valores[] = {&nome};
    LeDoEsquema(QStringLiteral("SELECT name, upper(name) FROM pragma_table_info(?)"), valores, db,
                [&lidas](const InstrucaoSqlite &q) {
                    lidas.colunas.append({q.Texto(0), QString(), 0, false, false});
                    lidas.maiusculos.append(q.Texto(1));
                });
    return lidas;
}

// The stamp of a database built from the compiled schema, whose schema (its tables, indexes and
// triggers as SQLite keeps their texts) has the digest given: never 0, the stamp of none.
qint64 SeloDoEsquema(quint32 digesto) {
    const qint64 selo = (MarcaEsquemaEmbutido() ^ digesto) & 0x7fffffff;
    return selo != 0 ? selo : 1;
}

// The digest of the database's schema (every object's kind, names and text, in any order: a
// copy of the file or a compaction keeps it, any change of the schema changes it), and its stamp
// (user_version).
std::pair<quint32, qint64> DigestoESelo(const QSqlDatabase &db) {
    quint64 digesto = 0;
    LeDoEsquema(QStringLiteral("SELECT type, name, tbl_name, sql FROM sqlite_master"),
                ValoresLigados(), db, [&digesto](const InstrucaoSqlite &q) {
                    // FNV-1a by words, each text closed by its length; the object's digest mixed
                    // (murmur's finalizer) and summed, so that the order of the rows is not in it.
                    quint64 h = 14695981039346656037ull;
                    for (int c = 0; c < 4; ++c) {
                        const QByteArrayView texto = q.Bytes(c);
                        qsizetype i = 0;
                        for (quint64 palavra; i + 8 <= texto.size(); i += 8) {
                            std::memcpy(&palavra, texto.data() + i, 8);
                            h = (h ^ palavra) * 1099511628211ull;
                        }
                        for (; i < texto.size(); ++i)
                            h = (h ^ quint8(texto[i])) * 1099511628211ull;
                        h = (h ^ quint64(texto.size())) * 1099511628211ull;
                    }
                    h = (h ^ (h >> 33)) * 0xff51afd7ed558ccdull;
                    digesto += h ^ (h >> 33);
                });
    qint64 selo = 0;
    LeDoEsquema(QStringLiteral("PRAGMA user_version"), ValoresLigados(), db,
                [&selo](const InstrucaoSqlite &q) { selo = q.Inteiro(0); });
    return {quint32(digesto ^ (digesto >> 32)), selo};
}

// Whether the database is stamped as built from the compiled schema and kept it since: its
// description is then the compiled one.
bool DoEsquemaEmbutido(const QSqlDatabase &db) {
    const auto [digesto, selo] = DigestoESelo(db);
    return selo == SeloDoEsquema(digesto);
}

// The position of the column of that name, whatever its case; -1 when there is none.
int PosicaoNoEsquema(const EsquemaTabela &esquema, const QString &coluna) {
    const auto posicao = esquema.porNome.constFind(coluna.toUpper());
    if (posicao != esquema.porNome.constEnd())
        return int(*posicao);
    for (qsizetype i = 0; i < esquema.colunas.size(); ++i)
        if (esquema.colunas[i].nome.compare(coluna, Qt::CaseInsensitive) == 0)
            return int(i);
    return -1;
}

const EsquemaTabela &EsquemaEmCache(const QString &tabela, const QSqlDatabase &db) {
    {
        const auto &porTabela = esquemas[db.connectionName()].porTabela;
        const auto it = porTabela.constFind(tabela);
        if (it != porTabela.constEnd())
            return **it;
    }
    // At the connection's first table, the stamp is read, or else the description whole, before
    // the connection's entry is taken: a first statement on a new opening of the connection drops
    // what was kept of the earlier one.
    if (esquemas.value(db.connectionName()).porTabela.isEmpty()) {
        EsquemasConexao lidos;
        lidos.embutido = DoEsquemaEmbutido(db);
        if (!lidos.embutido)
            lidos.porTabela = TabelasDescritas(db);
        esquemas[db.connectionName()] = std::move(lidos);
    }
    // A name spelled another way finds the schema read under the upper-case one.
    const QString chave = tabela.toUpper();
    std::shared_ptr<const EsquemaTabela> esquema;
    if (const EsquemasConexao &lidos = esquemas[db.connectionName()]; !lidos.embutido)
        esquema = lidos.porTabela.value(chave);
    else if (const TabelaEmbutida *embutida = TabelaEmbutidaDe(chave))
        esquema = Esquema(*embutida);
    if (!esquema)
        esquema = Esquema(ColunasSqlite(tabela, db));
    auto &porTabela = esquemas[db.connectionName()].porTabela;
    porTabela.insert(chave, esquema);
    porTabela.insert(tabela, esquema);
    return *esquema;
}

// The statements kept for a connection, one per SQL text, prepared on the SQLite connection
// under it. EsqueceEsquema finalizes them, and FechaConexao calls it before the connection
// closes; a statement never runs on a connection other than the one it was prepared on.
struct InstrucoesConexao {
    sqlite3 *banco = nullptr;
    QHash<QString, std::shared_ptr<InstrucaoSqlite>> porTexto;
    int avulsas = 0; // statements of a text whose kept one is in a walk, alive meanwhile
};
std::map<QString, InstrucoesConexao> instrucoes; // by connection; entries stay where they are
// Room for what a session runs (sheets, recalculation, writing and import): past it the
// statements not in a walk are finalized and prepared again as they are needed.
constexpr qsizetype MaximoMantidas = 1024;

// The statement of the text on the connection, ready to run: the kept one, or, while that one
// hands out the rows of a walk, one of its own for this run. nullptr when SQLite refuses the
// text (its code and message are then the connection's).
std::shared_ptr<InstrucaoSqlite> InstrucaoDoTexto(const QString &sql, const QSqlDatabase &db,
                                                  sqlite3 *banco) {
    InstrucoesConexao &conexao = instrucoes[db.connectionName()];
    if (conexao.banco != banco) {
        // Statements kept for an earlier opening of the connection would mean it was closed
        // without finalizing them.
        Q_ASSERT_X(conexao.porTexto.isEmpty() && conexao.avulsas == 0, "InstrucaoDoTexto",
                   "connection closed without FechaConexao");
        conexao.porTexto.clear();
        // Another opening the store did not tell of (EsqueceEsquema tells of its own and
        // forgets the connection): what was read from the name's earlier one no longer holds.
        if (conexao.banco)
            AvisaConexao(db);
        conexao.banco = banco;
        AnotaEscritas(banco);
    }
    const auto it = conexao.porTexto.constFind(sql);
    if (it != conexao.porTexto.constEnd()) {
        if (!(*it)->EmUso())
            return *it;
        auto propria = std::shared_ptr<InstrucaoSqlite>(new InstrucaoSqlite(banco, sql, false),
                                                        [&conexao](InstrucaoSqlite *q) {
                                                            --conexao.avulsas;
                                                            delete q;
                                                        });
        ++conexao.avulsas;
        return propria->Preparada() ? propria : nullptr;
    }
    auto nova = std::make_shared<InstrucaoSqlite>(banco, sql, true);
    if (!nova->Preparada())
        return nullptr;
    if (conexao.porTexto.size() >= MaximoMantidas)
        conexao.porTexto.removeIf([](const auto &item) { return !item.value()->EmUso(); });
    conexao.porTexto.insert(sql, nova);
    return nova;
}

// A run of a kept statement: its rows are let go of (Encerra) when the run ends, however it
// ends. Held here, the statement lives on even if the cache lets go of it meanwhile.
class Execucao {
public:
    explicit Execucao(std::shared_ptr<InstrucaoSqlite> instrucao = nullptr)
        : instrucao(std::move(instrucao)) {}
    ~Execucao() {
        if (instrucao)
            instrucao->Encerra();
    }
    Execucao(Execucao &&) = default;
    Execucao &operator=(Execucao &&) = delete;

    explicit operator bool() const { return instrucao != nullptr; }
    InstrucaoSqlite *operator->() const { return instrucao.get(); }
    InstrucaoSqlite &operator*() const { return *instrucao; }

private:
    std::shared_ptr<InstrucaoSqlite> instrucao;
};

// The statement of the text run with the values (ValoresLigados, or a batch's rows). A statement
// that fails is never run again: its own code and message are thrown. Empty only on a connection
// that is not SQLite's or is closed, for the driver to tell.
template <typename Valores>
Execucao ExecutaPreparada(const QString &sql, Valores valores, const QSqlDatabase &db) {
    sqlite3 *const banco = ConexaoSqlite(db);
    if (!banco)
        return Execucao();
    std::shared_ptr<InstrucaoSqlite> instrucao = InstrucaoDoTexto(sql, db, banco);
    if (!instrucao)
        LancaFalha(db, banco, sqlite3_extended_errcode(banco),
                   QString::fromUtf8(sqlite3_errmsg(banco)), sql, Fase::Preparacao);
    ConfereTransacao(db, banco, *instrucao);
    const bool executada = instrucao->Executa(valores);
    AvisaEscritas(db, *instrucao, !executada);
    if (!executada)
        LancaFalha(db, banco, instrucao->CodigoErro(), instrucao->MensagemErro(), sql,
                   Fase::Execucao);
    return Execucao(std::move(instrucao));
}

// After the rows of a walk: an error that ended them is thrown.
void ConfereFimDasLinhas(const Execucao &instrucao, const QString &sql, const QSqlDatabase &db) {
    if (instrucao->CodigoErro() != SQLITE_OK)
        LancaFalha(db, ConexaoSqlite(db), instrucao->CodigoErro(), instrucao->MensagemErro(), sql,
                   Fase::Execucao);
}

// A list's values as ValoresLigados.
class Ponteiros {
public:
    explicit Ponteiros(const QVariantList &valores) {
        for (const QVariant &v : valores)
            ponteiros.append(&v);
    }
    operator ValoresLigados() const { return {ponteiros.constData(), size_t(ponteiros.size())}; }

private:
    QVarLengthArray<const QVariant *, 32> ponteiros;
};

// Bound values as the driver binds them, for a connection that is not SQLite's.
QVariant DoLugar(const QVariant *valor) {
    return *valor;
}
QVariant DoLugar(const ValorSqlite *valor) {
    return VarianteDe(*valor);
}
template <typename Lugar> QVariantList Lista(std::span<const Lugar *const> valores) {
    QVariantList lista;
    lista.reserve(qsizetype(valores.size()));
    for (const Lugar *v : valores)
        lista.append(DoLugar(v));
    return lista;
}

// ExecutaComando's and ExecutaInsercao's runs, over either kind of bound values.
template <typename Valores>
int Comando(const QString &sql, Valores valores, const QSqlDatabase &db) {
    if (const auto q = ExecutaPreparada(sql, valores, db))
        return q->LinhasAlteradas();
    return Executa(sql, Lista(valores), db).numRowsAffected();
}

template <typename Valores>
qint64 Insercao(const QString &sql, Valores valores, const QSqlDatabase &db) {
    if (const auto q = ExecutaPreparada(sql, valores, db))
        return q->UltimaChave();
    return Executa(sql, Lista(valores), db).lastInsertId().toLongLong();
}

// Runs a savepoint statement, kept prepared like the commands (every record of an import is a
// step of its own); false when it failed or could not run (the transaction may be gone), its
// error then in erro when asked for.
bool ExecutaPontoSalvamento(const QSqlDatabase &db, const QString &sql,
                            std::optional<ErroZovi> *erro = nullptr) {
    // Outside a transaction a savepoint would begin one of its own.
    if (TransacaoPerdida(db, ConexaoSqlite(db))) {
        if (erro)
            erro->emplace(Erro::ErroBanco, TransacaoDesfeita);
        return false;
    }
    try {
        if (!ExecutaPreparada(sql, ValoresLigados(), db))
            Executa(sql, {}, db);
        return true;
    } catch (const ErroZovi &falha) {
        if (erro)
            erro->emplace(falha);
        return false;
    }
}
// The statements of the savepoint of an inner guard at a depth, made once per depth (every
// record of an import opens and releases one).
struct PontoSalvamento {
    QString salva, desfaz, libera;
};
// By depth, for the run; each stays where it is.
std::vector<std::unique_ptr<const PontoSalvamento>> pontos;

const PontoSalvamento &PontoDaProfundidade(int profundidade) {
    while (qsizetype(pontos.size()) <= profundidade) {
        const QString nome = "etapa" + QString::number(pontos.size());
        pontos.push_back(std::make_unique<const PontoSalvamento>(
            PontoSalvamento{"SAVEPOINT " + nome, "ROLLBACK TO " + nome, "RELEASE " + nome}));
    }
    return *pontos[size_t(profundidade)];
}
} // namespace

QSqlQuery Executa(const QString &sql, const QVariantList &valores, const QSqlDatabase &db) {
    sqlite3 *const banco = ConexaoSqlite(db);
    // The kept statement of the text tells what it may change (prepared before it runs: a
    // statement that changes the schema may not prepare after).
    const std::shared_ptr<InstrucaoSqlite> instrucao =
        banco ? InstrucaoDoTexto(sql, db, banco) : nullptr;
    if (instrucao)
        ConfereTransacao(db, banco, *instrucao);
    QSqlQuery q(db);
    q.setForwardOnly(true);
    bool executada = q.prepare(sql);
    if (executada) {
        for (const auto &v : valores)
            q.addBindValue(v);
        executada = q.exec();
    }
    if (instrucao)
        AvisaEscritas(db, *instrucao, !executada);
    if (!executada) {
        TransacaoPerdida(db, banco);
        LancaErroBanco(q.lastError(), sql);
    }
    return q;
}

QVariant ValorUnico(const QString &sql, const QVariantList &valores, const QSqlDatabase &db) {
    if (const auto q = ExecutaPreparada(sql, Ponteiros(valores), db))
        return q->Proxima() ? q->Valor(0) : QVariant();
    QSqlQuery q = Executa(sql, valores, db); // not SQLite's: the driver tells
    return q.next() ? q.value(0) : QVariant();
}

std::optional<QSqlRecord> PrimeiraLinha(const QString &sql, const QVariantList &valores,
                                        const QSqlDatabase &db) {
    if (const auto q = ExecutaPreparada(sql, Ponteiros(valores), db))
        return q->Proxima() ? std::optional<QSqlRecord>(q->Registro()) : std::nullopt;
    QSqlQuery q = Executa(sql, valores, db);
    return q.next() ? std::optional<QSqlRecord>(q.record()) : std::nullopt;
}

void PercorreConsulta(const QString &sql, const QVariantList &valores,
                      const std::function<void(const LinhaConsulta &)> &trata,
                      const QSqlDatabase &db) {
    const Execucao instrucao = ExecutaPreparada(sql, Ponteiros(valores), db);
    if (!instrucao) {
        // Not SQLite's: the driver tells why the statement does not run, or gives the rows.
        QSqlQuery q = Executa(sql, valores, db);
        const LinhaConsulta linha(q);
        while (q.next())
            trata(linha);
        return;
    }
    const LinhaConsulta linha(*instrucao);
    while (instrucao->Proxima())
        trata(linha);
    ConfereFimDasLinhas(instrucao, sql, db);
}

void PreparaConsulta(const QString &sql, const QSqlDatabase &db) {
    if (sqlite3 *const banco = ConexaoSqlite(db))
        InstrucaoDoTexto(sql, db, banco);
}

int ExecutaComando(const QString &sql, const QVariantList &valores, const QSqlDatabase &db) {
    return ExecutaComando(sql, Ponteiros(valores), db);
}

int ExecutaComando(const QString &sql, ValoresLigados valores, const QSqlDatabase &db) {
    return Comando(sql, valores, db);
}

int ExecutaComando(const QString &sql, ValoresTipados valores, const QSqlDatabase &db) {
    return Comando(sql, valores, db);
}

qint64 ExecutaInsercao(const QString &sql, const QVariantList &valores, const QSqlDatabase &db) {
    return ExecutaInsercao(sql, Ponteiros(valores), db);
}

qint64 ExecutaInsercao(const QString &sql, ValoresLigados valores, const QSqlDatabase &db) {
    return Insercao(sql, valores, db);
}

qint64 ExecutaInsercao(const QString &sql, ValoresTipados valores, const QSqlDatabase &db) {
    return Insercao(sql, valores, db);
}

struct InsercaoEmLote::Forma {
    QStringList colunas;
    QString inicio;                       // "INSERT INTO tabela (colunas) VALUES "
    QString textos[LinhasPorComando + 1]; // by count of rows, as first used
};

QHash<QString, std::shared_ptr<InsercaoEmLote::Forma>> InsercaoEmLote::formas;

InsercaoEmLote::InsercaoEmLote(const QString &tabela, const QStringList &colunas)
    : colunas(colunas.size()) {
    std::shared_ptr<Forma> &guardada = formas[tabela];
    if (!guardada || guardada->colunas != colunas)
        guardada = std::make_shared<Forma>(
            Forma{colunas, "INSERT INTO " + tabela + " (" + colunas.join(", ") + ") VALUES ", {}});
    forma = guardada;
}

ValorEmLote *InsercaoEmLote::NovaLinha() {
    if (linhas == LinhasPorComando) {
        Escreve(LinhasPorComando);
        linhas = 0;
    }
    // The places are made as rows first need them: most batches write fewer rows than a
    // statement holds, and every place made is one more value to destroy.
    const qsizetype fim = (linhas + 1) * colunas;
    if (qsizetype(pendentes.size()) < fim)
        pendentes.resize(size_t(fim));
    return pendentes.data() + linhas++ * colunas;
}

void InsercaoEmLote::Conclui() {
    if (linhas > 0)
        Escreve(linhas);
    linhas = 0;
}

void InsercaoEmLote::Escreve(int tamanho) {
    QString &texto = forma->textos[tamanho];
    if (texto.isEmpty())
        texto =
            forma->inicio + QStringList(tamanho, "(" + ListaMarcadores(colunas) + ")").join(", ");
    const std::span<const ValorEmLote> valores(pendentes.data(), size_t(tamanho * colunas));
    if (ExecutaPreparada(texto, valores, BaseDados))
        return;
    QVariantList lista; // not SQLite's: the driver tells
    for (const ValorEmLote &valor : valores)
        lista.append(valor.Variante());
    Executa(texto, lista);
}

QString ListaMarcadores(qsizetype quantidade) {
    QString marcadores;
    marcadores.reserve(3 * quantidade);
    for (qsizetype i = 0; i < quantidade; ++i)
        marcadores += i == 0 ? QLatin1StringView("?") : QLatin1StringView(", ?");
    return marcadores;
}

QString NomeTabela(const QString &tabela, const QSqlDatabase &db) {
    if (!NomeValido(tabela) || EsquemaEmCache(tabela, db).colunas.isEmpty())
        throw ErroZovi(Erro::ObjetoNaoEncontrado, "Tabela não encontrada: " + tabela);
    return tabela;
}

int PosicaoColuna(const QString &tabela, const QString &coluna, const QSqlDatabase &db) {
    NomeTabela(tabela, db);
    return PosicaoNoEsquema(EsquemaEmCache(tabela, db), coluna);
}

QString NomeColuna(const QString &tabela, const QString &coluna, const QSqlDatabase &db) {
    NomeTabela(tabela, db);
    const EsquemaTabela &esquema = EsquemaEmCache(tabela, db);
    if (const int posicao = PosicaoNoEsquema(esquema, coluna); posicao >= 0)
        return esquema.colunas[posicao].nome;
    throw ErroZovi(Erro::CampoNaoEncontrado, "Campo não encontrado: " + tabela + "." + coluna);
}

QList<ColunaEsquema> ColunasTabela(const QString &tabela, const QSqlDatabase &db) {
    NomeTabela(tabela, db);
    return EsquemaEmCache(tabela, db).colunas;
}

QVariantList PadroesColunas(const QString &tabela, const QSqlDatabase &db) {
    NomeTabela(tabela, db);
    const EsquemaTabela &esquema = EsquemaEmCache(tabela, db);
    QVariantList padroes(esquema.colunas.size());
    if (esquema.embutida) {
        for (qsizetype c = 0; c < padroes.size(); ++c)
            if (const QStringView padrao = esquema.embutida->colunas[size_t(c)].padrao;
                !padrao.isNull())
                padroes[c] = padrao.toString();
        return padroes;
    }
    // The schema's columns are the table's, in its order.
    const QVariant nome(tabela);
    const QVariant *valores[] = {&nome};
    LeDoEsquema(QStringLiteral("SELECT cid, dflt_value FROM pragma_table_info(?) WHERE "
                               "dflt_value IS NOT NULL"),
                valores, db, [&padroes](const InstrucaoSqlite &q) {
                    if (const qint64 coluna = q.Inteiro(0); coluna < padroes.size())
                        padroes[coluna] = q.Valor(1);
                });
    return padroes;
}

QStringList NomesColunas(const QString &tabela, const QSqlDatabase &db) {
    QStringList nomes;
    for (const auto &c : ColunasTabela(tabela, db))
        nomes.append(c.nome);
    return nomes;
}

bool MarcaEsquemaDescrito(const QSqlDatabase &db) {
    const auto descritas = TabelasDescritas(db);
    if (descritas.size() != QuantasTabelasEmbutidas())
        return false;
    for (auto it = descritas.cbegin(); it != descritas.cend(); ++it) {
        const TabelaEmbutida *embutida = TabelaEmbutidaDe(it.key());
        const QList<ColunaEsquema> &colunas = it.value()->colunas;
        if (!embutida || embutida->colunas.size() != size_t(colunas.size()))
            return false;
        // The table's own columns, with their defaults, are the description's too.
        const QVariant nome(it.key());
        const QVariant *valores[] = {&nome};
        qsizetype c = 0;
        bool igual = true;
        LeDoEsquema(QStringLiteral("SELECT name, dflt_value FROM pragma_table_info(?)"), valores,
                    db, [&](const InstrucaoSqlite &q) {
                        if (c >= colunas.size()) {
                            igual = false;
                            return;
                        }
                        const ColunaEmbutida &e = embutida->colunas[size_t(c)];
                        const ColunaEsquema &d = colunas[c++];
                        const QVariant padrao = q.Valor(1);
                        igual = igual && d.nome == e.nome && q.Texto(0) == e.nome &&
                                d.tipo == e.tipo && d.tamanho == e.tamanho && d.chave == e.chave &&
                                d.contador == e.contador && padrao.isNull() == e.padrao.isNull() &&
                                (padrao.isNull() || padrao.toString() == e.padrao);
                    });
        if (!igual || c != colunas.size())
            return false;
    }
    Executa("PRAGMA user_version = " + QString::number(SeloDoEsquema(DigestoESelo(db).first)), {},
            db);
    return DoEsquemaEmbutido(db);
}

void EsqueceEsquema(const QSqlDatabase &db) {
    const QString conexao = db.connectionName();
    AvisaConexao(db);
    const auto it = instrucoes.find(conexao);
    if (it == instrucoes.end())
        return;
    // Nothing may still be reading rows of a statement finalized here.
    Q_ASSERT_X(it->second.avulsas == 0, "EsqueceEsquema", "a walk is under way");
    for (const auto &instrucao : std::as_const(it->second.porTexto)) {
        Q_ASSERT_X(!instrucao->EmUso(), "EsqueceEsquema", "a walk is under way");
        instrucao->Finaliza();
    }
    instrucoes.erase(it);
}

Transacao::Transacao(const QSqlDatabase &banco, Etapas etapas) : db(banco) {
    TransacaoAberta &aberta = TransacaoDe(db);
    externa = aberta.profundidade > 0;
    if (!externa) {
        QSqlDatabase conexao = db;
        if (!conexao.transaction())
            LancaErroBanco(conexao.lastError(), "BEGIN");
        aberta.falhou = false;
        aberta.perdida = false;
        aberta.isoladas = etapas == Etapas::Isoladas;
        aberta.falhasArquivo = FalhasDoArquivo();
        aberta.escritas.clear();
        aberta.mudouConexao = false;
    } else if (aberta.isoladas || etapas == Etapas::Isoladas) {
        std::optional<ErroZovi> erro;
        if (!ExecutaPontoSalvamento(db, PontoDaProfundidade(aberta.profundidade).salva, &erro))
            throw *erro;
        pontoSalvamento = aberta.profundidade;
        isolaInternas = !aberta.isoladas;
        aberta.isoladas = true;
    }
    ++aberta.profundidade;
}

Transacao::~Transacao() {
    if (encerrada)
        return;
    TransacaoAberta &aberta = TransacaoDe(db);
    --aberta.profundidade;
    if (externa) {
        // Only this step is undone; when even that fails, so does the outer transaction, and
        // one whose steps stand together fails with any of them.
        const bool desfeita =
            pontoSalvamento >= 0 &&
            ExecutaPontoSalvamento(db, PontoDaProfundidade(pontoSalvamento).desfaz) &&
            ExecutaPontoSalvamento(db, PontoDaProfundidade(pontoSalvamento).libera);
        if (isolaInternas)
            aberta.isoladas = false;
        if (!desfeita || isolaInternas)
            aberta.falhou = true; // the outer transaction can no longer be confirmed
    } else {
        Desfaz();
    }
}

void Transacao::Desfaz() {
    TransacaoAberta &aberta = TransacaoDe(db);
    // A transaction SQLite already abandoned has nothing left to roll back.
    sqlite3 *const banco = ConexaoSqlite(db);
    if (!banco || !sqlite3_get_autocommit(banco))
        db.rollback();
    aberta.falhou = false;
    aberta.perdida = false;
    // A transaction that changed nothing (a reading) leaves what was read from it standing.
    AvisaDesfeitas(db);
    aberta.escritas.clear();
    aberta.mudouConexao = false;
}

void Transacao::Confirma() {
    if (encerrada)
        return;
    encerrada = true;
    TransacaoAberta &aberta = TransacaoDe(db);
    --aberta.profundidade;
    if (externa) {
        if (isolaInternas)
            aberta.isoladas = false;
        if (pontoSalvamento >= 0 &&
            !ExecutaPontoSalvamento(db, PontoDaProfundidade(pontoSalvamento).libera))
            aberta.falhou = true;
        // A step confirmed after SQLite abandoned the transaction was not kept.
        if (TransacaoPerdida(db, ConexaoSqlite(db)))
            throw ErroZovi(Erro::ErroBanco, TransacaoDesfeita);
        return;
    }
    // A step that failed on the file itself (disk full, I/O) may have been undone by SQLite only
    // in part, or with the whole transaction: isolated steps or not, nothing of such a
    // transaction is kept.
    if (aberta.falhou || aberta.falhasArquivo != FalhasDoArquivo() ||
        TransacaoPerdida(db, ConexaoSqlite(db))) {
        Desfaz();
        throw ErroZovi(Erro::ErroBanco, TransacaoDesfeita);
    }
    if (!db.commit()) {
        const QSqlError erro = db.lastError();
        Desfaz();
        LancaErroBanco(erro, "COMMIT");
    }
}

bool TransacaoAbandonada(const QSqlDatabase &db) {
    return TransacaoPerdida(db, ConexaoSqlite(db));
}

void ExecutaEmEtapasIsoladas(const std::function<void()> &passos) {
    Transacao transacao(BaseDados, Transacao::Etapas::Isoladas);
    try {
        passos();
    } catch (...) {
        // When the confirmation fails too, the transaction is rolled back and the error that
        // ended the steps is the one to tell.
        try {
            transacao.Confirma();
        } catch (const ErroZovi &) {
        }
        throw;
    }
    transacao.Confirma();
}

} // namespace zovi
