#include "fileformat/linhasDeclaracao.h"

#include "fileformat/leiauteFichas.h"

#include <QHash>

#include <algorithm>
#include <initializer_list>
#include <memory>
#include <optional>
#include <vector>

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

// The rows of a statement reading the columns at those positions (all when none are given); the
// others are left invalid.
QList<RegistroTabela> LeSelecao(const std::shared_ptr<const QList<ColunaEsquema>> &colunas,
                                const QList<qsizetype> &posicoes, const QString &consulta,
                                const QVariantList &valores) {
    QList<RegistroTabela> registros;
    const qsizetype quantas = colunas->size();
    const bool todas = posicoes.isEmpty();
    PercorreConsulta(consulta, valores, [&](const LinhaConsulta &q) {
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
// Two texts in the order of their UTF-8 bytes, which is that of their code points: in UTF-16
// only the surrogates, which stand for the code points past U+FFFF, come before U+E000..U+FFFF.
int ComparaTextos(QStringView a, QStringView b) {
    const auto peso = [](char16_t c) {
        return c >= 0xD800 && c <= 0xDFFF ? char16_t(c + 0x2000)
               : c >= 0xE000              ? char16_t(c - 0x800)
                                          : c;
    };
    const qsizetype n = std::min(a.size(), b.size());
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t x = a[i].unicode(), y = b[i].unicode();
        if (x != y)
            return peso(x) < peso(y) ? -1 : 1;
    }
    return a.size() < b.size() ? -1 : a.size() > b.size() ? 1 : 0;
}

// The text a value holds, told without a call into Qt; nullptr for any other value, a Null one
// included.
const QString *TextoDoValor(const QVariant &v) {
    const QVariant::Private &d = v.data_ptr();
    if (d.is_null || d.typeId() != QMetaType::QString)
        return nullptr;
    return &d.get<QString>();
}

// SQLite's order of two values of a column under its binary collation: Null first, then numbers
// by value, then texts by their UTF-8 bytes, then blobs by their bytes.
int ComparaComoSqlite(const QVariant &a, const QVariant &b) {
    const auto compara = [](const auto &x, const auto &y) { return x < y ? -1 : y < x ? 1 : 0; };
    // Values are mostly whole numbers, or texts, on both sides.
    if (const qlonglong *x = InteiroDoValor(a))
        if (const qlonglong *y = InteiroDoValor(b))
            return compara(*x, *y);
    if (const QString *x = TextoDoValor(a))
        if (const QString *y = TextoDoValor(b))
            return ComparaTextos(*x, *y);
    const auto classe = [](const QVariant &v) {
        if (VariantNulo(v))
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

// One term of an order sorted here: the position of a column read, or the column that a
// "CASE seletor WHEN 'texto' THEN coluna ... ELSE coluna END" picks by the text of another, and
// its direction.
struct TermoOrdem {
    qsizetype posicao; // the column, or the ELSE one; -1 for Null
    bool decrescente = false;
    qsizetype seletor = -1;
    QList<std::pair<QString, qsizetype>> casos{};

    const QVariant &Valor(const RegistroTabela &r) const {
        if (seletor >= 0)
            if (const QString *texto = TextoDoValor(r.Em(seletor)))
                for (const auto &[quando, coluna] : casos)
                    if (*texto == quando)
                        return r.Em(coluna);
        return r.Em(posicao);
    }
};

// The words of an ORDER BY list, term by term.
QList<QList<QStringView>> PalavrasDaOrdem(const QString &ordem) {
    QList<QList<QStringView>> termos;
    for (const QStringView termo : QStringView(ordem).split(QLatin1Char(',')))
        termos.append(termo.split(QLatin1Char(' '), Qt::SkipEmptyParts));
    return termos;
}

// The names a list's terms may take columns by: their words that are no keyword or literal.
QList<QStringView> NomesDaOrdem(const QString &ordem) {
    QList<QStringView> nomes;
    for (const QList<QStringView> &palavras : PalavrasDaOrdem(ordem))
        for (const QStringView palavra : palavras)
            if (!palavra.startsWith(u'\'') && !palavra.isEmpty())
                nomes.append(palavra);
    return nomes;
}

// An ORDER BY list of plain column names or CASEs over column names and text literals, each ASC
// or DESC, as terms over the columns the selection reads; none when the list holds anything
// else (another expression, rowid) or a column left unread.
std::optional<QList<TermoOrdem>> TermosDaOrdem(const QList<ColunaEsquema> &colunas,
                                               const SelecaoTabela &selecao, const QString &ordem) {
    const auto lida = [&](QStringView nome) -> qsizetype {
        const qsizetype posicao = PosicaoNaTabela(colunas, nome.toString());
        return posicao >= 0 && (selecao.posicoes.isEmpty() || selecao.posicoes.contains(posicao))
                   ? posicao
                   : -2;
    };
    const auto palavra = [](QStringView p, const char16_t *chave) {
        return p.compare(chave, Qt::CaseInsensitive) == 0;
    };
    QList<TermoOrdem> termos;
    for (QList<QStringView> p : PalavrasDaOrdem(ordem)) {
        TermoOrdem termo{-1};
        if (!p.isEmpty() && (palavra(p.back(), u"DESC") || palavra(p.back(), u"ASC"))) {
            termo.decrescente = palavra(p.back(), u"DESC");
            p.removeLast();
        }
        if (p.size() == 1) {
            termo.posicao = lida(p[0]);
        } else if (p.size() >= 3 && palavra(p[0], u"CASE") && palavra(p.back(), u"END")) {
            termo.seletor = lida(p[1]);
            qsizetype k = 2;
            for (; k + 4 <= p.size() - 1 && palavra(p[k], u"WHEN") && palavra(p[k + 2], u"THEN");
                 k += 4) {
                const QStringView literal = p[k + 1];
                if (literal.size() < 2 || !literal.startsWith(u'\'') || !literal.endsWith(u'\'') ||
                    literal.mid(1, literal.size() - 2).contains(u'\''))
                    return std::nullopt;
                termo.casos.append({literal.mid(1, literal.size() - 2).toString(), lida(p[k + 3])});
            }
            if (k + 2 == p.size() - 1 && palavra(p[k], u"ELSE"))
                termo.posicao = lida(p[k + 1]);
            else if (k != p.size() - 1)
                return std::nullopt;
            if (termo.seletor < 0 || termo.casos.isEmpty() ||
                std::any_of(termo.casos.cbegin(), termo.casos.cend(),
                            [](const auto &caso) { return caso.second < 0; }))
                return std::nullopt;
        } else {
            return std::nullopt;
        }
        if (termo.posicao == -2)
            return std::nullopt;
        if (termo.posicao < 0 && termo.seletor < 0)
            return std::nullopt;
        termos.append(std::move(termo));
    }
    return termos;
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

namespace {
// Whether SQLite runs "consulta ORDER BY inteira" as the same scan as "consulta ORDER BY varredura"
// (the scan's own order when empty) followed by a sort of the rows it scanned: their plans alike
// but for the sort.
bool OrdenaAParte(const QString &consulta, const QString &inteira, const QString &varredura) {
    const auto plano = [](const QString &sql) {
        QStringList passos;
        // The plan does not depend on the values bound.
        PercorreConsulta("EXPLAIN QUERY PLAN " + sql, {0},
                         [&](const LinhaConsulta &q) { passos.append(q.value(3).toString()); });
        return passos;
    };
    QStringList ordenado = plano(consulta + " ORDER BY " + inteira);
    const QStringList lido =
        plano(varredura.isEmpty() ? consulta : consulta + " ORDER BY " + varredura);
    const qsizetype ordenacoes = ordenado.removeIf(
        [](const QString &passo) { return passo.startsWith(u"USE TEMP B-TREE FOR "); });
    return ordenacoes > 0 && ordenado == lido;
}
} // namespace

namespace {
// How the rows of an origin are read: the statement, what it reads and the order sorted here.
struct PlanoOrigem {
    std::shared_ptr<const QList<ColunaEsquema>> colunas;
    QList<qsizetype> posicoes; // of the columns read; empty when every column is
    QString consulta;
    QList<TermoOrdem> termos;
};
// By connection, table, parent, order and last layout column: told once for the schema.
GuardadosDoEsquema<QString, PlanoOrigem> Planos;

PlanoOrigem PlanoDaOrigem(const OrigemLinhas &origem, const LeituraTabela &leitura, int ultimo) {
    QString condicao = "In_Declaracao = ?";
    QString primeira = QStringLiteral("In_Declaracao");
    QString ordem = origem.ordem;
    if (!origem.colunaPai.isEmpty()) {
        condicao = origem.colunaPai + " IN (SELECT " + origem.colunaPai + " FROM " +
                   NomeTabela(origem.tabelaPai) + " WHERE In_Declaracao = ?)";
        primeira = origem.colunaPai;
    }
    const std::shared_ptr<const QList<ColunaEsquema>> &colunas = leitura.colunas;
    // The columns past the last one the sheets' layouts take are left unread, but for the
    // key, the parent column, the In_ columns (sheet, periods, sequences) that keys and
    // groups are told by and the columns the order names, for sorting here.
    SelecaoTabela selecao = leitura.todas;
    if (ultimo >= 0) {
        const QList<ColunaEsquema> &todas = *colunas;
        const QList<QStringView> nomesDaOrdem = NomesDaOrdem(ordem);
        selecao = Selecao(origem.tabela, todas, [&](qsizetype i, const QString &nome) {
            return i <= ultimo || todas[i].chave ||
                   nome.startsWith(QLatin1String("In_"), Qt::CaseInsensitive) ||
                   MesmoNomeColuna(nome, origem.colunaPai) ||
                   std::any_of(nomesDaOrdem.cbegin(), nomesDaOrdem.cend(),
                               [&](QStringView n) { return MesmoNomeColuna(nome, n); });
        });
    }
    // A table of several sheets keyed by sheet and then by the order asked is read in the
    // order of its key, which its index gives without a sort, and sorted here by the order
    // asked. Any other order of plain names that SQLite would sort apart from its scan is
    // sorted here too, the rows read in the order of that same scan. The sort keeps rows of
    // equal keys in the order read, as SQLite's own sort keeps them in the order it scans
    // them: the same rows come in the same order, without SQLite copying each row into a
    // sort of its own.
    QList<TermoOrdem> termos;
    const QList<qsizetype> daChave = ChaveSemFicha(*colunas, primeira, ordem);
    if (!daChave.isEmpty()) {
        ordem = primeira + ", In_Ficha, " + ordem;
        // The declaration's rows all share the first column of the key.
        for (qsizetype k = origem.colunaPai.isEmpty() ? 1 : 0; k < daChave.size(); ++k)
            termos.append(TermoOrdem{daChave[k]});
    } else {
        const QString &pai = origem.colunaPai;
        const QString inteira = pai.isEmpty() ? ordem : ordem.isEmpty() ? pai : pai + ", " + ordem;
        std::optional<QList<TermoOrdem>> daOrdem;
        if (!ordem.isEmpty() && (daOrdem = TermosDaOrdem(*colunas, selecao, ordem)) &&
            OrdenaAParte(selecao.inicio + condicao, inteira, pai)) {
            termos = std::move(*daOrdem);
            if (!pai.isEmpty())
                termos.prepend(TermoOrdem{PosicaoNaTabela(*colunas, pai)});
            ordem = pai;
        } else {
            ordem = inteira;
        }
    }
    return {colunas, selecao.posicoes,
            selecao.inicio + condicao + (ordem.isEmpty() ? QString() : " ORDER BY " + ordem),
            termos};
}
} // namespace

LinhasDaOrigem LinhasDeclaracao::DaOrigem(const OrigemLinhas &origem) {
    // The keys are made each in one piece, their parts joined by "|".
    const auto junta = [](std::initializer_list<QStringView> partes) {
        qsizetype tamanho = 0;
        for (const QStringView parte : partes)
            tamanho += parte.size() + 1;
        QString chave;
        chave.reserve(tamanho);
        for (const QStringView parte : partes) {
            chave += parte;
            chave += QLatin1Char('|');
        }
        chave.chop(1);
        return chave;
    };
    const QString tabela = origem.tabela.toUpper();
    const QString chave = junta({tabela, origem.colunaPai, origem.ordem,
                                 origem.porFicha ? QStringView(u"F") : QStringView()});
    auto lida = lidas.constFind(chave);
    if (lida == lidas.constEnd()) {
        const int ultimo = UltimoCampoDaTabela(origem.tabela);
        QHash<QString, PlanoOrigem> &planos = Planos.Itens();
        const QString chavePlano = junta({BaseDados.connectionName(), tabela, origem.colunaPai,
                                          origem.tabelaPai, origem.ordem, QString::number(ultimo)});
        auto guardado = planos.constFind(chavePlano);
        if (guardado == planos.constEnd())
            guardado = planos.insert(chavePlano,
                                     PlanoDaOrigem(origem, LeituraDaTabela(origem.tabela), ultimo));
        // A copy held here: the kept plans may be emptied while the rows are read.
        const PlanoOrigem plano = *guardado;
        const QList<TermoOrdem> &termos = plano.termos;
        QList<RegistroTabela> registros =
            LeSelecao(plano.colunas, plano.posicoes, plano.consulta, {declaracao});
        if (!termos.isEmpty() && registros.size() > 1) {
            // A child sheet's rows come in the order of their parent rows, the first term: each
            // parent's rows are sorted apart. Rows mostly come few to a parent, or in order.
            // The values of each row's terms are found once, row after row in one list; the
            // rows' values stay where they are while the rows are sorted by their numbers.
            const bool porPai = !origem.colunaPai.isEmpty();
            const qsizetype quantos = termos.size();
            const qsizetype linhas = registros.size();
            std::vector<const QVariant *> valores(size_t(linhas * quantos));
            for (qsizetype i = 0; i < linhas; ++i)
                for (qsizetype t = 0; t < quantos; ++t)
                    valores[size_t(i * quantos + t)] = &termos[t].Valor(registros[i]);
            const qsizetype primeiro = porPai ? 1 : 0;
            const auto menor = [&](qsizetype a, qsizetype b) {
                const QVariant *const *va = valores.data() + a * quantos;
                const QVariant *const *vb = valores.data() + b * quantos;
                for (qsizetype t = primeiro; t < quantos; ++t)
                    if (const int c = ComparaComoSqlite(*va[t], *vb[t]))
                        return termos[t].decrescente ? c > 0 : c < 0;
                return false;
            };
            std::vector<qsizetype> ordem;
            for (qsizetype inicio = 0; inicio < linhas;) {
                qsizetype fim = inicio + 1;
                if (porPai)
                    while (fim < linhas &&
                           ComparaComoSqlite(*valores[size_t(fim * quantos)],
                                             *valores[size_t(inicio * quantos)]) == 0)
                        ++fim;
                else
                    fim = linhas;
                qsizetype fora = inicio + 1;
                while (fora < fim && !menor(fora, fora - 1))
                    ++fora;
                if (fora < fim) {
                    if (ordem.empty()) {
                        ordem.resize(size_t(linhas));
                        for (qsizetype i = 0; i < linhas; ++i)
                            ordem[size_t(i)] = i;
                    }
                    std::stable_sort(ordem.begin() + inicio, ordem.begin() + fim, menor);
                }
                inicio = fim;
            }
            if (!ordem.empty()) {
                QList<RegistroTabela> ordenados;
                ordenados.reserve(linhas);
                for (const qsizetype i : ordem)
                    ordenados.append(std::move(registros[i]));
                registros = std::move(ordenados);
            }
        }
        LinhasDaOrigem linhas;
        linhas.porFicha = origem.porFicha;
        if (!origem.porFicha && origem.colunaPai.isEmpty()) {
            // The declaration's rows of one sheet: a single group.
            if (!registros.isEmpty())
                linhas.grupos.insert({QString(), 0}, std::move(registros));
        } else if (!registros.isEmpty()) {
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
