/*
 * Turns cross-field rules into lists of failing fields for one mapped row. The rule builders wrap
 * a condition in a closure that returns layout orders, and the closures read the row through
 * LinhaCritica, whose tests keep Null apart from zero and blank. The rule families fill one table
 * on first use; a sheet code is then looked up whole and, failing that, by its first two
 * characters. Column positions found by name can be kept in a shared map, so that later lookups
 * skip the search.
 */
#include "import/checks/regrasCruzadas.h"

#include "fileformat/leiauteFichas.h"
#include "store/consulta.h"
#include "store/erros.h"

#include <array>
#include <cstring>
#include <optional>

namespace zovi {

namespace {

// The name of column Linha_NN, made once for the two-digit lines that the rules ask for.
QString NomeLinha(int nn) {
    constexpr int Linhas = 100;
    static const auto nomes = [] {
        std::array<QString, Linhas> n;
        for (int i = 0; i < Linhas; ++i)
            n[i] = QString("Linha_%1").arg(i, 2, 10, QChar('0'));
        return n;
    }();
    // A number outside 0 to 99 has no entry in the array, so its name is formatted on the spot: 7
    // takes the stored Linha_07, 100 gives Linha_100.
    return nn >= 0 && nn < Linhas ? nomes[nn] : QString("Linha_%1").arg(nn, 2, 10, QChar('0'));
}

qsizetype PosicaoColuna(const RegistroTabela &linha, const char *coluna) {
    return linha.Posicao(QLatin1StringView(coluna));
}

qsizetype PosicaoLinha(const RegistroTabela &linha, int nn) {
    return linha.Posicao(NomeLinha(nn));
}

const QVariant &ValorLinha(const RegistroTabela &linha, int nn) {
    return linha.Em(PosicaoLinha(linha, nn));
}

// A text of plain decimal digits (an optional leading minus, at most one point between digits),
// short enough that no digit is lost when it is read as a number: zero when all its digits are.
std::optional<bool> DecimalZero(QStringView t) {
    // Within 30 characters a text with a digit other than 0 cannot be so small that a double
    // rounds it to zero, so the digit test agrees with the conversion. Longer texts get no answer
    // here.
    constexpr qsizetype TamanhoExato = 30;
    if (t.isEmpty() || t.size() > TamanhoExato)
        return std::nullopt;
    qsizetype i = t.front() == u'-' ? 1 : 0;
    bool zero = true, ponto = false, digito = false;
    for (; i < t.size(); ++i) {
        const char16_t c = t[i].unicode();
        if (c >= u'0' && c <= u'9') {
            zero = zero && c == u'0';
            digito = true;
        } else if (c == u'.' && !ponto && digito) {
            ponto = true;
            // A point needs a digit on both sides: "5." ends without an answer, as a lone "-"
            // does, while "-0.00" ends as zero.
            digito = false;
        } else {
            return std::nullopt;
        }
    }
    return digito ? std::optional<bool>(zero) : std::nullopt;
}

// Whether the value reads as the number zero: the integers and reals the rows hold as they stand,
// a text of plain decimals by its digits, any other type through its conversion.
bool LeZero(const QVariant &v) {
    switch (v.typeId()) {
    case QMetaType::LongLong:
        return v.value<qlonglong>() == 0;
    case QMetaType::Int:
        return v.value<int>() == 0;
    case QMetaType::Double:
        return v.value<double>() == 0;
    case QMetaType::QString:
        if (const auto zero = DecimalZero(v.value<QString>()))
            return *zero;
        // Texts such as "1e3" come here. One that is no number, the empty text included, converts
        // to 0.0 and so reads as zero.
        return v.toDouble() == 0;
    default:
        return v.toDouble() == 0;
    }
}

// A test on the trimmed text of a value (any other type than a text through its conversion).
template <class Teste> bool TestaAparado(const QVariant &v, Teste teste) {
    // The converted text needs a name of its own, because the test works on a view into it.
    const QString t = v.toString();
    return teste(QStringView(t).trimmed());
}

RegrasFichas MontaRegras() {
    RegrasFichas regras;
    RegrasResultados(regras);
    RegrasPisCofins(regras);
    RegrasIPI(regras);
    RegrasExterior(regras);
    RegrasCadastro(regras);
    return regras;
}

} // namespace

bool NaoZero(const QVariant &valor) {
    return !valor.isNull() && !LeZero(valor);
}

const QVariant &LinhaCritica::Linha(int nn) const {
    // The kept positions serve the two-digit lines; other numbers, or a row without the map, go
    // through the search by name.
    if (!posicoes || nn < 0 || nn > 99)
        return ValorLinha(linha, nn);
    char nome[] = "Linha_00";
    nome[6] = char('0' + nn / 10);
    nome[7] = char('0' + nn % 10);
    return Campo(nome);
}

bool LinhaCritica::NaoZero(int nn) const {
    return zovi::NaoZero(Linha(nn));
}

bool LinhaCritica::Zero(int nn) const {
    const QVariant &v = Linha(nn);
    // Null is ruled out first because its conversion gives 0 and would pass as zero.
    return !v.isNull() && LeZero(v);
}

QVariant LinhaCritica::Valor(const char *coluna) const {
    return Campo(coluna);
}

const QVariant &LinhaCritica::Campo(const char *coluna) const {
    if (!posicoes)
        return linha.Em(PosicaoColuna(linha, coluna));
    const std::string_view nome(coluna);
    auto posicao = posicoes->find(nome);
    // The map is shared and is written even from this const method. Positions are reused without a
    // check, so the map must belong to a table with the same columns as the row. Names are keyed
    // as spelled: another use of capitals makes another entry.
    if (posicao == posicoes->end())
        posicao = posicoes->emplace(nome, PosicaoColuna(linha, coluna)).first;
    return linha.Em(posicao->second);
}

int LinhaCritica::Numero(const char *coluna) const {
    const QVariant &v = Campo(coluna);
    // A text that does not convert gives 0, the same as a real 0.
    return v.isNull() ? -1 : v.toInt();
}

bool LinhaCritica::Vazio(const char *coluna) const {
    const QVariant &v = Campo(coluna);
    return !v.isNull() && TestaAparado(v, [](QStringView t) { return t.isEmpty(); });
}

bool LinhaCritica::Preenchido(const char *coluna) const {
    const QVariant &v = Campo(coluna);
    return !v.isNull() && TestaAparado(v, [](QStringView t) { return !t.isEmpty(); });
}

bool LinhaCritica::Igual(const char *coluna, const char *codigo) const {
    const QVariant &v = Campo(coluna);
    return !v.isNull() &&
           TestaAparado(v, [codigo](QStringView t) { return t == QLatin1StringView(codigo); });
}

bool LinhaCritica::ColunaZero(const char *coluna) const {
    const QVariant &v = Campo(coluna);
    return !v.isNull() && LeZero(v);
}

bool LinhaCritica::ColunaNaoZero(const char *coluna) const {
    return zovi::NaoZero(Campo(coluna));
}

void LinhaCritica::Caminha(const std::function<void(const QVariant &, int)> &passo) const {
    // Tested here too, since the layout is read for the arguments before CaminhaDesde can test it.
    if (!leiaute)
        throw ErroZovi(Erro::SemRegistroCorrente, "Leiaute da ficha " + ficha);
    CaminhaDesde(leiaute->Nu_Pri_Cpo_Layout, leiaute->Nu_Pri_Cpo_Tabela, passo);
}

void LinhaCritica::CaminhaDesde(int ordem, int campo,
                                const std::function<void(const QVariant &, int)> &passo) const {
    if (!leiaute)
        throw ErroZovi(Erro::SemRegistroCorrente, "Leiaute da ficha " + ficha);
    const LeiauteFicha &l = *leiaute;
    qsizetype k = 0;
    while (k < l.linhas.size() && l.linhas[k].Nu_Ordem_Layout != ordem)
        ++k;
    if (k == l.linhas.size())
        throw ErroZovi(Erro::SemRegistroCorrente, "Leiaute da ficha " + ficha);
    // Fields and layout lines advance together: from order 13 and field 8, field 8 is passed with
    // order 13 and field 9 with the order of the next line. The last line serves the fields left
    // over, so an order can be passed more than once. If campo lies beyond the last field, no step
    // is made.
    for (int j = campo; j <= l.Nu_Ult_Cpo_Tabela; ++j) {
        passo(linha.Em(j), l.linhas[k].Nu_Ordem_Layout);
        if (k + 1 < l.linhas.size())
            ++k;
    }
}

bool NaLista(const QString &valor, const char *lista) {
    // This is a substring test, so "2" is also found in "12 23"; the values and the list's codes
    // must have the same width.
    return QLatin1StringView(lista).contains(QStringView(valor).trimmed());
}

bool NaLista(const QVariant &valor, const char *lista) {
    // Null has an empty text, which would be found in the list, so it is refused before the
    // conversion.
    return !valor.isNull() && NaLista(valor.toString(), lista);
}

bool OrdemNaLista(int ordem, const char *lista) {
    if (ordem < 0 || ordem >= 100)
        return false;
    // The same test as NaLista's, on the list's own characters.
    const char digitos[3] = {char('0' + ordem / 10), char('0' + ordem % 10), '\0'};
    // An order below 10 is searched with its leading zero: 9 is found in "09 12" as "09".
    return std::strstr(lista, digitos) != nullptr;
}

OrdensListadas::OrdensListadas(const char *lista) {
    for (int ordem = 0; ordem < int(ordens.size()); ++ordem)
        ordens[size_t(ordem)] = OrdemNaLista(ordem, lista);
}

RegraCruzada Regra(const char *codigo, int campo, std::function<bool(const LinhaCritica &)> quebra,
                   const char *tipo) {
    // The rule keeps the pointers to codigo and tipo, not copies, so both texts must outlive it,
    // as string literals do.
    return {codigo, tipo, [campo, quebra](const LinhaCritica &x) {
                return quebra(x) ? QList<int>{campo} : QList<int>{};
            }};
}

RegraCruzada Caminho(const char *codigo,
                     std::function<bool(const LinhaCritica &, const QVariant &, int)> quebra,
                     const char *tipo) {
    return {codigo, tipo, [quebra](const LinhaCritica &x) {
                QList<int> achados;
                x.Caminha([&](const QVariant &valor, int ordem) {
                    if (quebra(x, valor, ordem))
                        achados.append(ordem);
                });
                return achados;
            }};
}

RegraCruzada CaminhoDesde(const char *codigo, int ordem, int campo,
                          std::function<bool(const LinhaCritica &, const QVariant &, int)> quebra,
                          const char *tipo) {
    return {codigo, tipo, [ordem, campo, quebra](const LinhaCritica &x) {
                QList<int> achados;
                x.CaminhaDesde(ordem, campo, [&](const QVariant &valor, int o) {
                    if (quebra(x, valor, o))
                        achados.append(o);
                });
                return achados;
            }};
}

RegraCruzada Linhas(const char *codigo, QList<int> linhas, int deslocamento,
                    std::function<bool(const LinhaCritica &)> condicao, const char *tipo) {
    return {codigo, tipo, [=](const LinhaCritica &x) {
                QList<int> achados;
                // The condition is tested once for the row, before its lines are read.
                if (!condicao(x))
                    return achados;
                for (int nn : linhas)
                    if (x.NaoZero(nn))
                        achados.append(nn + deslocamento);
                return achados;
            }};
}

bool Existe(const QString &sql, const QVariantList &valores) {
    // The statements select 1, kept prepared: a row gives a valid value.
    return ValorUnico(sql, valores).isValid();
}

RegrasFichas &RegrasCruzadas() {
    // Built on the first call. The reference is to the one table that RegrasDaFicha reads, so a
    // change made through it lasts until it is undone.
    static RegrasFichas regras = MontaRegras();
    return regras;
}

const QList<RegraCruzada> &RegrasDaFicha(const QString &ficha) {
    const RegrasFichas &regras = RegrasCruzadas();
    static const QList<RegraCruzada> nenhuma;
    auto r = regras.constFind(ficha);
    // A code of two characters or fewer is its own first two.
    if (r == regras.constEnd() && ficha.size() > 2)
        r = regras.constFind(ficha.left(2));
    // The result refers to the static empty list or into the table, so a caller must not hold it
    // across a change to the table.
    return r == regras.constEnd() ? nenhuma : *r;
}

} // namespace zovi
