#include "store/consulta.h"

#include "store/erros.h"
#include "store/instrucaoSqlite.h"

#include <QHash>
#include <QPointer>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlRecord>
#include <QVarLengthArray>

#include <algorithm>
#include <array>
#include <map>
#include <iterator>
#include <memory>
#include <optional>
#include <vector>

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
    quint64 falhasArquivo = 0; // FalhasDoArquivo() at BEGIN
};

QHash<QString, TransacaoAberta> transacoesAbertas; // by connection

// Whether a connection's name is the one kept: a connection hands out its name as the same
// shared text each time, found the same without comparing it.
bool MesmaConexao(const QString &guardada, const QString &conexao) {
    return (guardada.constData() == conexao.constData() && guardada.size() == conexao.size()) ||
           guardada == conexao;
}

// The open transaction of a connection; the last one asked for is found again without a lookup
// (entries are only ever added, each time for a connection other than the last one).
TransacaoAberta &TransacaoDe(const QSqlDatabase &db) {
    static struct {
        QString conexao;
        TransacaoAberta *aberta = nullptr;
    } ultima;
    const QString conexao = db.connectionName();
    if (!ultima.aberta || !MesmaConexao(ultima.conexao, conexao))
        ultima = {conexao, &transacoesAbertas[conexao]};
    return *ultima.aberta;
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

// The schemas found last, by where the table's name is stored (a name passed again as the same
// string is found without hashing it), as long as no schema was cached or forgotten since: the
// entries they point to stay where they are until then.
struct EsquemaAchado {
    QString conexao, tabela;
    const EsquemaTabela *esquema = nullptr;
    quint64 versao = 0;
};
std::array<EsquemaAchado, 64> esquemasAchados;
quint64 versaoEsquemas = 1; // changes whenever a schema is cached or forgotten

const EsquemaTabela &EsquemaEmCache(const QString &tabela, const QSqlDatabase &db) {
    const QString conexao = db.connectionName();
    EsquemaAchado &achado =
        esquemasAchados[(quintptr(tabela.constData()) >> 4) % esquemasAchados.size()];
    if (achado.versao == versaoEsquemas && achado.tabela.constData() == tabela.constData() &&
        achado.tabela.size() == tabela.size() && achado.conexao == conexao)
        return *achado.esquema;
    if (!esquemas.contains(conexao))
        ++versaoEsquemas;
    auto &porTabela = esquemas[conexao];
    const QString chave = tabela.toUpper();
    auto it = porTabela.find(chave);
    if (it == porTabela.end()) {
        EsquemaTabela esquema{LeEsquema(tabela, db), {}};
        for (qsizetype i = esquema.colunas.size() - 1; i >= 0; --i)
            esquema.porNome.insert(esquema.colunas[i].nome.toUpper(), i);
        it = porTabela.insert(chave, std::move(esquema));
        ++versaoEsquemas;
    }
    achado = {conexao, tabela, &*it, versaoEsquemas};
    return *it;
}
// Statements that are run to their end at once (single values, commands) stay prepared, by
// connection and text. An entry whose connection closed or went away fails or is dropped, and
// the statement then runs unprepared, as any other.
struct Mantida {
    Mantida(const QString &sql, const QSqlDatabase &db) : instrucao(sql, db) {}
    InstrucaoSqlite instrucao;
    bool emPercurso = false; // PercorreConsulta is handing out its rows: not to be run meanwhile
};
struct Preparada {
    QPointer<QSqlDriver> driver;
    std::shared_ptr<Mantida> mantida;
};
// connection -> text -> statement; a connection's entry stays where it is while it lasts
std::map<QString, QHash<QString, Preparada>> preparadas;
// The entry of the connection used last, found again without a lookup.
struct ConexaoUsada {
    QString nome;
    QHash<QString, Preparada> *porTexto = nullptr;
} conexaoUsada;
// Room for what a session runs (sheets, recalculation, writing and import): past it every
// statement is prepared anew.
constexpr qsizetype MaximoPreparadas = 1024;
quint64 Geracao = 0; // of the cached schemas

// The entries found last, by where their text is stored: a text passed again as the same string
// (a constant, a text a caller keeps) is found without hashing and comparing it. The copy kept
// here holds that storage, so the same storage is the same text. Any entry dropped from the
// cache drops them all.
struct Achada {
    QString texto;
    const QHash<QString, Preparada> *porTexto = nullptr;
    Preparada preparada;
};
std::array<Achada, 1024> achadas;

Achada &AchadaDoTexto(const QString &sql) {
    // Every bit of the address counts: texts of one size often lie a multiple of a page apart.
    static_assert(sizeof(quintptr) == 8 && achadas.size() == 1024);
    return achadas[(quint64(quintptr(sql.constData())) * 0x9E3779B97F4A7C15ull) >> 54];
}

void EsqueceAchadas() {
    achadas.fill(Achada());
}

// The kept statement of the text, run with the values; nullptr when it cannot be used (the
// driver's own run of the text then tells any error).
std::shared_ptr<Mantida> ExecutaPreparada(const QString &sql, ValoresLigados valores,
                                          const QSqlDatabase &db) {
    if (!db.isOpen())
        return nullptr;
    QSqlDriver *const driver = db.driver();
    const QString conexao = db.connectionName();
    if (!conexaoUsada.porTexto || !MesmaConexao(conexaoUsada.nome, conexao))
        conexaoUsada = {conexao, &preparadas[conexao]};
    auto &porTexto = *conexaoUsada.porTexto;
    Achada &achada = AchadaDoTexto(sql);
    if (achada.porTexto == &porTexto && achada.texto.constData() == sql.constData() &&
        achada.texto.size() == sql.size() && achada.preparada.driver == driver &&
        !achada.preparada.mantida->emPercurso) {
        if (achada.preparada.mantida->instrucao.Executa(valores))
            return achada.preparada.mantida;
        porTexto.remove(sql);
        EsqueceAchadas();
        return nullptr;
    }
    auto it = porTexto.find(sql);
    if (it != porTexto.end()) {
        if (it->mantida->emPercurso)
            return nullptr;
        if (it->driver != driver) {
            porTexto.erase(it);
            EsqueceAchadas();
            it = porTexto.end();
        }
    }
    if (it == porTexto.end()) {
        if (porTexto.size() >= MaximoPreparadas) {
            porTexto.clear();
            EsqueceAchadas();
        }
        it = porTexto.insert(sql, Preparada{driver, std::make_shared<Mantida>(sql, db)});
    }
    if (!it->mantida->instrucao.Executa(valores)) {
        porTexto.erase(it);
        EsqueceAchadas();
        return nullptr;
    }
    achada = Achada{sql, &porTexto, *it};
    return it->mantida;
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
// step of its own); false when it failed (the transaction may be gone with it), its error then
// in erro when asked for.
bool ExecutaPontoSalvamento(const QSqlDatabase &db, const QString &sql,
                            std::optional<QSqlError> *erro = nullptr) {
    if (const auto q = ExecutaPreparada(sql, ValoresLigados(), db)) {
        q->instrucao.Encerra();
        return true;
    }
    QSqlQuery q(db);
    q.exec(sql);
    const QSqlError falha = q.lastError();
    if (erro)
        *erro = falha;
    return !falha.isValid();
}
// The statements of the savepoint of an inner guard at a depth, made once per depth (every
// record of an import opens and releases one).
struct PontoSalvamento {
    QString salva, desfaz, libera;
};
const PontoSalvamento &PontoDaProfundidade(int profundidade) {
    static std::vector<std::unique_ptr<const PontoSalvamento>> pontos; // each stays where it is
    while (qsizetype(pontos.size()) <= profundidade) {
        const QString nome = "etapa" + QString::number(pontos.size());
        pontos.push_back(std::make_unique<const PontoSalvamento>(
            PontoSalvamento{"SAVEPOINT " + nome, "ROLLBACK TO " + nome, "RELEASE " + nome}));
    }
    return *pontos[size_t(profundidade)];
}
} // namespace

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
    if (const auto mantida = ExecutaPreparada(sql, Ponteiros(valores), db)) {
        InstrucaoSqlite &q = mantida->instrucao;
        const QVariant valor = q.Proxima() ? q.Valor(0) : QVariant();
        q.Encerra();
        return valor;
    }
    QSqlQuery q = Executa(sql, valores, db);
    return q.next() ? q.value(0) : QVariant();
}

std::optional<QSqlRecord> PrimeiraLinha(const QString &sql, const QVariantList &valores,
                                        const QSqlDatabase &db) {
    if (const auto mantida = ExecutaPreparada(sql, Ponteiros(valores), db)) {
        InstrucaoSqlite &q = mantida->instrucao;
        std::optional<QSqlRecord> linha;
        if (q.Proxima())
            linha = q.Registro();
        q.Encerra();
        return linha;
    }
    QSqlQuery q = Executa(sql, valores, db);
    return q.next() ? std::optional<QSqlRecord>(q.record()) : std::nullopt;
}

void PercorreConsulta(const QString &sql, const QVariantList &valores,
                      const std::function<void(const LinhaConsulta &)> &trata,
                      const QSqlDatabase &db) {
    // The kept statement is held here: it lives on even if the cache drops its entry meanwhile.
    const std::shared_ptr<Mantida> mantida = ExecutaPreparada(sql, Ponteiros(valores), db);
    std::unique_ptr<InstrucaoSqlite> propria;
    if (!mantida) {
        propria = std::make_unique<InstrucaoSqlite>(sql, db);
        if (!propria->Executa(valores)) {
            // The driver's own run tells why the statement does not run, or gives the rows.
            QSqlQuery q = Executa(sql, valores, db);
            const LinhaConsulta linha(q);
            while (q.next())
                trata(linha);
            return;
        }
    }
    InstrucaoSqlite &instrucao = mantida ? mantida->instrucao : *propria;
    if (mantida)
        mantida->emPercurso = true;
    struct Encerra {
        InstrucaoSqlite &q;
        Mantida *mantida;
        ~Encerra() {
            q.Encerra();
            if (mantida)
                mantida->emPercurso = false;
        }
    } encerra{instrucao, mantida.get()};
    const LinhaConsulta linha(instrucao);
    while (instrucao.Proxima())
        trata(linha);
}

int ExecutaComando(const QString &sql, const QVariantList &valores, const QSqlDatabase &db) {
    return ExecutaComando(sql, Ponteiros(valores), db);
}

int ExecutaComando(const QString &sql, ValoresLigados valores, const QSqlDatabase &db) {
    if (const auto q = ExecutaPreparada(sql, valores, db)) {
        const int linhas = q->instrucao.LinhasAlteradas();
        q->instrucao.Encerra();
        return linhas;
    }
    return Executa(sql, Lista(valores), db).numRowsAffected();
}

qint64 ExecutaInsercao(const QString &sql, const QVariantList &valores, const QSqlDatabase &db) {
    return ExecutaInsercao(sql, Ponteiros(valores), db);
}

qint64 ExecutaInsercao(const QString &sql, ValoresLigados valores, const QSqlDatabase &db) {
    if (const auto q = ExecutaPreparada(sql, valores, db)) {
        const qint64 chave = q->instrucao.UltimaChave();
        q->instrucao.Encerra();
        return chave;
    }
    return Executa(sql, Lista(valores), db).lastInsertId().toLongLong();
}

struct InsercaoEmLote::Forma {
    QStringList colunas;
    QString inicio;                       // "INSERT INTO tabela (colunas) VALUES "
    QString textos[LinhasPorComando + 1]; // by count of rows, as first used
};

InsercaoEmLote::InsercaoEmLote(const QString &tabela, const QStringList &colunas)
    : colunas(colunas.size()) {
    static QHash<QString, std::shared_ptr<Forma>> formas; // by table
    std::shared_ptr<Forma> &guardada = formas[tabela];
    if (!guardada || guardada->colunas != colunas)
        guardada = std::make_shared<Forma>(
            Forma{colunas, "INSERT INTO " + tabela + " (" + colunas.join(", ") + ") VALUES ", {}});
    forma = guardada;
}

QVariant *InsercaoEmLote::NovaLinha() {
    if (linhas == LinhasPorComando) {
        Escreve(LinhasPorComando);
        linhas = 0;
    }
    // The places are made as rows first need them: most batches write fewer rows than a
    // statement holds, and every place made is one more value to destroy.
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
    QString &texto = forma->textos[tamanho];
    if (texto.isEmpty())
        texto =
            forma->inicio + QStringList(tamanho, "(" + ListaMarcadores(colunas) + ")").join(", ");
    QVarLengthArray<const QVariant *, 256> valores;
    const qsizetype quantos = tamanho * colunas;
    const QVariant *linha = pendentes.constData();
    for (qsizetype i = 0; i < quantos; ++i)
        valores.append(linha + i);
    ExecutaComando(texto, ValoresLigados(valores.constData(), size_t(quantos)));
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
    ++versaoEsquemas;
    preparadas.erase(db.connectionName());
    conexaoUsada = ConexaoUsada();
    EsqueceAchadas();
}

quint64 GeracaoEsquema() {
    return Geracao;
}

Transacao::Transacao(const QSqlDatabase &banco, Etapas etapas) : db(banco) {
    TransacaoAberta &aberta = TransacaoDe(db);
    externa = aberta.profundidade > 0;
    if (!externa) {
        QSqlDatabase conexao = db;
        if (!conexao.transaction())
            LancaErroBanco(conexao.lastError(), "BEGIN");
        aberta.falhou = false;
        aberta.isoladas = etapas == Etapas::Isoladas;
        aberta.falhasArquivo = FalhasDoArquivo();
    } else if (aberta.isoladas || etapas == Etapas::Isoladas) {
        std::optional<QSqlError> erro;
        if (!ExecutaPontoSalvamento(db, PontoDaProfundidade(aberta.profundidade).salva, &erro))
            LancaErroBanco(erro.value_or(QSqlError()), "SAVEPOINT");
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
        db.rollback();
        aberta.falhou = false;
    }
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
