#include "fileformat/linhasDeclaracao.h"

#include "fileformat/leiauteFichas.h"

#include <QHash>

#include <algorithm>
#include <memory>

namespace zovi {

namespace {
template <class Nome>
qsizetype PosicaoPorNome(const QList<ColunaEsquema> &colunas, const Nome &nome) {
    // Names are mostly given as the schema spells them: look for that first.
    for (qsizetype i = 0; i < colunas.size(); ++i)
        if (colunas[i].nome == nome)
            return i;
    for (qsizetype i = 0; i < colunas.size(); ++i) {
        const QString &coluna = colunas[i].nome;
        if (coluna.size() == nome.size() && coluna.compare(nome, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}
} // namespace

qsizetype PosicaoNaTabela(const QList<ColunaEsquema> &colunas, const QString &nome) {
    return PosicaoPorNome(colunas, nome);
}

qsizetype PosicaoNaTabela(const QList<ColunaEsquema> &colunas, QLatin1StringView nome) {
    return PosicaoPorNome(colunas, nome);
}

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
    // The readings of what the file's records take (see DaOrigem), by parent column, each with
    // the last layout column it was told for.
    mutable QHash<QString, std::pair<int, SelecaoTabela>> dosRegistros;
};
GuardadosDoEsquema<QString, LeituraTabela> Leituras;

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

// The rows of a reading "WHERE resto", the columns it does not take left invalid.
QList<RegistroTabela> LeSelecao(const std::shared_ptr<const QList<ColunaEsquema>> &colunas,
                                const SelecaoTabela &selecao, const QString &resto,
                                const QVariantList &valores) {
    QList<RegistroTabela> registros;
    const qsizetype quantas = colunas->size();
    const QList<qsizetype> &posicoes = selecao.posicoes;
    const bool todas = posicoes.isEmpty();
    PercorreConsulta(selecao.inicio + resto, valores, [&](const LinhaConsulta &q) {
        // The row's values made in one piece, each read value built in its place: an empty
        // value owns nothing, so its place is taken over without first destroying it.
        RegistroTabela &r = registros.emplace_back(RegistroTabela{colunas, QVariantList(quantas)});
        QVariant *const valor = r.valores.data();
        if (todas) {
            for (qsizetype i = 0; i < quantas; ++i)
                new (valor + i) QVariant(q.value(int(i)));
        } else {
            for (qsizetype i = 0; i < posicoes.size(); ++i)
                new (valor + posicoes[i]) QVariant(q.value(int(i)));
        }
    });
    return registros;
}
} // namespace

QList<RegistroTabela> LeRegistros(const QString &tabela, const QString &condicao,
                                  const QVariantList &valores, const QString &ordem,
                                  const std::function<bool(qsizetype, const QString &)> &lida) {
    // Held here: the kept readings may be emptied while the rows are read.
    const LeituraTabela leitura = LeituraDaTabela(tabela);
    return LeSelecao(leitura.colunas,
                     lida ? Selecao(tabela, *leitura.colunas, lida) : leitura.todas,
                     condicao + ordem, valores);
}

QList<RegistroTabela> LinhasDaOrigem::DaFicha(const QString &ficha, qint64 sequenciaPai) const {
    return grupos.value({porFicha ? ficha : QString(), sequenciaPai});
}

QList<RegistroTabela> LinhasDeclaracao::DaFicha(const QString &ficha, const OrigemLinhas &origem,
                                                qint64 sequenciaPai) {
    return DaOrigem(origem).DaFicha(ficha, sequenciaPai);
}

namespace {
// SQLite's order of two values of a column under its binary collation: Null first, then numbers
// by value, then texts by their UTF-8 bytes, then blobs by their bytes.
int ComparaComoSqlite(const QVariant &a, const QVariant &b) {
    const auto compara = [](const auto &x, const auto &y) { return x < y ? -1 : y < x ? 1 : 0; };
    // Keys are whole numbers but for a rare row.
    if (const qlonglong *x = InteiroDoValor(a))
        if (const qlonglong *y = InteiroDoValor(b))
            return compara(*x, *y);
    const auto classe = [](const QVariant &v) {
        if (v.isNull())
            return 0;
        switch (v.typeId()) {
        case QMetaType::LongLong:
        case QMetaType::Int:
        case QMetaType::Double:
            return 1;
        case QMetaType::QByteArray:
            return 3;
        default:
            return 2;
        }
    };
    const int ca = classe(a), cb = classe(b);
    if (ca != cb)
        return ca < cb ? -1 : 1;
    switch (ca) {
    case 0:
        return 0;
    case 1:
        if (a.typeId() != QMetaType::Double && b.typeId() != QMetaType::Double)
            return compara(a.toLongLong(), b.toLongLong());
        // A whole number against a real, both exact in the wider type.
        return compara(a.typeId() == QMetaType::Double ? (long double)a.toDouble()
                                                       : (long double)a.toLongLong(),
                       b.typeId() == QMetaType::Double ? (long double)b.toDouble()
                                                       : (long double)b.toLongLong());
    case 2:
        return compara(a.toString().toUtf8(), b.toString().toUtf8());
    default:
        return compara(a.toByteArray(), b.toByteArray());
    }
}

// For a table keyed by the given column (the declaration or the parent row), the sheet and then
// exactly the columns of the order asked (plain names), the positions of the key without the
// sheet; none for any other table or order.
QList<qsizetype> ChaveSemFicha(const QList<ColunaEsquema> &colunas, const QString &primeira,
                               const QString &ordem) {
    QList<qsizetype> chaves;
    for (qsizetype i = 0; i < colunas.size(); ++i)
        if (colunas[i].chave)
            chaves.append(i);
    const QStringList termos = ordem.split(QLatin1Char(','));
    if (ordem.isEmpty() || chaves.size() != termos.size() + 2 ||
        !MesmoNomeColuna(colunas[chaves[0]].nome, primeira) ||
        !MesmoNomeColuna(colunas[chaves[1]].nome, u"In_Ficha"))
        return {};
    for (qsizetype k = 0; k < termos.size(); ++k)
        if (!MesmoNomeColuna(colunas[chaves[k + 2]].nome, termos[k].trimmed()))
            return {};
    chaves.removeAt(1);
    return chaves;
}
} // namespace

LinhasDaOrigem LinhasDeclaracao::DaOrigem(const OrigemLinhas &origem) {
    const QString chave = origem.tabela.toUpper() + '|' + origem.colunaPai + '|' + origem.ordem +
                          (origem.porFicha ? "|F" : "");
    auto lida = lidas.constFind(chave);
    if (lida == lidas.constEnd()) {
        QString condicao = "In_Declaracao = ?";
        QString primeira = QStringLiteral("In_Declaracao");
        QString ordem = origem.ordem;
        if (!origem.colunaPai.isEmpty()) {
            condicao = origem.colunaPai + " IN (SELECT " + origem.colunaPai + " FROM " +
                       NomeTabela(origem.tabelaPai) + " WHERE In_Declaracao = ?)";
            primeira = origem.colunaPai;
        }
        // A table of several sheets keyed by sheet and then by the order asked is read in the
        // order of its key, which its index gives without a sort, and sorted here by the order
        // asked. The sort keeps rows of equal keys but the sheet in the order read, the key's,
        // as SQLite's own sort keeps them in the order it scans them: the same rows come in the
        // same order, without SQLite copying each row into a sort of its own.
        const int ultimo = UltimoCampoDaTabela(origem.tabela);
        const LeituraTabela &leitura = LeituraDaTabela(origem.tabela);
        const std::shared_ptr<const QList<ColunaEsquema>> colunas = leitura.colunas;
        QList<qsizetype> ordenadas = ChaveSemFicha(*colunas, primeira, ordem);
        if (!ordenadas.isEmpty()) {
            ordem = primeira + ", In_Ficha, " + ordem;
            // The declaration's rows all share the first column of the key.
            if (origem.colunaPai.isEmpty())
                ordenadas.removeFirst();
        } else if (!origem.colunaPai.isEmpty())
            ordem = ordem.isEmpty() ? origem.colunaPai : origem.colunaPai + ", " + ordem;
        // The columns past the last one the sheets' layouts take are left unread, but for the
        // key, the parent column and the In_ columns (sheet, periods, sequences) that keys and
        // groups are told by. Which they are is told once for the table and its parent.
        SelecaoTabela selecao = leitura.todas;
        if (ultimo >= 0) {
            auto guardada = leitura.dosRegistros.constFind(origem.colunaPai);
            if (guardada == leitura.dosRegistros.constEnd() || guardada->first != ultimo) {
                const QList<ColunaEsquema> &todas = *colunas;
                guardada = leitura.dosRegistros.insert(
                    origem.colunaPai,
                    {ultimo, Selecao(origem.tabela, todas, [&](qsizetype i, const QString &nome) {
                         return i <= ultimo || todas[i].chave ||
                                nome.startsWith(QLatin1String("In_"), Qt::CaseInsensitive) ||
                                MesmoNomeColuna(nome, origem.colunaPai);
                     })});
            }
            selecao = guardada->second;
        }
        QList<RegistroTabela> registros = LeSelecao(
            colunas, selecao, condicao + (ordem.isEmpty() ? QString() : " ORDER BY " + ordem),
            {declaracao});
        if (!ordenadas.isEmpty())
            std::stable_sort(registros.begin(), registros.end(),
                             [&](const RegistroTabela &a, const RegistroTabela &b) {
                                 for (const qsizetype p : ordenadas)
                                     if (const int c =
                                             ComparaComoSqlite(a.valores.at(p), b.valores.at(p)))
                                         return c < 0;
                                 return false;
                             });
        LinhasDaOrigem linhas;
        linhas.porFicha = origem.porFicha;
        if (!registros.isEmpty()) {
            // The columns that tell the groups apart, found once; rows of one group mostly come
            // one after the other.
            const QList<ColunaEsquema> &colunas = *registros.front().colunas;
            const qsizetype posicaoFicha =
                origem.porFicha ? PosicaoNaTabela(colunas, QStringLiteral("In_Ficha")) : -1;
            const qsizetype posicaoPai =
                origem.colunaPai.isEmpty() ? -1 : PosicaoNaTabela(colunas, origem.colunaPai);
            LinhasDaOrigem::Grupo anterior;
            QList<RegistroTabela> *doGrupo = nullptr;
            for (RegistroTabela &r : registros) {
                LinhasDaOrigem::Grupo grupo{
                    posicaoFicha >= 0 ? r.valores.at(posicaoFicha).toString() : QString(),
                    posicaoPai < 0 ? 0 : r.valores.at(posicaoPai).toLongLong()};
                if (!doGrupo || grupo != anterior) {
                    doGrupo = &linhas.grupos[grupo];
                    anterior = std::move(grupo);
                }
                doGrupo->append(std::move(r));
            }
        }
        lida = lidas.insert(chave, std::move(linhas));
    }
    return *lida;
}

} // namespace zovi
