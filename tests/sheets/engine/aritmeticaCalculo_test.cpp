// Products and quotients of negative amounts, worked by hand: the calculation routines and the
// amount's own operators bring them back to four places alike, a half to the even neighbour on
// either side of zero.
#include "sheets/engine/aritmeticaCalculo.h"
#include "store/moeda.h"

#include <gtest/gtest.h>

namespace zovi {
namespace {

Moeda V(const char *texto) {
    return *Moeda::DeTexto(texto);
}

TEST(AritmeticaCalculo, NegativosArredondamAoVizinhoParComoNoPapel) {
    struct Caso {
        const char *a;
        char operacao; // '*' or '/'
        const char *b;
        const char *esperado;
    };
    const Caso casos[] = {
        // −12,3456 × 0,165 = −2,037024: the rest 0,000024 < half → −2,0370
        {"-12,3456", '*', "0,165", "-2,037"},
        {"12,3456", '*', "-0,165", "-2,037"},
        // −3,3333 × 0,0002 = −0,00066666: the rest 0,00006666 > half → −0,0007
        {"-3,3333", '*', "0,0002", "-0,0007"},
        {"3,3333", '*', "-0,0002", "-0,0007"},
        // −3,3333 × −0,0002 = 0,00066666 → 0,0007
        {"-3,3333", '*', "-0,0002", "0,0007"},
        // halves: ±0,00015 → ±0,0002 (2 even), ±0,00025 → ±0,0002, ±0,00005 → 0
        {"-0,0003", '*', "0,5", "-0,0002"},
        {"0,0003", '*', "0,5", "0,0002"},
        {"-0,0005", '*', "0,5", "-0,0002"},
        {"0,0005", '*', "-0,5", "-0,0002"},
        {"0,0005", '*', "0,5", "0,0002"},
        {"-0,0001", '*', "0,5", "0"},
        // exact: −1,5 × 2 = −3; −0,25 × −0,5 = 0,125
        {"-1,5", '*', "2", "-3"},
        {"-0,25", '*', "-0,5", "0,125"},
        // −4 / 3 = −1,33333… → −1,3333
        {"-4", '/', "3", "-1,3333"},
        {"4", '/', "-3", "-1,3333"},
        {"-4", '/', "-3", "1,3333"},
        // −2 / 3 = −0,66666… → −0,6667
        {"-2", '/', "3", "-0,6667"},
        {"2", '/', "-3", "-0,6667"},
        // −16,5 / 7 = −2,357142… → −2,3571
        {"-16,5", '/', "7", "-2,3571"},
        // halves: −0,0003 / 2 = −0,00015 → −0,0002; ±0,0005 / ∓2 = −0,00025 → −0,0002
        {"-0,0003", '/', "2", "-0,0002"},
        {"0,0003", '/', "-2", "-0,0002"},
        {"-0,0005", '/', "2", "-0,0002"},
        {"0,0005", '/', "-2", "-0,0002"},
        {"0,0005", '/', "2", "0,0002"},
        {"-0,0001", '/', "2", "0"},
        // exact: −10 / 4 = −2,5; −0,0006 / −0,0003 = 2
        {"-10", '/', "4", "-2,5"},
        {"-0,0006", '/', "-0,0003", "2"},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(std::string(c.a) + ' ' + c.operacao + ' ' + c.b);
        const Moeda a = V(c.a);
        const Moeda b = V(c.b);
        const Moeda esperado = V(c.esperado);
        if (c.operacao == '*') {
            EXPECT_EQ(Produto({a, b}).Bruto(), esperado.Bruto());
            EXPECT_EQ(SomaDeProdutos({{a, b}}).Bruto(), esperado.Bruto());
            EXPECT_EQ((a * b).Bruto(), esperado.Bruto());
        } else {
            EXPECT_EQ(ProdutoQuociente({a}, b).Bruto(), esperado.Bruto());
            EXPECT_EQ((a / b).Bruto(), esperado.Bruto());
        }
    }
    // A sum of products is rounded once: 3 × (−0,0001 × 0,5) = −0,00015 → −0,0002, where each
    // product rounded alone (−0,00005 → 0) would give 0
    const std::pair<Moeda, Moeda> metade = {V("-0,0001"), V("0,5")};
    EXPECT_EQ(SomaDeProdutos({metade, metade, metade}).Bruto(), -2);
}

} // namespace
} // namespace zovi
