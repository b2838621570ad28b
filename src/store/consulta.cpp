#include "store/consulta.h"

#include "store/erros.h"
#include "store/instrucaoSqlite.h"

#include <QHash>
#include <QPointer>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlRecord>
#include <QSet>
#include <QVarLengthArray>

#include <cmath>
#include <memory>

namespace zovi {

namespace {
// A table's columns, and their positions by upper-case name.
struct EsquemaTabela {
    QList<ColunaEsquema> colunas;
    QHash<QString, qsizetype> porNome;
};
QHash<QString, QHash<QString, EsquemaTabela>> esquemas; // connection -> table -> columns

// The transaction open on a connection: how many guards take part, and whether one of the
// inner ones ended without being confirmed.
struct TransacaoAberta {
    int profundidade = 0;
    bool falhou = false;
    bool isoladas = false;
};

QHash<QString, TransacaoAberta> transacoesAbertas; // by connection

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
    QSqlQuery q(db);
    q.prepare("SELECT No_Coluna, Tp_Coluna, Nu_Tamanho, In_Chave, In_Contador FROM ESQUEMA_COLUNAS "
              "WHERE No_Tabela = ? COLLATE NOCASE ORDER BY Nu_Posicao");
    q.addBindValue(tabela);
    if (q.exec()) {
        while (q.next())
            colunas.append({q.value(0).toString(), q.value(1).toString(), q.value(2).toInt(),
                            q.value(3).toBool(), q.value(4).toBool()});
    }
    if (!colunas.isEmpty())
        return colunas;
    // Tables the builder did not describe: fall back on SQLite's own description.
    const QSqlRecord registro = db.record(tabela);
    for (int i = 0; i < registro.count(); ++i)
        colunas.append({registro.fieldName(i), QString(), 0, false, false});
    return colunas;
}

const EsquemaTabela &EsquemaEmCache(const QString &tabela, const QSqlDatabase &db) {
    auto &porTabela = esquemas[db.connectionName()];
    const QString chave = tabela.toUpper();
    auto it = porTabela.find(chave);
    if (it == porTabela.end()) {
        EsquemaTabela esquema{LeEsquema(tabela, db), {}};
        for (qsizetype i = esquema.colunas.size() - 1; i >= 0; --i)
            esquema.porNome.insert(esquema.colunas[i].nome.toUpper(), i);
        it = porTabela.insert(chave, std::move(esquema));
    }
    return *it;
}
// Statements that are run to their end at once (single values, commands) stay prepared, by
// connection and text. An entry whose connection closed or went away fails or is dropped, and
// the statement then runs unprepared, as any other.
struct Preparada {
    QPointer<QSqlDriver> driver;
    std::shared_ptr<InstrucaoSqlite> instrucao;
};
QHash<QString, QHash<QString, Preparada>> preparadas; // connection -> text -> statement
// Room for what a session runs (sheets, recalculation, writing and import): past it every
// statement is prepared anew.
constexpr qsizetype MaximoPreparadas = 1024;
quint64 Geracao = 0; // of the cached schemas
// The kept statements whose rows PercorreConsulta is handing out: not to be run again meanwhile.
QHash<QString, QSet<QString>> emPercurso; // connection -> text

// The kept statement of the text, run with the values; nullptr when it cannot be used (the
// driver's own run of the text then tells any error).
std::shared_ptr<InstrucaoSqlite> ExecutaPreparada(const QString &sql, ValoresLigados valores,
                                                  const QSqlDatabase &db) {
    if (!db.isOpen() || emPercurso.value(db.connectionName()).contains(sql))
        return nullptr;
    auto &porTexto = preparadas[db.connectionName()];
    auto it = porTexto.find(sql);
    if (it != porTexto.end() && it->driver != db.driver()) {
        porTexto.erase(it);
        it = porTexto.end();
    }
    if (it == porTexto.end()) {
        if (porTexto.size() >= MaximoPreparadas)
            porTexto.clear();
        it = porTexto.insert(sql,
                             Preparada{db.driver(), std::make_shared<InstrucaoSqlite>(sql, db)});
    }
    std::shared_ptr<InstrucaoSqlite> instrucao = it->instrucao;
    if (!instrucao->Executa(valores)) {
        porTexto.erase(it);
        return nullptr;
    }
    return instrucao;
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

QVariantList Lista(ValoresLigados valores) {
    QVariantList lista;
    lista.reserve(qsizetype(valores.size()));
    for (const QVariant *v : valores)
        lista.append(*v);
    return lista;
}
// Runs a savepoint statement, kept prepared like the commands (every record of an import is a
// step of its own); the error when it failed (the transaction may be gone with it).
QSqlError ExecutaPontoSalvamento(const QSqlDatabase &db, const QString &sql) {
    if (const auto q = ExecutaPreparada(sql, ValoresLigados(), db)) {
        q->Encerra();
        return QSqlError();
    }
    QSqlQuery q(db);
    q.exec(sql);
    return q.lastError();
}
} // namespace

bool MesmoValorLigado(const QVariant &a, const QVariant &b) {
    const bool nulo = a.isNull();
    if (a.typeId() != b.typeId() || nulo != b.isNull())
        return false;
    if (nulo)
        return true;
    switch (a.typeId()) {
    case QMetaType::QString: {
        const QString &x = *static_cast<const QString *>(a.constData());
        const QString &y = *static_cast<const QString *>(b.constData());
        return x.isNull() == y.isNull() && x == y;
    }
    case QMetaType::Double: {
        const double x = a.toDouble(), y = b.toDouble();
        return x == y && std::signbit(x) == std::signbit(y);
    }
    // The numbers read where they are held: the variants' own comparison costs more than the
    // binding it saves.
    case QMetaType::LongLong:
        return *static_cast<const qlonglong *>(a.constData()) ==
               *static_cast<const qlonglong *>(b.constData());
    case QMetaType::Int:
        return *static_cast<const int *>(a.constData()) == *static_cast<const int *>(b.constData());
    case QMetaType::Bool:
        return *static_cast<const bool *>(a.constData()) ==
               *static_cast<const bool *>(b.constData());
    default:
        return false;
    }
}

QSqlQuery Executa(const QString &sql, const QVariantList &valores, const QSqlDatabase &db) {
    QSqlQuery q(db);
    q.setForwardOnly(true);
    if (!q.prepare(sql))
        LancaErroBanco(q.lastError(), sql);
    for (const auto &v : valores)
        q.addBindValue(v);
    if (!q.exec())
        LancaErroBanco(q.lastError(), sql);
    return q;
}

QVariant ValorUnico(const QString &sql, const QVariantList &valores, const QSqlDatabase &db) {
    if (const auto q = ExecutaPreparada(sql, Ponteiros(valores), db)) {
        const QVariant valor = q->Proxima() ? q->Valor(0) : QVariant();
        q->Encerra();
        return valor;
    }
    QSqlQuery q = Executa(sql, valores, db);
    return q.next() ? q.value(0) : QVariant();
}

std::optional<QSqlRecord> PrimeiraLinha(const QString &sql, const QVariantList &valores,
                                        const QSqlDatabase &db) {
    if (const auto q = ExecutaPreparada(sql, Ponteiros(valores), db)) {
        std::optional<QSqlRecord> linha;
        if (q->Proxima())
            linha = q->Registro();
        q->Encerra();
        return linha;
    }
    QSqlQuery q = Executa(sql, valores, db);
    return q.next() ? std::optional<QSqlRecord>(q.record()) : std::nullopt;
}

void PercorreConsulta(const QString &sql, const QVariantList &valores,
                      const std::function<void(const LinhaConsulta &)> &trata,
                      const QSqlDatabase &db) {
    // The kept statement is held here: it lives on even if the cache drops its entry meanwhile.
    const QString conexao = db.connectionName();
    std::shared_ptr<InstrucaoSqlite> instrucao = ExecutaPreparada(sql, Ponteiros(valores), db);
    const bool mantida = instrucao != nullptr;
    if (!mantida) {
        instrucao = std::make_shared<InstrucaoSqlite>(sql, db);
        if (!instrucao->Executa(valores)) {
            // The driver's own run tells why the statement does not run, or gives the rows.
            QSqlQuery q = Executa(sql, valores, db);
            const LinhaConsulta linha(q);
            while (q.next())
                trata(linha);
            return;
        }
    }
    if (mantida)
        emPercurso[conexao].insert(sql);
    struct Encerra {
        InstrucaoSqlite &q;
        const QString &conexao;
        const QString *sql;
        ~Encerra() {
            q.Encerra();
            if (sql)
                emPercurso[conexao].remove(*sql);
        }
    } encerra{*instrucao, conexao, mantida ? &sql : nullptr};
    const LinhaConsulta linha(*instrucao);
    while (instrucao->Proxima())
        trata(linha);
}

int ExecutaComando(const QString &sql, const QVariantList &valores, const QSqlDatabase &db) {
    return ExecutaComando(sql, Ponteiros(valores), db);
}

int ExecutaComando(const QString &sql, ValoresLigados valores, const QSqlDatabase &db) {
    if (const auto q = ExecutaPreparada(sql, valores, db)) {
        const int linhas = q->LinhasAlteradas();
        q->Encerra();
        return linhas;
    }
    return Executa(sql, Lista(valores), db).numRowsAffected();
}

qint64 ExecutaInsercao(const QString &sql, const QVariantList &valores, const QSqlDatabase &db) {
    return ExecutaInsercao(sql, Ponteiros(valores), db);
}

qint64 ExecutaInsercao(const QString &sql, ValoresLigados valores, const QSqlDatabase &db) {
    if (const auto q = ExecutaPreparada(sql, valores, db)) {
        const qint64 chave = q->UltimaChave();
        q->Encerra();
        return chave;
    }
    return Executa(sql, Lista(valores), db).lastInsertId().toLongLong();
}

QString ListaMarcadores(qsizetype quantidade) {
    return QStringList(quantidade, QStringLiteral("?")).join(QStringLiteral(", "));
}

QString NomeTabela(const QString &tabela, const QSqlDatabase &db) {
    if (!NomeValido(tabela) || EsquemaEmCache(tabela, db).colunas.isEmpty())
        throw ErroZovi(Erro::ObjetoNaoEncontrado, "Tabela não encontrada: " + tabela);
    return tabela;
}

QString NomeColuna(const QString &tabela, const QString &coluna, const QSqlDatabase &db) {
    NomeTabela(tabela, db);
    const EsquemaTabela &esquema = EsquemaEmCache(tabela, db);
    const auto posicao = esquema.porNome.constFind(coluna.toUpper());
    if (posicao != esquema.porNome.constEnd())
        return esquema.colunas[*posicao].nome;
    for (const auto &c : esquema.colunas)
        if (c.nome.compare(coluna, Qt::CaseInsensitive) == 0)
            return c.nome;
    throw ErroZovi(Erro::CampoNaoEncontrado, "Campo não encontrado: " + tabela + "." + coluna);
}

QList<ColunaEsquema> ColunasTabela(const QString &tabela, const QSqlDatabase &db) {
    NomeTabela(tabela, db);
    return EsquemaEmCache(tabela, db).colunas;
}

QStringList NomesColunas(const QString &tabela, const QSqlDatabase &db) {
    QStringList nomes;
    for (const auto &c : ColunasTabela(tabela, db))
        nomes.append(c.nome);
    return nomes;
}

void EsqueceEsquema(const QSqlDatabase &db) {
    ++Geracao;
    esquemas.remove(db.connectionName());
    preparadas.remove(db.connectionName());
    emPercurso.remove(db.connectionName());
}

quint64 GeracaoEsquema() {
    return Geracao;
}

Transacao::Transacao(const QSqlDatabase &banco, Etapas etapas) : db(banco) {
    TransacaoAberta &aberta = transacoesAbertas[db.connectionName()];
    externa = aberta.profundidade > 0;
    if (!externa) {
        QSqlDatabase conexao = db;
        if (!conexao.transaction())
            LancaErroBanco(conexao.lastError(), "BEGIN");
        aberta.falhou = false;
        aberta.isoladas = etapas == Etapas::Isoladas;
    } else if (aberta.isoladas || etapas == Etapas::Isoladas) {
        const QString ponto = "etapa" + QString::number(aberta.profundidade);
        const QSqlError erro = ExecutaPontoSalvamento(db, "SAVEPOINT " + ponto);
        if (erro.isValid())
            LancaErroBanco(erro, "SAVEPOINT");
        pontoSalvamento = ponto;
        isolaInternas = !aberta.isoladas;
        aberta.isoladas = true;
    }
    ++aberta.profundidade;
}

Transacao::~Transacao() {
    if (encerrada)
        return;
    TransacaoAberta &aberta = transacoesAbertas[db.connectionName()];
    --aberta.profundidade;
    if (externa) {
        // Only this step is undone; when even that fails, so does the outer transaction, and
        // one whose steps stand together fails with any of them.
        const bool desfeita =
            !pontoSalvamento.isEmpty() &&
            !ExecutaPontoSalvamento(db, "ROLLBACK TO " + pontoSalvamento).isValid() &&
            !ExecutaPontoSalvamento(db, "RELEASE " + pontoSalvamento).isValid();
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
    TransacaoAberta &aberta = transacoesAbertas[db.connectionName()];
    --aberta.profundidade;
    if (externa) {
        if (isolaInternas)
            aberta.isoladas = false;
        if (!pontoSalvamento.isEmpty() &&
            ExecutaPontoSalvamento(db, "RELEASE " + pontoSalvamento).isValid())
            aberta.falhou = true;
        return;
    }
    if (aberta.falhou) {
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
        transacao.Confirma();
        throw;
    }
    transacao.Confirma();
}

} // namespace zovi
