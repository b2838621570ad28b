/*
 * Checks a month of the lettered product sheets, 23A to 23J and 27A to 27J, from tables of rules
 * instead of one method per sheet. LimitesMes takes the letter from the sheet under examination,
 * evaluates that letter's rules in order and stores a finding for each one met; TransportesMes
 * does the same for carried lines. Both depend on the current sheet, month and label being set
 * beforehand. A second table lists which lines of each letter enter the product totals that the
 * checks of other sheets ask for.
 */
#include "verification/limitesFichas20a58.h"

#include "store/declaracaoCorrente.h"
#include "store/pendencias.h"

namespace zovi {

namespace {
// The order matters: a letter's index here is the digit it gets in the finding codes.
const QString Letras = "ABCDEFGHIJ";

// A side of a rule: one line of value column 1 (L) or the month's sum of lines over the table (S).
struct Termo {
    bool soma = false;
    std::vector<int> linhas;
};
Termo L(int linha) {
    return {false, {linha}};
}
Termo S(std::vector<int> linhas) {
    return {true, std::move(linhas)};
}

enum class Condicao {
    Zero,      // a = 0
    SemPar,    // a > 0 and b = 0
    Menor,     // a < b
    Regime,    // the line a filled in a quarter not assessed on real profit, presumed forms
    Regime27F, // sheet 27F: the quarter not flagged real in In_Trimestres_Real
};

// A rule describes the faulty state: the finding is stored when the condition holds. The side b
// stays empty for conditions that look at one value only.
struct Regra {
    int numero;
    Condicao condicao;
    Termo a;
    Termo b;
    bool dependeDaReceita = false; // tried only when rule 010's sum is not 0
};

// The rules of a letter on sheet 23 ("23") or 27 ("27").
std::vector<Regra> RegrasDaLetra(QChar letra, const QString &familia) {
    using C = Condicao;
    // Letters with the same layout share a case. A new rule needs a number unique within its
    // letter, since the number ends up in the code.
    switch (letra.toLatin1()) {
    case 'C':
    case 'D':
    case 'E':
    case 'J':
        return {{10, C::Zero, L(1), {}},
                {20, C::SemPar, L(1), S({2, 3})},
                {30, C::Menor, L(5), L(6)},
                {35, C::Regime, L(6), {}},
                {40, C::Menor, L(7), S({8, 9, 10, 11, 12})}};
    case 'B':
        return {{10, C::Zero, S({1, 2}), {}},
                {20, C::SemPar, S({1, 2}), S({3, 4})},
                {30, C::Menor, L(6), L(7)},
                {35, C::Regime, L(7), {}},
                {40, C::Menor, L(8), S({9, 10, 11, 12, 13, 14})}};
    case 'F':
    case 'I': {
        const bool cofinsF = letra == 'F' && familia == "27";
        return {{10, C::Zero, L(1), {}},
                {20, C::SemPar, L(1), S({2, 3})},
                {30, C::Zero, L(6), {}},
                {40, C::SemPar, L(6), S({7, 8})},
                {50, C::Menor, S({5, 10}), L(12)},
                {55, cofinsF ? C::Regime27F : C::Regime, L(12), {}},
                {60, C::Menor, L(13),
                 S(letra == 'F' ? std::vector<int>{14, 15, 16, 17, 18, 19}
                                : std::vector<int>{14, 15, 16, 17, 18})}};
    }
    case 'A':
    case 'G': {
        // Both letters have groups of seven lines starting at 1, 8, 15 and 22. The fifth group,
        // from 29, is four lines shorter in A, so the lines after it stand four lower: 33 against
        // 37 and 34 against 38.
        const bool a = letra == 'A';
        return {{10, C::Zero, S({1, 8, 15, 22, 29}), {}},
                {20, C::SemPar, L(1), S({2, 3, 4}), true},
                {30, C::SemPar, L(8), S({9, 10, 11}), true},
                {40, C::SemPar, L(15), S({16, 17, 18}), true},
                {50, C::SemPar, L(22), S({23, 24, 25}), true},
                {60, C::SemPar, L(29), a ? L(30) : S({30, 31, 32}), true},
                {70, C::Menor,
                 S(a ? std::vector<int>{6, 7, 13, 14, 20, 21, 27, 28}
                     : std::vector<int>{6, 7, 13, 14, 20, 21, 27, 28, 34, 35}),
                 L(a ? 33 : 37)},
                {75, C::Regime, L(a ? 33 : 37), {}},
                {80, C::Menor, L(a ? 34 : 38),
                 S(a ? std::vector<int>{35, 36, 37, 38, 39}
                     : std::vector<int>{39, 40, 41, 42, 43, 44})}};
    }
    case 'H': {
        std::vector<Regra> regras = {{10, C::Zero, S({1, 4, 7, 10, 13, 16, 19, 22, 25}), {}}};
        int numero = 20;
        for (int k = 1; k <= 25; k += 3, numero += 10)
            regras.push_back({numero, C::SemPar, L(k), L(k + 1), true});
        regras.push_back({110, C::Menor, S({3, 6, 9, 12, 15, 18, 21, 24, 27}), L(29)});
        regras.push_back({115, C::Regime, L(29), {}});
        regras.push_back({120, C::Menor, L(30),
                          S(familia == "23" ? std::vector<int>{31, 32, 33, 34, 35, 36}
                                            : std::vector<int>{31, 32, 33, 34, 35})});
        return regras;
    }
    default:
        return {};
    }
}

// The lines of a letter compared with their carried values.
std::vector<int> LinhasTransportadas(QChar letra, const QString &familia) {
    const bool pis = familia == "23";
    switch (letra.toLatin1()) {
    case 'A':
        return pis ? Juntas({LinhasDe(5, 7),
                             LinhasDe(12, 14),
                             LinhasDe(19, 21),
                             LinhasDe(26, 28),
                             {31}})
                   : LinhasDe(1, 31);
    case 'B':
        return pis ? std::vector<int>{5, 6} : LinhasDe(1, 6);
    case 'C':
    case 'D':
    case 'E':
        return pis ? std::vector<int>{4, 5} : LinhasDe(1, 5);
    case 'F':
    case 'I':
        return pis ? std::vector<int>{4, 5, 9, 10} : LinhasDe(1, 10);
    case 'G':
        return pis ? Juntas({LinhasDe(5, 7), LinhasDe(12, 14), LinhasDe(19, 21), LinhasDe(26, 28),
                             LinhasDe(33, 35)})
                   : LinhasDe(1, 35);
    case 'H':
        return pis ? std::vector<int>{3, 6, 9, 12, 15, 18, 21, 24, 27} : LinhasDe(1, 27);
    case 'J':
        return pis ? std::vector<int>{4, 5} : std::vector<int>{1, 4, 5};
    default:
        return {};
    }
}

// The letter of the sheet under examination when it belongs to the family; a null char else.
QChar LetraVerificada(const QString &familia) {
    // The size test comes first and keeps index 2 within the text.
    if (NumeroFichaVerificada.size() == 3 && NumeroFichaVerificada.startsWith(familia) &&
        Letras.contains(NumeroFichaVerificada[2]))
        return NumeroFichaVerificada[2];
    return {};
}

Moeda ValorTermo(const Termo &termo, const TabelaLimites &tabela) {
    // The side must have at least one line, because front() of an empty list is undefined. That is
    // why LimitesMes evaluates b only for SemPar and Menor.
    if (!termo.soma)
        return LeValorLinha(tabela, termo.linhas.front(), 1);
    return SomaLinhasPeriodo(tabela, termo.linhas);
}

bool FormaPresumida() {
    const QString forma = RegDeclaracao.In_Forma_Tributacao;
    return forma == "4" || forma == "8" || forma == "9";
}

bool RegraRegime(Moeda valor) {
    // The text holds one character per quarter: May is quarter 2 and reads index 1. It must reach
    // that index, as the access by position does not extend it.
    const QChar apuracao =
        RegDeclaracao.In_Trimestres_Apuracao_IR_CSLL.texto()[TrimestreDoMes(MesVerificado) - 1];
    // All three must hold: a quarter assessed neither as '1' nor as '2', a presumed form of
    // taxation and a positive value.
    return apuracao != '1' && apuracao != '2' && FormaPresumida() && valor.ParaDouble() > 0;
}

bool RegraRegime27F(Moeda valor) {
    const QChar real = RegDeclaracao.In_Trimestres_Real.texto()[TrimestreDoMes(MesVerificado) - 1];
    return real == '0' && FormaPresumida() && valor.ParaDouble() > 0;
}

QString CodigoRegra(const QString &familia, QChar letra, int numero) {
    // Family, letter digit and three-digit rule number: rule 20 of sheet 23C gives 232020, and
    // rule 55 of 27F gives 275055.
    return familia + QString::number(Letras.indexOf(letra)) +
           QString("%1").arg(numero, 3, 10, QLatin1Char('0'));
}

void LimitesMes(const QString &familia) {
    const QChar letra = LetraVerificada(familia);
    if (letra.isNull())
        return;
    const TabelaLimites &tabela = TabelaFichaLimites(familia + letra);
    // The month is positioned before any value is read; when that fails, the sheet gives no
    // findings for the month.
    if (!PosicionaMes(tabela))
        return;
    bool semReceita = false;
    for (const Regra &regra : RegrasDaLetra(letra, familia)) {
        // Without revenue the group rules are skipped, so the month gets the one finding of rule
        // 010. Rule 010 must therefore stand first in each list that has dependent rules.
        if (regra.dependeDaReceita && semReceita)
            continue;
        const Moeda a = ValorTermo(regra.a, tabela);
        bool achou = false;
        switch (regra.condicao) {
        case Condicao::Zero:
            achou = a.ParaDouble() == 0;
            if (regra.numero == 10)
                semReceita = achou;
            break;
        case Condicao::SemPar:
            achou = a.ParaDouble() > 0 && ValorTermo(regra.b, tabela).ParaDouble() == 0;
            break;
        case Condicao::Menor:
            achou = a < ValorTermo(regra.b, tabela);
            break;
        case Condicao::Regime:
            achou = RegraRegime(a);
            break;
        case Condicao::Regime27F:
            achou = RegraRegime27F(a);
            break;
        }
        if (achou)
            GravaPendencia(CodigoRegra(familia, letra, regra.numero), FichaVerificada,
                           RotuloPeriodoVerificado, 0, MesVerificado);
    }
}

void TransportesMes(const QString &familia) {
    const QChar letra = LetraVerificada(familia);
    if (letra.isNull())
        return;
    const TabelaLimites &tabela = TabelaFichaLimites(familia + letra);
    if (!PosicionaMes(tabela))
        return;
    for (const int linha : LinhasTransportadas(letra, familia))
        if (LeValorLinha(tabela, linha, 1) != LeValorTransporte(linha, 1, MesVerificado))
            GravaPendencia("001430", FichaVerificada, RotuloPeriodoVerificado, linha,
                           MesVerificado);
}

// The letters' share of the product totals: first month counted, revenue lines, the
// internal-market and the export line.
struct ProdutoTotal {
    QChar letra;
    int primeiroMes;
    std::vector<int> receita;
    int mercadoInterno;
    int exportacao;
};
const std::vector<ProdutoTotal> &ProdutosTotais() {
    // Both families use this one table, so a changed line number affects the totals of 23 and 27
    // alike. The internal-market line is the one that the letter's regime rule tests.
    static const std::vector<ProdutoTotal> produtos = {
        {'A', 1, {1, 8, 15, 22, 29}, 33, 38},
        {'B', 1, {1, 2}, 7, 13},
        {'C', 1, {1}, 6, 11},
        {'D', 1, {1}, 6, 11},
        {'E', 1, {1}, 6, 11},
        {'F', 5, {1, 6}, 12, 18},
        {'G', 2, {1, 8, 15, 22, 29}, 37, 42},
        {'H', 4, {1, 4, 7, 10, 13, 16, 19, 22, 25}, 29, 34},
        {'I', 12, {1, 6}, 12, 17},
        {'J', 5, {1}, 6, 11},
    };
    return produtos;
}

// Runs through the letters already counted in MesVerificado and adds what the given function reads
// for each; the three public totals differ only in that function.
template <typename Valor> Moeda SomaProdutos(Valor valor) {
    Moeda total;
    for (const ProdutoTotal &p : ProdutosTotais())
        if (MesVerificado >= p.primeiroMes)
            total += valor(p);
    return total;
}
} // namespace

int TrimestreDoMes(int mes) {
    // Whole division groups the months in threes: 3 gives 1, 4 gives 2 and 12 gives 4.
    return (mes - 1) / 3 + 1;
}

void LimitesMesFicha23() {
    LimitesMes("23");
}
void LimitesMesFicha27() {
    LimitesMes("27");
}
void TransportesMesFicha23() {
    TransportesMes("23");
}
void TransportesMesFicha27() {
    TransportesMes("27");
}

Moeda ReceitaProdutosMes(const QString &familia) {
    return SomaProdutos([&](const ProdutoTotal &p) {
        // Revenue is summed over the letter's table, while the two market totals below read a
        // single line of column 1.
        return SomaLinhasPeriodo(TabelaFichaLimites(familia + p.letra), p.receita);
    });
}

Moeda MercadoInternoProdutosMes(const QString &familia) {
    return SomaProdutos([&](const ProdutoTotal &p) {
        return LeValorLinha(TabelaFichaLimites(familia + p.letra), p.mercadoInterno, 1);
    });
}

Moeda ExportacaoProdutosMes(const QString &familia) {
    return SomaProdutos([&](const ProdutoTotal &p) {
        return LeValorLinha(TabelaFichaLimites(familia + p.letra), p.exportacao, 1);
    });
}

} // namespace zovi
