#include "import/records/linhasImportadas.h"

#include "import/checks/respostasGuardadas.h"
#include "store/consulta.h"
#include "store/erros.h"

#include <QHash>
#include <QSqlQuery>
#include <QVarLengthArray>

namespace zovi {

namespace {

QString Condicao(const QString &tabela, const CondicaoCampos &chave) {
    QStringList partes;
    for (const CondicaoCampo &c : chave)
        partes.append(NomeColuna(tabela, c.coluna) + " = ?");
    return partes.join(" AND ");
}

// What the readers' statements need of a table: its columns and the text of each statement by
// its shape (the store keeps each text prepared). Both hold while the schema of the same
// database stands, from one import to the next; the rows read at once hold for one import.
struct InstrucoesTabela {
    std::shared_ptr<const QList<ColunaEsquema>> colunas;
    QHash<QString, QString> selecoes;        // by the key's columns
    QHash<QByteArray, QString> insercoes;    // by the columns given
    QHash<QByteArray, QString> atualizacoes; // by the columns changed and the key's columns
    // The rows that share a key's first value, read at once (a statement that reads every column
    // costs about as much for one row as for a sheet's dozens), by the text of the other key
    // values; a row leaves when it is written, and the table's rows when one is added.
    QHash<QString, QHash<QString, QList<RegistroTabela>>> linhas;
};
QHash<QString, InstrucoesTabela> Instrucoes;
QString BaseDasInstrucoes;
quint64 EsquemaDasInstrucoes = 0;

InstrucoesTabela &InstrucoesDe(const QString &tabela) {
    if (BaseDasInstrucoes != BaseDados.databaseName() || EsquemaDasInstrucoes != GeracaoEsquema()) {
        Instrucoes.clear();
        BaseDasInstrucoes = BaseDados.databaseName();
        EsquemaDasInstrucoes = GeracaoEsquema();
    }
    auto it = Instrucoes.find(tabela);
    if (it == Instrucoes.end()) {
        it = Instrucoes.insert(tabela, InstrucoesTabela());
        it->colunas = std::make_shared<const QList<ColunaEsquema>>(ColunasTabela(tabela));
    }
    return *it;
}

// Room for a key value written as text (a sequence, a code, a date).
constexpr qsizetype EspacoValorChave = 16;

// The key's column names, each followed by ",", with room for what the caller adds.
QString ColunasChave(const CondicaoCampos &chave, qsizetype mais = 0) {
    qsizetype tamanho = mais;
    for (const CondicaoCampo &c : chave)
        tamanho += c.coluna.size() + 1;
    QString nomes;
    nomes.reserve(tamanho);
    for (const CondicaoCampo &c : chave) {
        nomes += c.coluna;
        nomes += u',';
    }
    return nomes;
}

// The other key values after the first, as the rows read at once are found by.
QString RestoChave(const CondicaoCampos &chave) {
    QString resto;
    resto.reserve(chave.size() * (EspacoValorChave + 1));
    for (qsizetype i = 1; i < chave.size(); ++i) {
        resto += chave[i].valor.toString();
        resto += u'|';
    }
    return resto;
}

QString GrupoChave(const CondicaoCampos &chave) {
    QString grupo = ColunasChave(chave, EspacoValorChave + 1);
    grupo += u'=';
    grupo += chave.first().valor.toString();
    return grupo;
}

void AcrescentaValores(const CondicaoCampos &chave, QVariantList &valores) {
    for (const CondicaoCampo &c : chave)
        valores.append(c.valor);
}

// The row's value at a position (Null past its end), where it stands.
const QVariant &ValorEm(const RegistroTabela &linha, qsizetype i) {
    static const QVariant nulo;
    return i < linha.valores.size() ? linha.valores[i] : nulo;
}

// The values a statement binds: the marked columns of the row, then the key's values.
using ValoresDaLinha = QVarLengthArray<const QVariant *, 64>;
ValoresDaLinha Marcados(const RegistroTabela &linha, const QByteArray &marcas,
                        const CondicaoCampos &chave = {}) {
    ValoresDaLinha valores;
    for (qsizetype i = 0; i < marcas.size(); ++i)
        if (marcas[i] == '1')
            valores.append(&ValorEm(linha, i));
    for (const CondicaoCampo &c : chave)
        valores.append(&c.valor);
    return valores;
}

// The columns (but the counters) that a statement writes, marked '1' in table order.
template <class Escreve> QByteArray Colunas(const RegistroTabela &linha, Escreve escreve) {
    QByteArray marcas(linha.colunas->size(), '0');
    for (qsizetype i = 0; i < linha.colunas->size(); ++i)
        if (!linha.colunas->at(i).contador && escreve(i))
            marcas[i] = '1';
    return marcas;
}

QStringList NomesMarcados(const QString &tabela, const RegistroTabela &linha,
                          const QByteArray &marcas, const QString &sufixo) {
    QStringList nomes;
    for (qsizetype i = 0; i < marcas.size(); ++i)
        if (marcas[i] == '1')
            nomes.append(NomeColuna(tabela, linha.colunas->at(i).nome) + sufixo);
    return nomes;
}

// The rows of the whole key, read one by one.
QList<RegistroTabela> LeLinhas(const QString &tabela, InstrucoesTabela &instrucoes,
                               const CondicaoCampos &chave) {
    const auto colunas = instrucoes.colunas;
    const QString nomes = ColunasChave(chave);
    auto sql = instrucoes.selecoes.constFind(nomes);
    if (sql == instrucoes.selecoes.constEnd()) {
        QStringList selecao;
        for (const ColunaEsquema &c : *colunas)
            selecao.append(c.nome);
        sql = instrucoes.selecoes.insert(nomes, "SELECT " + selecao.join(", ") + " FROM " +
                                                    NomeTabela(tabela) + " WHERE " +
                                                    Condicao(tabela, chave));
    }
    QVariantList valores;
    AcrescentaValores(chave, valores);
    QList<RegistroTabela> linhas;
    PercorreConsulta(*sql, valores, [&](const LinhaConsulta &q) {
        RegistroTabela r{colunas, {}};
        r.valores.reserve(colunas->size());
        for (qsizetype i = 0; i < colunas->size(); ++i)
            r.valores.append(q.value(int(i)));
        linhas.append(std::move(r));
    });
    return linhas;
}

// The rows of the key: those of its first value are read at once, the first time one of them is
// asked for; one not kept (written since, or added) is read on its own.
QList<RegistroTabela> LinhasDaChave(const QString &tabela, InstrucoesTabela &instrucoes,
                                    const CondicaoCampos &chave) {
    if (chave.size() < 2)
        return LeLinhas(tabela, instrucoes, chave);
    const QString grupo = GrupoChave(chave);
    auto lidas = instrucoes.linhas.constFind(grupo);
    if (lidas == instrucoes.linhas.constEnd()) {
        QList<qsizetype> posicoes;
        for (qsizetype i = 1; i < chave.size(); ++i) {
            const QString nome = NomeColuna(tabela, chave[i].coluna);
            qsizetype p = 0;
            while (instrucoes.colunas->at(p).nome != nome)
                ++p;
            posicoes.append(p);
        }
        QHash<QString, QList<RegistroTabela>> porResto;
        for (RegistroTabela &r : LeLinhas(tabela, instrucoes, {chave.first()})) {
            QString resto;
            for (const qsizetype p : posicoes)
                resto += r.valores.value(p).toString() + u'|';
            porResto[resto].append(std::move(r));
        }
        lidas = instrucoes.linhas.insert(grupo, porResto);
    }
    const auto linhas = lidas->constFind(RestoChave(chave));
    return linhas != lidas->constEnd() ? *linhas : LeLinhas(tabela, instrucoes, chave);
}

} // namespace

void EsqueceInstrucoesImportacao() {
    EsqueceLinhasLidas();
}

void EsqueceLinhasLidas(const QString &tabela) {
    for (auto it = Instrucoes.begin(); it != Instrucoes.end(); ++it)
        if (tabela.isEmpty() || it.key() == tabela)
            it->linhas.clear();
}

std::shared_ptr<const QList<ColunaEsquema>> ColunasImportadas(const QString &tabela) {
    return InstrucoesDe(tabela).colunas;
}

RegistroTabela AbreLinhaImportada(const QString &tabela, const CondicaoCampos &chave) {
    QList<RegistroTabela> linhas = LinhasDaChave(tabela, InstrucoesDe(tabela), chave);
    if (linhas.size() != 1)
        throw ErroZovi(
            Erro::SemRegistroCorrente,
            QString("%1: %2 linhas com a chave da ficha").arg(tabela).arg(linhas.size()));
    return linhas.takeFirst();
}

void GravaLinhaImportada(const QString &tabela, const CondicaoCampos &chave,
                         const RegistroTabela &lida, const RegistroTabela &linha) {
    const QByteArray marcas = Colunas(
        linha, [&](qsizetype i) { return !MesmoValorLigado(ValorEm(lida, i), ValorEm(linha, i)); });
    if (!marcas.contains('1'))
        return;
    const ValoresDaLinha valores = Marcados(linha, marcas, chave);
    InstrucoesTabela &instrucoes = InstrucoesDe(tabela);
    const QByteArray forma = marcas + '|' + ColunasChave(chave).toLatin1();
    auto sql = instrucoes.atualizacoes.constFind(forma);
    if (sql == instrucoes.atualizacoes.constEnd())
        sql = instrucoes.atualizacoes.insert(
            forma, "UPDATE " + NomeTabela(tabela) + " SET " +
                       NomesMarcados(tabela, linha, marcas, " = ?").join(", ") + " WHERE " +
                       Condicao(tabela, chave));
    ExecutaComando(*sql, ValoresLigados(valores.constData(), size_t(valores.size())));
    EsqueceRespostasGuardadas(tabela);
    if (chave.size() >= 2) {
        auto lidas = instrucoes.linhas.find(GrupoChave(chave));
        if (lidas != instrucoes.linhas.end())
            lidas->remove(RestoChave(chave));
    }
}

qint64 InsereLinhaImportada(const QString &tabela, const RegistroTabela &linha) {
    const QByteArray marcas =
        Colunas(linha, [&](qsizetype i) { return !ValorEm(linha, i).isNull(); });
    const ValoresDaLinha valores = Marcados(linha, marcas);
    InstrucoesTabela &instrucoes = InstrucoesDe(tabela);
    auto sql = instrucoes.insercoes.constFind(marcas);
    if (sql == instrucoes.insercoes.constEnd())
        sql = instrucoes.insercoes.insert(marcas,
                                          "INSERT INTO " + NomeTabela(tabela) + " (" +
                                              NomesMarcados(tabela, linha, marcas, {}).join(", ") +
                                              ") VALUES (" + ListaMarcadores(valores.size()) + ")");
    const qint64 chave =
        ExecutaInsercao(*sql, ValoresLigados(valores.constData(), size_t(valores.size())));
    instrucoes.linhas.clear();
    AnotaLinhaImportada(tabela, linha);
    return chave;
}

} // namespace zovi
