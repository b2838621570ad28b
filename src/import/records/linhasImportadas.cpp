#include "import/records/linhasImportadas.h"

#include "import/checks/respostasGuardadas.h"
#include "store/avisosMudanca.h"
#include "store/consulta.h"
#include "store/erros.h"
#include "store/indiceFichas.h"
#include "store/linhasFicha.h"
#include "store/tipoPeriodo.h"

#include <QHash>
#include <QSqlQuery>
#include <QVarLengthArray>

#include <algorithm>
#include <optional>

namespace zovi {

namespace {

QString Condicao(const QString &tabela, const CondicaoCampos &chave) {
    QStringList partes;
    for (const CondicaoCampo &c : chave)
        partes.append(NomeColuna(tabela, c.coluna) + " = ?");
    return partes.join(" AND ");
}

// A row as read, with SQLite's rowid, by which it is written back.
struct LinhaLida {
    RegistroTabela linha;
    qint64 id = 0;
};

// The row AbreLinhaImportada gave last: its key, where it is kept among the rows read at once,
// and its rowid.
struct LinhaAberta {
    CondicaoCampos chave;
    QString grupo, resto;
    qint64 id = 0;
};

// What the readers' statements need of a table: its columns and the text of each statement by
// its shape (the store keeps each text prepared), which hold while the connection stands; and
// the rows read at once, which hold until the table is written.
struct InstrucoesTabela {
    QString maiuscula; // the table's name in upper case, as the store's notice names it
    std::shared_ptr<const QList<ColunaEsquema>> colunas;
    // Their positions by the names the cross checks spell (a check holds them while it runs).
    std::shared_ptr<PosicoesNomeadas> posicoesNomeadas = std::make_shared<PosicoesNomeadas>();
    QHash<QString, QString> selecoes;          // by the key's columns
    QHash<QByteArray, QString> insercoes;      // by the columns given
    QHash<QByteArray, QString> atualizacoes;   // by the columns changed and the key's columns
    QHash<QString, QList<qsizetype>> posicoes; // of the key's columns after the first, by them
    // The rows that share a key's first value, read at once (a statement that reads every column
    // costs about as much for one row as for a sheet's dozens), by the text of the other key
    // values; a row leaves when it is written, and the table's rows when one is added.
    QHash<QString, QHash<QString, QList<LinhaLida>>> linhas;
    // Until the table is written, the row opened last is written back by its rowid (one seek
    // instead of a search of the key's index).
    std::optional<LinhaAberta> aberta;
    // The key's first column and value whose rows of the table are all blank grid rows (only
    // their grid keys given), until the table is written: they are read by those keys, and the
    // other columns of one of them serve all.
    struct EmBranco {
        QString coluna;
        qint64 valor = 0;
        // The rowid of the value's one row when it has just been added: it needs no search.
        std::optional<qint64> id;
    };
    std::optional<EmBranco> emBranco;
    // The column of those rows, the grid keys' positions among the columns and the statements
    // that read them, made once; a blank row as read, whose columns but the grid keys are the
    // schema's defaults.
    QString colunaGrade;
    QList<qsizetype> posicoesGrade;
    QString selecaoGrade, selecaoModelo;
    std::optional<RegistroTabela> modelo;
};
void EsqueceLinhas(InstrucoesTabela &instrucoes) {
    instrucoes.linhas.clear();
    instrucoes.aberta.reset();
    instrucoes.emBranco.reset();
}

// The one owner of InstrucoesTabela, by table (upper case). The store's notice drops
// them: a change of the whole connection (opened, closed, its schema forgotten, a rollback)
// everything, when next asked for; a write to a table the rows kept of it, but for the update
// GravaLinhaImportada makes, which keeps them in step itself.
class InstrucoesImportacao final : public OuvinteMudancas {
public:
    InstrucoesTabela &De(const QString &tabela) {
        if (descartadas) {
            tabelas.clear();
            porNome.clear();
            porMaiuscula.clear();
            descartadas = false;
        }
        auto lugar = porNome.constFind(tabela);
        if (lugar == porNome.constEnd())
            lugar = porNome.insert(tabela, Lugar(tabela));
        return tabelas[*lugar];
    }

    // Runs the write of the table that the caller keeps the rows of in step with.
    template <class Escrita>
    auto EscritaPropria(const InstrucoesTabela &instrucoes, Escrita escreve) {
        struct Marca {
            QString &escrevendo;
            ~Marca() { escrevendo.clear(); }
        } marca{escrevendo};
        escrevendo = instrucoes.maiuscula;
        return escreve();
    }

    void Mudou(const Mudanca &mudanca) override {
        if (mudanca.alcance == Mudanca::Alcance::Conexao) {
            descartadas = true;
            return;
        }
        if (mudanca.tabela == escrevendo)
            return;
        const auto lugar = porMaiuscula.constFind(mudanca.tabela);
        if (lugar != porMaiuscula.constEnd())
            EsqueceLinhas(tabelas[*lugar]);
    }

private:
    // The place of the table's entry (a name given in any case), made when first asked for.
    qsizetype Lugar(const QString &tabela) {
        const QString maiuscula = tabela.toUpper();
        auto lugar = porMaiuscula.constFind(maiuscula);
        if (lugar == porMaiuscula.constEnd()) {
            InstrucoesTabela nova;
            nova.maiuscula = maiuscula;
            nova.colunas = std::make_shared<const QList<ColunaEsquema>>(ColunasTabela(tabela));
            tabelas.append(std::move(nova));
            lugar = porMaiuscula.insert(maiuscula, tabelas.size() - 1);
        }
        return *lugar;
    }

    QList<InstrucoesTabela> tabelas;        // in the order first asked for
    QHash<QString, qsizetype> porNome;      // their places by the names the readers give
    QHash<QString, qsizetype> porMaiuscula; // and by the table's name in upper case
    QString escrevendo;                     // upper case, while EscritaPropria runs
    bool descartadas = false;               // a change of the connection: cleared at the next De
};
InstrucoesImportacao Instrucoes;

InstrucoesTabela &InstrucoesDe(const QString &tabela) {
    return Instrucoes.De(tabela);
}

// The key's column names, each followed by ",".
QString ColunasChave(const CondicaoCampos &chave) {
    QString nomes;
    for (const CondicaoCampo &c : chave) {
        nomes += c.coluna;
        nomes += u',';
    }
    return nomes;
}

// Adds the value's text, as toString gives it (the whole numbers of the keys without the
// conversion's detour).
void AcrescentaTexto(QString &texto, const QVariant &valor) {
    if (valor.isNull())
        texto += valor.toString();
    else if (valor.typeId() == QMetaType::Int)
        texto += QString::number(valor.value<int>());
    else if (valor.typeId() == QMetaType::LongLong)
        texto += QString::number(valor.value<qlonglong>());
    else if (valor.typeId() == QMetaType::QString)
        texto += valor.value<QString>();
    else
        texto += valor.toString();
}

// Adds the value's text and "|": the text the rows read at once are found by.
void AcrescentaAoResto(QString &texto, const QVariant &valor) {
    AcrescentaTexto(texto, valor);
    texto += u'|';
}

// The other key values after the first, as the rows read at once are found by.
QString RestoChave(const CondicaoCampos &chave) {
    QString texto;
    for (qsizetype i = 1; i < chave.size(); ++i)
        AcrescentaAoResto(texto, chave[i].valor);
    return texto;
}

// The key's columns and its first value: the rows read at once are kept by it.
QString GrupoChave(const CondicaoCampos &chave) {
    QString texto = ColunasChave(chave);
    texto += u'=';
    AcrescentaTexto(texto, chave.first().valor);
    return texto;
}

void AcrescentaValores(const CondicaoCampos &chave, QVariantList &valores) {
    for (const CondicaoCampo &c : chave)
        valores.append(c.valor);
}

bool MesmaChave(const CondicaoCampos &a, const CondicaoCampos &b) {
    if (a.size() != b.size())
        return false;
    for (qsizetype i = 0; i < a.size(); ++i)
        if (a[i].coluna != b[i].coluna || !MesmoValorLigado(a[i].valor, b[i].valor))
            return false;
    return true;
}

// The values a statement binds: those of the columns (but the counters) that it writes, in table
// order, each marked '1' in marcas; the caller adds the key's values after them. The marks stay
// on the stack: a statement's text is found by them, and only a new one keeps a copy.
using ValoresDaLinha = QVarLengthArray<const QVariant *, 64>;
using MarcasDaLinha = QVarLengthArray<char, 128>;
template <class Escreve>
ValoresDaLinha Escritos(const RegistroTabela &linha, MarcasDaLinha &marcas, Escreve escreve) {
    const QList<ColunaEsquema> &colunas = *linha.colunas;
    const qsizetype quantas = colunas.size();
    const qsizetype dados = std::min(linha.valores.size(), quantas);
    marcas.resize(quantas);
    char *marca = marcas.data();
    std::fill_n(marca, quantas, '0');
    ValoresDaLinha valores;
    const ColunaEsquema *coluna = colunas.constData();
    const auto avalia = [&](qsizetype i, const QVariant &valor) {
        if (escreve(i, valor) && !coluna[i].contador) {
            marca[i] = '1';
            valores.append(&valor);
        }
    };
    const QVariant *dado = linha.valores.constData();
    for (qsizetype i = 0; i < dados; ++i)
        avalia(i, dado[i]);
    // Past the values given, the row reads Null.
    for (qsizetype i = dados; i < quantas; ++i)
        avalia(i, linha.Em(i));
    return valores;
}

QStringList NomesMarcados(const QString &tabela, const RegistroTabela &linha,
                          const QByteArray &marcas, const QString &sufixo) {
    QStringList nomes;
    for (qsizetype i = 0; i < marcas.size(); ++i)
        if (marcas[i] == '1')
            nomes.append(NomeColuna(tabela, linha.colunas->at(i).nome) + sufixo);
    return nomes;
}

// "SELECT every column, rowid FROM the table WHERE the key".
QString SelecaoCompleta(const QString &tabela, const InstrucoesTabela &instrucoes,
                        const CondicaoCampos &chave) {
    QStringList selecao;
    for (const ColunaEsquema &c : *instrucoes.colunas)
        selecao.append(c.nome);
    selecao.append(QStringLiteral("rowid"));
    return "SELECT " + selecao.join(", ") + " FROM " + NomeTabela(tabela) + " WHERE " +
           Condicao(tabela, chave);
}

// The rows that a statement of SelecaoCompleta's shape gives, each with its rowid.
QList<LinhaLida> LeSelecao(const QString &sql, const InstrucoesTabela &instrucoes,
                           const CondicaoCampos &chave) {
    const auto colunas = instrucoes.colunas;
    QVariantList valores;
    AcrescentaValores(chave, valores);
    QList<LinhaLida> linhas;
    const int quantas = int(colunas->size());
    PercorreConsulta(sql, valores, [&](const LinhaConsulta &q) {
        LinhaLida r{{colunas, {}}, 0};
        r.linha.valores.reserve(quantas);
        for (int i = 0; i < quantas; ++i)
            r.linha.valores.append(q.value(i));
        r.id = q.value(quantas).toLongLong();
        linhas.append(std::move(r));
    });
    return linhas;
}

// The rows of the whole key, read one by one, each with its rowid.
QList<LinhaLida> LeLinhas(const QString &tabela, InstrucoesTabela &instrucoes,
                          const CondicaoCampos &chave) {
    const QString nomes = ColunasChave(chave);
    auto sql = instrucoes.selecoes.constFind(nomes);
    if (sql == instrucoes.selecoes.constEnd())
        sql = instrucoes.selecoes.insert(nomes, SelecaoCompleta(tabela, instrucoes, chave));
    return LeSelecao(*sql, instrucoes, chave);
}

// Whether the rows of the key's first value are all blank grid rows.
bool LinhasEmBranco(const InstrucoesTabela &instrucoes, const CondicaoCampo &primeira) {
    if (!instrucoes.emBranco || primeira.coluna != instrucoes.emBranco->coluna)
        return false;
    const QVariant &valor = primeira.valor;
    return (valor.typeId() == QMetaType::Int || valor.typeId() == QMetaType::LongLong) &&
           !valor.isNull() && valor.toLongLong() == instrucoes.emBranco->valor;
}

// The blank grid rows of the key's first value: the grid keys and rowid of each, read from the
// key's index alone; the other columns are those of a blank row of the table read whole once.
QList<LinhaLida> LeLinhasEmBranco(const QString &tabela, InstrucoesTabela &instrucoes,
                                  const CondicaoCampo &primeira) {
    const CondicaoCampos chave{primeira};
    if (instrucoes.colunaGrade != primeira.coluna) {
        instrucoes.colunaGrade = primeira.coluna;
        instrucoes.posicoesGrade.clear();
        QStringList nomes{primeira.coluna};
        for (const QString &periodo : {QStringLiteral("In_Trimestre"), QStringLiteral("In_Mes")})
            for (const QString &nome : ColunasChaveGrade(tabela, periodo))
                if (!nomes.contains(nome, Qt::CaseInsensitive))
                    nomes.append(nome);
        QStringList selecao{QStringLiteral("rowid")};
        for (const QString &nome : std::as_const(nomes)) {
            const QString coluna = NomeColuna(tabela, nome);
            qsizetype p = 0;
            while (instrucoes.colunas->at(p).nome != coluna)
                ++p;
            instrucoes.posicoesGrade.append(p);
            selecao.append(coluna);
        }
        instrucoes.selecaoGrade = "SELECT " + selecao.join(", ") + " FROM " + NomeTabela(tabela) +
                                  " WHERE " + Condicao(tabela, chave);
        instrucoes.selecaoModelo = SelecaoCompleta(tabela, instrucoes, chave) + " LIMIT 1";
    }
    if (!instrucoes.modelo) {
        const QList<LinhaLida> modelo = LeSelecao(instrucoes.selecaoModelo, instrucoes, chave);
        if (modelo.isEmpty())
            return {};
        instrucoes.modelo = modelo.first().linha;
    }
    // The one row just added, keyed by the first column alone: what a search would read of it is
    // its rowid and that value, a whole number where the column keeps the blank row's as one.
    const QVariant &chaveModelo = instrucoes.modelo->Em(instrucoes.posicoesGrade.first());
    if (instrucoes.emBranco->id && instrucoes.posicoesGrade.size() == 1 &&
        chaveModelo.typeId() == QMetaType::LongLong && !chaveModelo.isNull()) {
        LinhaLida r{*instrucoes.modelo, *instrucoes.emBranco->id};
        r.linha.valores[instrucoes.posicoesGrade.first()] = qlonglong(instrucoes.emBranco->valor);
        return {std::move(r)};
    }
    QVariantList valores;
    AcrescentaValores(chave, valores);
    QList<LinhaLida> linhas;
    PercorreConsulta(instrucoes.selecaoGrade, valores, [&](const LinhaConsulta &q) {
        LinhaLida r{*instrucoes.modelo, q.value(0).toLongLong()};
        for (qsizetype i = 0; i < instrucoes.posicoesGrade.size(); ++i)
            r.linha.valores[instrucoes.posicoesGrade[i]] = q.value(int(i) + 1);
        linhas.append(std::move(r));
    });
    return linhas;
}

// The rows of the key: those of its first value are read at once, the first time one of them is
// asked for; one not kept (written since, or added) is read on its own.
QList<LinhaLida> LinhasDaChave(const QString &tabela, InstrucoesTabela &instrucoes,
                               const CondicaoCampos &chave, const QString &grupo,
                               const QString &restoChave) {
    if (chave.size() < 2)
        return LinhasEmBranco(instrucoes, chave.first())
                   ? LeLinhasEmBranco(tabela, instrucoes, chave.first())
                   : LeLinhas(tabela, instrucoes, chave);
    auto lidas = instrucoes.linhas.constFind(grupo);
    if (lidas == instrucoes.linhas.constEnd()) {
        const QString nomes = ColunasChave(chave);
        auto posicoes = instrucoes.posicoes.constFind(nomes);
        if (posicoes == instrucoes.posicoes.constEnd()) {
            QList<qsizetype> lista;
            for (qsizetype i = 1; i < chave.size(); ++i) {
                const QString nome = NomeColuna(tabela, chave[i].coluna);
                qsizetype p = 0;
                while (instrucoes.colunas->at(p).nome != nome)
                    ++p;
                lista.append(p);
            }
            posicoes = instrucoes.posicoes.insert(nomes, lista);
        }
        QHash<QString, QList<LinhaLida>> porResto;
        QList<LinhaLida> doGrupo = LinhasEmBranco(instrucoes, chave.first())
                                       ? LeLinhasEmBranco(tabela, instrucoes, chave.first())
                                       : LeLinhas(tabela, instrucoes, {chave.first()});
        for (LinhaLida &r : doGrupo) {
            QString resto;
            for (const qsizetype p : *posicoes)
                AcrescentaAoResto(resto, r.linha.Em(p));
            porResto[resto].append(std::move(r));
        }
        lidas = instrucoes.linhas.insert(grupo, porResto);
    }
    const auto linhas = lidas->constFind(restoChave);
    return linhas != lidas->constEnd() ? *linhas : LeLinhas(tabela, instrucoes, chave);
}

} // namespace

void AnotaLinhasEmBranco(const QString &tabela, const QString &coluna, qint64 valor,
                         std::optional<qint64> id) {
    InstrucoesDe(tabela).emBranco = InstrucoesTabela::EmBranco{coluna, valor, id};
}

void AnotaLinhasEmBranco(qint64 In_Declaracao) {
    for (const auto &linha : std::as_const(IndiceFichas)) {
        if (linha[IndiceFicha::Ficha].isEmpty())
            break;
        if (Periodicidade(linha[IndiceFicha::Periodicidade]).ComLinhasEmBranco())
            AnotaLinhasEmBranco(linha[IndiceFicha::Tabela], QStringLiteral("In_Declaracao"),
                                In_Declaracao);
    }
}

std::shared_ptr<const QList<ColunaEsquema>> ColunasImportadas(const QString &tabela) {
    return InstrucoesDe(tabela).colunas;
}

std::shared_ptr<PosicoesNomeadas> PosicoesNomeadasDaTabela(const QString &tabela) {
    return InstrucoesDe(tabela).posicoesNomeadas;
}

RegistroTabela AbreLinhaImportada(const QString &tabela, const CondicaoCampos &chave) {
    InstrucoesTabela &instrucoes = InstrucoesDe(tabela);
    instrucoes.aberta.reset();
    QString grupo, resto;
    if (chave.size() >= 2) {
        grupo = GrupoChave(chave);
        resto = RestoChave(chave);
    }
    QList<LinhaLida> linhas = LinhasDaChave(tabela, instrucoes, chave, grupo, resto);
    if (linhas.size() != 1)
        throw ErroZovi(
            Erro::SemRegistroCorrente,
            QString("%1: %2 linhas com a chave da ficha").arg(tabela).arg(linhas.size()));
    const LinhaLida &lida = std::as_const(linhas).first();
    instrucoes.aberta = LinhaAberta{chave, std::move(grupo), std::move(resto), lida.id};
    return lida.linha;
}

void GravaLinhaImportada(const QString &tabela, const CondicaoCampos &chave,
                         const RegistroTabela &lida, const RegistroTabela &linha) {
    MarcasDaLinha marcas;
    ValoresDaLinha valores = Escritos(linha, marcas, [&](qsizetype i, const QVariant &valor) {
        return !MesmoValorLigado(lida.Em(i), valor);
    });
    if (valores.isEmpty())
        return;
    InstrucoesTabela &instrucoes = InstrucoesDe(tabela);
    instrucoes.emBranco.reset();
    std::optional<LinhaAberta> aberta;
    if (instrucoes.aberta && MesmaChave(instrucoes.aberta->chave, chave))
        aberta = std::move(instrucoes.aberta);
    instrucoes.aberta.reset();
    const QVariant id = aberta ? QVariant(aberta->id) : QVariant();
    if (aberta)
        valores.append(&id);
    else
        for (const CondicaoCampo &c : chave)
            valores.append(&c.valor);
    const qsizetype colunas = marcas.size();
    marcas.append('|');
    if (aberta)
        marcas.append("rowid", 5);
    else {
        const QByteArray nomes = ColunasChave(chave).toLatin1();
        marcas.append(nomes.constData(), nomes.size());
    }
    const QByteArray forma = QByteArray::fromRawData(marcas.constData(), marcas.size());
    auto sql = instrucoes.atualizacoes.constFind(forma);
    if (sql == instrucoes.atualizacoes.constEnd())
        sql = instrucoes.atualizacoes.insert(
            QByteArray(forma.constData(), forma.size()),
            "UPDATE " + NomeTabela(tabela) + " SET " +
                NomesMarcados(tabela, linha, QByteArray::fromRawData(marcas.constData(), colunas),
                              " = ?")
                    .join(", ") +
                " WHERE " + (aberta ? QStringLiteral("rowid = ?") : Condicao(tabela, chave)));
    // The notice of the write drops the table's kept answers; the rows are kept in step here.
    Instrucoes.EscritaPropria(instrucoes, [&] {
        ExecutaComando(*sql, ValoresLigados(valores.constData(), size_t(valores.size())));
    });
    if (chave.size() >= 2) {
        auto lidas = instrucoes.linhas.find(aberta ? aberta->grupo : GrupoChave(chave));
        if (lidas != instrucoes.linhas.end())
            lidas->remove(aberta ? aberta->resto : RestoChave(chave));
    }
}

qint64 InsereLinhaImportada(const QString &tabela, const RegistroTabela &linha) {
    MarcasDaLinha marcas;
    const ValoresDaLinha valores =
        Escritos(linha, marcas, [](qsizetype, const QVariant &valor) { return !valor.isNull(); });
    InstrucoesTabela &instrucoes = InstrucoesDe(tabela);
    const QByteArray forma = QByteArray::fromRawData(marcas.constData(), marcas.size());
    auto sql = instrucoes.insercoes.constFind(forma);
    if (sql == instrucoes.insercoes.constEnd())
        sql = instrucoes.insercoes.insert(QByteArray(forma.constData(), forma.size()),
                                          "INSERT INTO " + NomeTabela(tabela) + " (" +
                                              NomesMarcados(tabela, linha, forma, {}).join(", ") +
                                              ") VALUES (" + ListaMarcadores(valores.size()) + ")");
    // The notice of the insert drops the table's rows read; the kept answers learn of the row
    // (AnotaLinhaImportada) instead.
    qint64 chave = 0;
    {
        const EscritaAnotada anotada(instrucoes.maiuscula);
        chave = ExecutaInsercao(*sql, ValoresLigados(valores.constData(), size_t(valores.size())));
    }
    AnotaLinhaImportada(tabela, linha);
    return chave;
}

} // namespace zovi
