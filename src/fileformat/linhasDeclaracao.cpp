#include "fileformat/linhasDeclaracao.h"

#include "fileformat/leiauteFichas.h"
#include "fileformat/valoresControle.h"
#include "store/avisosMudanca.h"
#include "store/instrucaoSqlite.h"

#include <QHash>

#include <sqlite3.h>

#include <algorithm>
#include <memory>

namespace zovi {

namespace {
template <class Nome> bool MesmoNomeEm(QStringView a, Nome b) {
    if (a.size() != b.size())
        return false;
    for (qsizetype i = 0; i < a.size(); ++i) {
        const char16_t x = a[i].unicode(), y = QChar(b[i]).unicode();
        if (x == y)
            continue;
        if (x >= 0x80 || y >= 0x80)
            return a.compare(b, Qt::CaseInsensitive) == 0;
        // Plain letters differ by case in one bit; nothing else is alike.
        const char16_t minuscula = x | 0x20;
        if (minuscula != (y | 0x20) || minuscula < u'a' || minuscula > u'z')
            return false;
    }
    return true;
}
} // namespace

bool MesmoNomeColuna(QStringView a, QStringView b) {
    return MesmoNomeEm(a, b);
}

bool MesmoNomeColuna(QStringView a, QLatin1StringView b) {
    return MesmoNomeEm(a, b);
}

namespace {
template <class Nome>
qsizetype PosicaoPorNome(const QList<ColunaEsquema> &colunas, const Nome &nome) {
    // Names are mostly given as the schema spells them: look for that first. Names of one
    // table are mostly told apart by their last character (Linha_01, Linha_02...), compared
    // before the whole name.
    const qsizetype tamanho = nome.size();
    if (tamanho == 0) {
        for (qsizetype i = 0; i < colunas.size(); ++i)
            if (colunas[i].nome.isEmpty())
                return i;
        return -1;
    }
    const char16_t ultima = QChar(nome[tamanho - 1]).unicode();
    for (qsizetype i = 0; i < colunas.size(); ++i) {
        const QString &coluna = colunas[i].nome;
        if (coluna.size() == tamanho && coluna[tamanho - 1].unicode() == ultima && coluna == nome)
            return i;
    }
    for (qsizetype i = 0; i < colunas.size(); ++i)
        if (MesmoNomeColuna(colunas[i].nome, nome))
            return i;
    return -1;
}
} // namespace

qsizetype PosicaoNaTabela(const QList<ColunaEsquema> &colunas, const QString &nome) {
    return PosicaoPorNome(colunas, nome);
}

qsizetype PosicaoNaTabela(const QList<ColunaEsquema> &colunas, QLatin1StringView nome) {
    return PosicaoPorNome(colunas, nome);
}

qsizetype RegistroTabela::Posicao(const QString &nome) const {
    return colunas ? PosicaoNaTabela(*colunas, nome) : -1;
}

qsizetype RegistroTabela::Posicao(QLatin1StringView nome) const {
    return colunas ? PosicaoNaTabela(*colunas, nome) : -1;
}

QVariant RegistroTabela::Valor(QLatin1StringView nome) const {
    return valores.value(Posicao(nome));
}

QVariant RegistroTabela::Valor(const QString &nome) const {
    return valores.value(Posicao(nome));
}

namespace {
// The columns of a table that a reading takes and the start of its statement.
struct SelecaoTabela {
    QList<qsizetype> posicoes; // of the columns read; empty when every column is
    QString inicio;            // "SELECT ... FROM ... WHERE "
};

// A table's columns and the reading of them all, told once for the schema.
struct LeituraTabela {
    std::shared_ptr<const QList<ColunaEsquema>> colunas;
    SelecaoTabela todas;
    // The readings of named columns (see LeRegistros), by their names.
    mutable QHash<QString, SelecaoTabela> dasColunas;
};
Guardados<QString, LeituraTabela> Leituras{TabelasLidas::Nenhuma()};

SelecaoTabela Selecao(const QString &tabela, const QList<ColunaEsquema> &colunas,
                      const std::function<bool(qsizetype, const QString &)> &lida) {
    SelecaoTabela selecao;
    QStringList nomes;
    for (qsizetype i = 0; i < colunas.size(); ++i)
        if (!lida || lida(i, colunas[i].nome)) {
            nomes.append(colunas[i].nome);
            selecao.posicoes.append(i);
        }
    if (selecao.posicoes.size() == colunas.size())
        selecao.posicoes.clear();
    if (nomes.isEmpty())
        nomes.append(QStringLiteral("1"));
    selecao.inicio = "SELECT " + nomes.join(", ") + " FROM " + NomeTabela(tabela) + " WHERE ";
    return selecao;
}

const LeituraTabela &LeituraDaTabela(const QString &tabela) {
    QHash<QString, LeituraTabela> &leituras = Leituras.Itens();
    const QString chave = BaseDados.connectionName() + QLatin1Char('|') + tabela;
    auto it = leituras.constFind(chave);
    if (it == leituras.constEnd()) {
        LeituraTabela leitura{
            std::make_shared<const QList<ColunaEsquema>>(ColunasTabela(tabela)), {}, {}};
        leitura.todas = Selecao(tabela, *leitura.colunas, {});
        it = leituras.insert(chave, std::move(leitura));
    }
    return *it;
}

// The rows of a statement reading the columns at those positions (all when none are given); the
// others are left invalid.
QList<RegistroTabela> LeSelecao(const std::shared_ptr<const QList<ColunaEsquema>> &colunas,
                                const QList<qsizetype> &posicoes, const QString &consulta,
                                const QVariantList &valores) {
    QList<RegistroTabela> registros;
    const qsizetype quantas = colunas->size();
    PercorreConsulta(consulta, valores, [&](const LinhaConsulta &q) {
        RegistroTabela r{colunas, QVariantList(quantas)};
        QVariant *const valor = r.valores.data();
        if (posicoes.isEmpty()) {
            for (qsizetype i = 0; i < quantas; ++i)
                valor[i] = q.value(int(i));
        } else {
            for (qsizetype i = 0; i < posicoes.size(); ++i)
                valor[posicoes[i]] = q.value(int(i));
        }
        registros.append(std::move(r));
    });
    return registros;
}
} // namespace

QList<RegistroTabela> LeRegistros(const QString &tabela, const QString &condicao,
                                  const QVariantList &valores, const QString &ordem,
                                  const QStringList &lidas) {
    const LeituraTabela &leitura = LeituraDaTabela(tabela);
    // Copies held here: the kept readings may be emptied while the rows are read.
    const std::shared_ptr<const QList<ColunaEsquema>> colunas = leitura.colunas;
    SelecaoTabela selecao = leitura.todas;
    if (!lidas.isEmpty()) {
        const QString chave = lidas.join(QLatin1Char(','));
        auto guardada = leitura.dasColunas.constFind(chave);
        if (guardada == leitura.dasColunas.constEnd())
            guardada = leitura.dasColunas.insert(
                chave, Selecao(tabela, *colunas, [&](qsizetype, const QString &nome) {
                    return std::any_of(lidas.cbegin(), lidas.cend(), [&](const QString &coluna) {
                        return MesmoNomeColuna(coluna, nome);
                    });
                }));
        selecao = *guardada;
    }
    return LeSelecao(colunas, selecao.posicoes, selecao.inicio + condicao + ordem, valores);
}

QList<RegistroTabela> LinhasDaOrigem::DaFicha(const QString &ficha, qint64 sequenciaPai) const {
    return grupos.value({porFicha ? ficha : QString(), sequenciaPai});
}

QList<RegistroTabela> LinhasDeclaracao::DaFicha(const QString &ficha, const OrigemLinhas &origem,
                                                qint64 sequenciaPai) {
    return DaOrigem(origem).DaFicha(ficha, sequenciaPai);
}

namespace {
// How the rows of an origin are read: the statement and the columns it reads.
struct PlanoOrigem {
    std::shared_ptr<const QList<ColunaEsquema>> colunas;
    QList<qsizetype> posicoes; // of the columns read; empty when every column is
    QString consulta;
};
// By connection, table, parent, order, sheets and last layout column: told once for the schema
// and the layouts.
Guardados<QString, PlanoOrigem> Planos{{"DIC_FICHAS", "DIC_LINHAS"}};

// The SQL function that gives a text as the file writes it (trimmed, accents folded, upper case;
// Null as the empty text).
const char FuncaoComoGravado[] = "zovi_como_gravado";

void ComoGravado(sqlite3_context *contexto, int, sqlite3_value **argumentos) {
    const void *lido = sqlite3_value_text16(argumentos[0]);
    QString texto = lido ? QString::fromUtf16(static_cast<const char16_t *>(lido),
                                              sqlite3_value_bytes16(argumentos[0]) / 2)
                               .trimmed()
                         : QString();
    TestaCaracterValido(texto, 1);
    sqlite3_result_text16(contexto, texto.utf16(), int(texto.size() * 2), SQLITE_TRANSIENT);
}

// Gives the program's connection that function unless it has it.
void InstalaComoGravado() {
    sqlite3 *banco = ConexaoSqlite(BaseDados);
    if (!banco)
        return;
    sqlite3_stmt *teste = nullptr;
    const QByteArray sql = QByteArray("SELECT ") + FuncaoComoGravado + "('')";
    const bool tem = sqlite3_prepare_v2(banco, sql.constData(), -1, &teste, nullptr) == SQLITE_OK;
    sqlite3_finalize(teste);
    if (!tem)
        sqlite3_create_function_v2(banco, FuncaoComoGravado, 1,
                                   SQLITE_UTF16 | SQLITE_DETERMINISTIC | SQLITE_INNOCUOUS, nullptr,
                                   ComoGravado, nullptr, nullptr, nullptr);
}

// The order asked with each name (a No_ text column) taken as the file writes it, so that the
// records' order follows what they carry: a name typed in lower case or with accents comes where
// its upper-case text does, and a declaration read back from its file is written in the same
// order. Codes, numbers and dates are written as they are stored.
QString OrdemComoGravada(const QString &ordem, const QList<ColunaEsquema> &colunas) {
    QStringList termos = ordem.split(u',');
    bool comNome = false;
    for (QString &termo : termos) {
        const QString aparado = termo.trimmed();
        const QString nome = aparado.section(u' ', 0, 0);
        const qsizetype i = PosicaoNaTabela(colunas, nome);
        if (i < 0 || colunas[i].tipo != QLatin1String("Text") ||
            !colunas[i].nome.startsWith(QLatin1String("No_"), Qt::CaseInsensitive))
            continue;
        termo = QLatin1String(FuncaoComoGravado) + '(' + colunas[i].nome + ')' +
                aparado.mid(nome.size());
        comNome = true;
    }
    if (comNome)
        InstalaComoGravado();
    return termos.join(u',');
}

// The order of an origin's rows: the groups they are told apart by (a child sheet's parent row,
// the sheet in a table of several) first, then the order asked (its names as the file writes
// them), then the table's key (its rowid when it has none), so that rows alike in the order asked
// always come in one order, that of the key. Led by its groups, an order without names that
// follows the key is the key's index, read without a sort: a key column the order already names
// is not named again.
QString OrdemDaOrigem(const OrigemLinhas &origem, const QList<ColunaEsquema> &colunas) {
    QStringList termos;
    if (!origem.colunaPai.isEmpty())
        termos.append(origem.colunaPai);
    if (origem.porFicha)
        termos.append(QStringLiteral("In_Ficha"));
    if (!origem.ordem.isEmpty())
        termos.append(origem.ordem);
    const QString asNomeadas = termos.join(u',');
    const QList<QStringView> nomeadas = QStringView(asNomeadas).split(u',');
    if (!origem.ordem.isEmpty())
        termos.last() = OrdemComoGravada(origem.ordem, colunas);
    bool comChave = false;
    for (const ColunaEsquema &coluna : colunas) {
        if (!coluna.chave)
            continue;
        comChave = true;
        if (std::none_of(nomeadas.cbegin(), nomeadas.cend(), [&](QStringView termo) {
                return MesmoNomeColuna(termo.trimmed(), coluna.nome);
            }))
            termos.append(coluna.nome);
    }
    if (!comChave)
        termos.append(QStringLiteral("rowid"));
    return termos.join(QStringLiteral(", "));
}

PlanoOrigem PlanoDaOrigem(const OrigemLinhas &origem, const LeituraTabela &leitura, int ultimo) {
    const QString condicao = origem.colunaPai.isEmpty()
                                 ? QStringLiteral("In_Declaracao = ?")
                                 : origem.colunaPai + " IN (SELECT " + origem.colunaPai + " FROM " +
                                       NomeTabela(origem.tabelaPai) + " WHERE In_Declaracao = ?)";
    const QList<ColunaEsquema> &colunas = *leitura.colunas;
    // The columns past the last one the sheets' layouts take are left unread, but for the key,
    // the parent column and the In_ columns (sheet, periods, sequences) that keys and groups are
    // told by.
    SelecaoTabela selecao = leitura.todas;
    if (ultimo >= 0)
        selecao = Selecao(origem.tabela, colunas, [&](qsizetype i, const QString &nome) {
            return i <= ultimo || colunas[i].chave ||
                   nome.startsWith(QLatin1String("In_"), Qt::CaseInsensitive) ||
                   MesmoNomeColuna(nome, origem.colunaPai);
        });
    return {leitura.colunas, selecao.posicoes,
            selecao.inicio + condicao + " ORDER BY " + OrdemDaOrigem(origem, colunas)};
}
} // namespace

LinhasDaOrigem LinhasDeclaracao::DaOrigem(const OrigemLinhas &origem) {
    const QString tabela = origem.tabela.toUpper();
    const QString chave = QStringList{tabela, origem.colunaPai, origem.ordem,
                                      origem.porFicha ? QStringLiteral("F") : QString()}
                              .join(QLatin1Char('|'));
    if (const auto lida = lidas.constFind(chave); lida != lidas.constEnd())
        return *lida;
    const int ultimo = UltimoCampoDaTabela(origem.tabela);
    QHash<QString, PlanoOrigem> &planos = Planos.Itens();
    const QString chavePlano = QStringList{BaseDados.connectionName(),
                                           tabela,
                                           origem.colunaPai,
                                           origem.tabelaPai,
                                           origem.ordem,
                                           origem.porFicha ? QStringLiteral("F") : QString(),
                                           QString::number(ultimo)}
                                   .join(QLatin1Char('|'));
    auto guardado = planos.constFind(chavePlano);
    if (guardado == planos.constEnd())
        guardado = planos.insert(chavePlano,
                                 PlanoDaOrigem(origem, LeituraDaTabela(origem.tabela), ultimo));
    // A copy held here: the kept plans may be emptied while the rows are read.
    const PlanoOrigem plano = *guardado;
    QList<RegistroTabela> registros =
        LeSelecao(plano.colunas, plano.posicoes, plano.consulta, {declaracao});

    // The rows told apart by sheet (in a table of several) and parent row, each group in the
    // order read. The groups lead the order: the rows of one come one after the other, and a
    // group is looked up only where another starts.
    LinhasDaOrigem linhas;
    linhas.porFicha = origem.porFicha;
    const qsizetype posicaoFicha =
        origem.porFicha ? PosicaoNaTabela(*plano.colunas, QStringLiteral("In_Ficha")) : -1;
    const qsizetype posicaoPai =
        origem.colunaPai.isEmpty() ? -1 : PosicaoNaTabela(*plano.colunas, origem.colunaPai);
    Q_ASSERT(posicaoFicha >= 0 || !origem.porFicha);
    Q_ASSERT(posicaoPai >= 0 || origem.colunaPai.isEmpty());
    if (posicaoFicha < 0 && posicaoPai < 0) {
        if (!registros.isEmpty())
            linhas.grupos.insert({}, std::move(registros));
        return *lidas.insert(chave, std::move(linhas));
    }
    LinhasDaOrigem::Grupo atual;
    QList<RegistroTabela> *doGrupo = nullptr;
    for (RegistroTabela &r : registros) {
        LinhasDaOrigem::Grupo grupo{posicaoFicha >= 0 ? r.Valor(int(posicaoFicha)).toString()
                                                      : QString(),
                                    posicaoPai >= 0 ? r.Valor(int(posicaoPai)).toLongLong() : 0};
        if (!doGrupo || grupo != atual) {
            doGrupo = &linhas.grupos[grupo];
            atual = std::move(grupo);
        }
        doGrupo->append(std::move(r));
    }
    return *lidas.insert(chave, std::move(linhas));
}

} // namespace zovi
