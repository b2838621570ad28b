/*
 * Assigns the checks of sheets 20 to 58 to the steps of the run and holds the helpers that those
 * checks share. For sheets 23 to 27 a step runs the month's rules first and then the comparison of
 * carried lines. The helpers build line lists and sum expressions and apply a rate to an amount
 * with one exact rounding.
 */
#include "verification/limitesFichas20a58.h"

#include "store/declaracaoCorrente.h"

#include <QStringList>

namespace zovi {

namespace {
// The steps of the months of sheets 24 and 25, each with its carried lines.
void LimitesFicha24() {
    LimitesMesFicha24();
    TransportesMesFicha24();
}
void LimitesFicha25() {
    // The non-cumulative rules of sheet 25 are skipped in January; the cumulative rules and the
    // carried lines run in each month.
    if (MesVerificado > 1)
        LimitesMesFicha25NaoCumulativo();
    LimitesMesFicha25Cumulativo();
    TransportesMesFicha25();
}
void LimitesFicha26() {
    LimitesMesFicha26();
    TransportesMesFicha26();
}
void LimitesFicha23() {
    LimitesMesFicha23();
    TransportesMesFicha23();
}
void LimitesFicha27() {
    LimitesMesFicha27();
    TransportesMesFicha27();
}
} // namespace

void DefineLimitesFichas20a58(std::vector<PassoLimite> &passos) {
    const std::map<QString, std::function<void()>> verificacoes = {
        {"20", LimitesFicha20}, {"21", LimitesFicha21}, {"22", LimitesFicha22},
        {"24", LimitesFicha24}, {"25", LimitesFicha25}, {"26", LimitesFicha26},
        {"36", LimitesFicha36}, {"38", LimitesFicha38}, {"45", LimitesFicha45},
        {"46", LimitesFicha46}, {"47", LimitesFicha47}, {"48", LimitesFicha48},
        {"57", LimitesFicha57}, {"58", LimitesFicha58}};
    for (PassoLimite &passo : passos) {
        // The lettered sheets of a family share one function, which finds the letter itself. The
        // special step of sheet 38 must be tested before the map, which would otherwise give it
        // LimitesFicha38. A step that matches nothing keeps the check it had.
        if (passo.ficha.size() == 3 && passo.ficha.startsWith("23"))
            passo.verifica = LimitesFicha23;
        else if (passo.ficha.size() == 3 && passo.ficha.startsWith("27"))
            passo.verifica = LimitesFicha27;
        else if (passo.ficha == "38" && passo.situacao == SituacaoLimite::Especial)
            passo.verifica = LimiteFicha38Vazia;
        else if (const auto it = verificacoes.find(passo.ficha); it != verificacoes.end())
            passo.verifica = it->second;
    }
}

QString ExpressaoLinhas(const std::vector<int> &linhas) {
    QStringList termos;
    // Numbers are padded to two digits: 7 becomes Linha_07.
    for (const int linha : linhas)
        termos << QString("Linha_%1").arg(linha, 2, 10, QLatin1Char('0'));
    return termos.join(" + ");
}

std::vector<int> LinhasDe(int primeira, int ultima) {
    std::vector<int> linhas;
    for (int l = primeira; l <= ultima; ++l)
        linhas.push_back(l);
    return linhas;
}

std::vector<int> Juntas(std::initializer_list<std::vector<int>> partes) {
    std::vector<int> linhas;
    for (const auto &parte : partes)
        linhas.insert(linhas.end(), parte.begin(), parte.end());
    return linhas;
}

Moeda CentavosDaTaxa(Moeda base, int taxaDecimilesimos) {
    // The product in hundred-millionths is exact; one rounding to cents avoids the double
    // rounding of four places first.
    constexpr __int128 Centavo = 1'000'000;
    // A base of 1000.00 is 10'000'000 raw; times 165 it gives 1'650'000'000, which is 1650 cents
    // or 16.50. The wide type keeps the product from overflowing 64 bits.
    const __int128 produto = __int128(base.Bruto()) * taxaDecimilesimos;
    // Integer division cuts towards zero, so the half must carry the product's sign: -1.5 cents
    // becomes -2, not -1.
    const __int128 metade = produto >= 0 ? Centavo / 2 : -Centavo / 2;
    const __int128 centavos = (produto + metade) / Centavo;
    return Moeda::DeBruto(int64_t(centavos * 100));
}

namespace pisCofins {
bool Diferenciadas() {
    return RegDeclaracao.In_PisPasepCofinsDiferenciadas == "1";
}

bool Zero(Moeda valor) {
    return valor.ParaDouble() == 0;
}
} // namespace pisCofins

} // namespace zovi
