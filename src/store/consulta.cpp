#include "store/consulta.h"

#include "store/erros.h"

#include <QPointer>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlRecord>
#include <QVarLengthArray>

#include <cmath>
#include <map>
#include <memory>
#include <optional>

namespace zovi {

namespace {

// A table's columns, and their positions by upper-case name.
struct EsquemaTabela {
    QList<ColunaEsquema> colunas;
    QHash<QString, qsizetype> porNome;
};

// A statement kept prepared on a connection.
struct InstrucaoMantida {
    QSqlQuery consulta;
    bool mudaEsquema = false; // CREATE, ALTER or DROP: its runs drop the columns kept
    bool emPercurso = false;  // PercorreConsulta is handing out its rows: not to be run meanwhile
};

// Room for what a session runs (sheets, recalculation, writing and import): past it the cache
// starts again empty.
constexpr qsizetype MaximoMantidas = 1024;

// What the store keeps for one connection: the statements by their SQL text, the tables' columns
// by the table's name as the callers spell it. Made for the connection's driver, dropped with it.
struct MantidosConexao {
    QPointer<QSqlDriver> driver;
    QHash<QString, std::shared_ptr<InstrucaoMantida>> instrucoes;
    QHash<QString, EsquemaTabela> esquemas;
};

// By connection name; a node-based map, so that what one call holds stays where it is while the
// statements it runs reach other connections.
std::map<QString, MantidosConexao> mantidos;
quint64 geracaoEsquema = 0;

// Drops what is kept of a connection. A table changed under a kept statement would have SQLite
// prepare it again under the driver, which does not expect the row's width to change: a change
// of the tables drops the statements with the columns.
void Descarta(MantidosConexao &m) {
    m.instrucoes.clear();
    m.esquemas.clear();
    ++geracaoEsquema;
}

MantidosConexao &MantidosDe(const QSqlDatabase &db) {
    QSqlDriver *const driver = db.driver();
    const QString conexao = db.connectionName();
    MantidosConexao &m = mantidos[conexao];
    if (m.driver != driver) {
        // A connection added (again) under the name: what was kept went with its former driver.
        Descarta(m);
        m.driver = driver;
        if (driver)
            QObject::connect(driver, &QObject::destroyed, [conexao] {
                mantidos.erase(conexao);
                ++geracaoEsquema;
            });
    }
    Q_ASSERT(m.driver == driver);
    return m;
}

// Whether the statement changes the tables themselves.
bool MudaEsquema(const QString &sql) {
    const QStringView texto = QStringView(sql).trimmed();
    for (const char *comando : {"CREATE", "ALTER", "DROP"})
        if (texto.startsWith(QLatin1StringView(comando), Qt::CaseInsensitive))
            return true;
    return false;
}

void Liga(QSqlQuery &q, ValoresLigados valores) {
    for (size_t i = 0; i < valores.size(); ++i)
        q.bindValue(int(i), *valores[i]);
}

std::shared_ptr<InstrucaoMantida> Prepara(const QString &sql, const QSqlDatabase &db) {
    auto instrucao = std::make_shared<InstrucaoMantida>();
    instrucao->consulta = QSqlQuery(db);
    instrucao->consulta.setForwardOnly(true);
    if (!instrucao->consulta.prepare(sql))
        LancaErroBanco(instrucao->consulta.lastError(), sql);
    instrucao->mudaEsquema = MudaEsquema(sql);
    return instrucao;
}

// The kept statement of the text, run with the values (prepared and kept on the first run). A
// kept one that a walk is using leaves the run to a statement of its own. One that fails is
// dropped and the text prepared again for one more run: a close of the connection finalized it,
// or the error is real, comes again and is thrown.
std::shared_ptr<InstrucaoMantida> ExecutaMantida(const QString &sql, ValoresLigados valores,
                                                 const QSqlDatabase &db) {
    MantidosConexao &m = MantidosDe(db);
    std::shared_ptr<InstrucaoMantida> mantida = m.instrucoes.value(sql);
    const bool livre = !mantida || !mantida->emPercurso;
    if (mantida && livre) {
        // Every run ends with finish(): a kept statement is never taken while on a row.
        Q_ASSERT(!mantida->consulta.isActive());
        Liga(mantida->consulta, valores);
        if (mantida->consulta.exec()) {
            if (mantida->mudaEsquema)
                Descarta(m);
            return mantida;
        }
        m.instrucoes.remove(sql);
    }
    std::shared_ptr<InstrucaoMantida> nova = Prepara(sql, db);
    Liga(nova->consulta, valores);
    if (!nova->consulta.exec())
        LancaErroBanco(nova->consulta.lastError(), sql);
    if (livre) {
        if (m.instrucoes.size() >= MaximoMantidas)
            m.instrucoes.clear();
        m.instrucoes.insert(sql, nova);
    }
    if (nova->mudaEsquema)
        Descarta(m);
    return nova;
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

QList<ColunaEsquema> LeEsquema(const QString &tabela, const QSqlDatabase &db) {
    QList<ColunaEsquema> colunas;
    PercorreConsulta(
        "SELECT No_Coluna, Tp_Coluna, Nu_Tamanho, In_Chave, In_Contador FROM ESQUEMA_COLUNAS "
        "WHERE No_Tabela = ? COLLATE NOCASE ORDER BY Nu_Posicao",
        {tabela},
        [&](const LinhaConsulta &q) {
            colunas.append({q.value(0).toString(), q.value(1).toString(), q.value(2).toInt(),
                            q.value(3).toBool(), q.value(4).toBool()});
        },
        db);
    if (!colunas.isEmpty())
        return colunas;
    // Tables the builder did not describe: fall back on SQLite's own description.
    const QSqlRecord registro = db.record(tabela);
    for (int i = 0; i < registro.count(); ++i)
        colunas.append({registro.fieldName(i), QString(), 0, false, false});
    return colunas;
}

const EsquemaTabela &EsquemaDe(const QString &tabela, const QSqlDatabase &db) {
    MantidosConexao &m = MantidosDe(db);
    auto it = m.esquemas.constFind(tabela);
    if (it == m.esquemas.constEnd()) {
        EsquemaTabela esquema{LeEsquema(tabela, db), {}};
        for (qsizetype i = esquema.colunas.size() - 1; i >= 0; --i)
            esquema.porNome.insert(esquema.colunas[i].nome.toUpper(), i);
        it = m.esquemas.insert(tabela, std::move(esquema));
    }
    return *it;
}

// The transaction open on a connection: how many guards take part, and whether one of the
// inner ones ended without being confirmed.
struct TransacaoAberta {
    int profundidade = 0;
    bool falhou = false;
    bool isoladas = false;
    quint64 falhasArquivo = 0; // FalhasDoArquivo() at BEGIN
};

std::map<QString, TransacaoAberta> transacoesAbertas; // by connection name

TransacaoAberta &TransacaoDe(const QSqlDatabase &db) {
    TransacaoAberta &aberta = transacoesAbertas[db.connectionName()];
    Q_ASSERT(aberta.profundidade >= 0);
    return aberta;
}

// The savepoint of an inner guard at a depth of the transaction.
QString PontoSalvamento(int profundidade) {
    return "etapa" + QString::number(profundidade);
}

// Runs a savepoint's statement; false when it failed (the transaction may be gone with it).
bool ExecutaPontoSalvamento(const QSqlDatabase &db, const QString &sql) {
    try {
        ExecutaMantida(sql, ValoresLigados(), db)->consulta.finish();
        return true;
    } catch (const ErroZovi &) {
        return false;
    }
}

} // namespace

bool MesmoValorLigado(const QVariant &a, const QVariant &b) {
    if (a.metaType() != b.metaType() || a.isNull() != b.isNull())
        return false;
    if (a.isNull())
        return true;
    switch (a.typeId()) {
    case QMetaType::QString: {
        const QString x = a.toString(), y = b.toString();
        return x.isNull() == y.isNull() && x == y;
    }
    case QMetaType::Double: {
        const double x = a.toDouble(), y = b.toDouble();
        return x == y && std::signbit(x) == std::signbit(y);
    }
    case QMetaType::LongLong:
    case QMetaType::Int:
    case QMetaType::Bool:
        return a == b;
    default:
        return false;
    }
}

QSqlQuery Executa(const QString &sql, const QVariantList &valores, const QSqlDatabase &db) {
    QSqlQuery q(db);
    q.setForwardOnly(true);
    if (!q.prepare(sql))
        LancaErroBanco(q.lastError(), sql);
    for (qsizetype i = 0; i < valores.size(); ++i)
        q.bindValue(int(i), valores[i]);
    if (!q.exec())
        LancaErroBanco(q.lastError(), sql);
    if (MudaEsquema(sql))
        Descarta(MantidosDe(db));
    return q;
}

QVariant ValorUnico(const QString &sql, const QVariantList &valores, const QSqlDatabase &db) {
    const auto instrucao = ExecutaMantida(sql, Ponteiros(valores), db);
    QSqlQuery &q = instrucao->consulta;
    const QVariant valor = q.next() ? q.value(0) : QVariant();
    q.finish();
    return valor;
}

std::optional<QSqlRecord> PrimeiraLinha(const QString &sql, const QVariantList &valores,
                                        const QSqlDatabase &db) {
    const auto instrucao = ExecutaMantida(sql, Ponteiros(valores), db);
    QSqlQuery &q = instrucao->consulta;
    std::optional<QSqlRecord> linha;
    if (q.next())
        linha = q.record();
    q.finish();
    return linha;
}

void PercorreConsulta(const QString &sql, const QVariantList &valores,
                      const std::function<void(const LinhaConsulta &)> &trata,
                      const QSqlDatabase &db) {
    // Held here, the statement lives on even if the cache drops it meanwhile.
    const auto instrucao = ExecutaMantida(sql, Ponteiros(valores), db);
    Q_ASSERT(!instrucao->emPercurso);
    instrucao->emPercurso = true;
    struct Encerra {
        InstrucaoMantida &instrucao;
        ~Encerra() {
            instrucao.consulta.finish();
            instrucao.emPercurso = false;
        }
    } encerra{*instrucao};
    QSqlQuery &q = instrucao->consulta;
    const LinhaConsulta linha(q);
    while (q.next())
        trata(linha);
    if (q.lastError().isValid())
        LancaErroBanco(q.lastError(), sql);
}

int ExecutaComando(const QString &sql, const QVariantList &valores, const QSqlDatabase &db) {
    return ExecutaComando(sql, Ponteiros(valores), db);
}

int ExecutaComando(const QString &sql, ValoresLigados valores, const QSqlDatabase &db) {
    const auto instrucao = ExecutaMantida(sql, valores, db);
    const int linhas = instrucao->consulta.numRowsAffected();
    instrucao->consulta.finish();
    return linhas;
}

qint64 ExecutaInsercao(const QString &sql, const QVariantList &valores, const QSqlDatabase &db) {
    return ExecutaInsercao(sql, Ponteiros(valores), db);
}

qint64 ExecutaInsercao(const QString &sql, ValoresLigados valores, const QSqlDatabase &db) {
    const auto instrucao = ExecutaMantida(sql, valores, db);
    const qint64 chave = instrucao->consulta.lastInsertId().toLongLong();
    instrucao->consulta.finish();
    return chave;
}

InsercaoEmLote::InsercaoEmLote(const QString &tabela, const QStringList &colunas)
    : inicio("INSERT INTO " + tabela + " (" + colunas.join(", ") + ") VALUES "),
      marcadoresLinha("(" + ListaMarcadores(colunas.size()) + ")"), colunas(colunas.size()) {}

QVariant *InsercaoEmLote::NovaLinha() {
    if (linhas == LinhasPorComando) {
        Escreve(LinhasPorComando);
        linhas = 0;
    }
    // The places are made as rows first need them: most batches write fewer rows than a
    // statement holds.
    const qsizetype fim = (linhas + 1) * colunas;
    if (pendentes.size() < fim)
        pendentes.resize(fim);
    return pendentes.data() + linhas++ * colunas;
}

void InsercaoEmLote::Conclui() {
    if (linhas > 0)
        Escreve(linhas);
    linhas = 0;
}

void InsercaoEmLote::Escreve(int tamanho) {
    const QString texto = inicio + QStringList(tamanho, marcadoresLinha).join(", ");
    QVarLengthArray<const QVariant *, 256> valores;
    const qsizetype quantos = tamanho * colunas;
    for (qsizetype i = 0; i < quantos; ++i)
        valores.append(&pendentes[i]);
    ExecutaComando(texto, ValoresLigados(valores.constData(), size_t(quantos)));
}

QString ListaMarcadores(qsizetype quantidade) {
    return QStringList(quantidade, QStringLiteral("?")).join(QStringLiteral(", "));
}

QString NomeTabela(const QString &tabela, const QSqlDatabase &db) {
    if (!NomeValido(tabela) || EsquemaDe(tabela, db).colunas.isEmpty())
        throw ErroZovi(Erro::ObjetoNaoEncontrado, "Tabela não encontrada: " + tabela);
    return tabela;
}

QString NomeColuna(const QString &tabela, const QString &coluna, const QSqlDatabase &db) {
    NomeTabela(tabela, db);
    const EsquemaTabela &esquema = EsquemaDe(tabela, db);
    const auto posicao = esquema.porNome.constFind(coluna.toUpper());
    if (posicao != esquema.porNome.constEnd())
        return esquema.colunas[*posicao].nome;
    throw ErroZovi(Erro::CampoNaoEncontrado, "Campo não encontrado: " + tabela + "." + coluna);
}

QList<ColunaEsquema> ColunasTabela(const QString &tabela, const QSqlDatabase &db) {
    NomeTabela(tabela, db);
    return EsquemaDe(tabela, db).colunas;
}

QStringList NomesColunas(const QString &tabela, const QSqlDatabase &db) {
    QStringList nomes;
    for (const auto &c : ColunasTabela(tabela, db))
        nomes.append(c.nome);
    return nomes;
}

quint64 GeracaoEsquema() {
    return geracaoEsquema;
}

void ConexaoAberta(const QSqlDatabase &db) {
    Q_ASSERT(TransacaoDe(db).profundidade == 0);
    Descarta(MantidosDe(db));
}

Transacao::Transacao(const QSqlDatabase &banco, Etapas etapas) : db(banco) {
    TransacaoAberta &aberta = TransacaoDe(db);
    profundidade = aberta.profundidade;
    externa = profundidade > 0;
    if (!externa) {
        QSqlDatabase conexao = db;
        if (!conexao.transaction())
            LancaErroBanco(conexao.lastError(), "BEGIN");
        aberta.falhou = false;
        aberta.isoladas = etapas == Etapas::Isoladas;
        aberta.falhasArquivo = FalhasDoArquivo();
    } else if (aberta.isoladas || etapas == Etapas::Isoladas) {
        ExecutaComando("SAVEPOINT " + PontoSalvamento(profundidade), QVariantList(), db);
        pontoSalvamento = profundidade;
        isolaInternas = !aberta.isoladas;
        aberta.isoladas = true;
    }
    ++aberta.profundidade;
}

Transacao::~Transacao() {
    if (encerrada)
        return;
    TransacaoAberta &aberta = TransacaoDe(db);
    // Guards end in the reverse order of their start.
    Q_ASSERT(aberta.profundidade == profundidade + 1);
    --aberta.profundidade;
    if (externa) {
        // Only this step is undone; when even that fails, so does the outer transaction, and
        // one whose steps stand together fails with any of them.
        const QString ponto = PontoSalvamento(pontoSalvamento);
        const bool desfeita = pontoSalvamento >= 0 &&
                              ExecutaPontoSalvamento(db, "ROLLBACK TO " + ponto) &&
                              ExecutaPontoSalvamento(db, "RELEASE " + ponto);
        if (isolaInternas)
            aberta.isoladas = false;
        if (!desfeita || isolaInternas)
            aberta.falhou = true; // the outer transaction can no longer be confirmed
    } else {
        db.rollback();
        aberta.falhou = false;
    }
}

void Transacao::Confirma() {
    if (encerrada)
        return;
    encerrada = true;
    TransacaoAberta &aberta = TransacaoDe(db);
    Q_ASSERT(aberta.profundidade == profundidade + 1);
    --aberta.profundidade;
    if (externa) {
        if (isolaInternas)
            aberta.isoladas = false;
        if (pontoSalvamento >= 0 &&
            !ExecutaPontoSalvamento(db, "RELEASE " + PontoSalvamento(pontoSalvamento)))
            aberta.falhou = true;
        return;
    }
    // A step that failed on the file itself (disk full, I/O) may have been undone by SQLite only
    // in part: isolated steps or not, nothing of such a transaction is kept.
    if (aberta.falhou || aberta.falhasArquivo != FalhasDoArquivo()) {
        aberta.falhou = false;
        db.rollback();
        throw ErroZovi(Erro::ErroBanco,
                       "Transação desfeita: uma de suas etapas não foi concluída.");
    }
    if (!db.commit()) {
        const QSqlError erro = db.lastError();
        db.rollback();
        LancaErroBanco(erro, "COMMIT");
    }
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
