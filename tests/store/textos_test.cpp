/*
 * Pins down the results of four text helpers that remove a substring in place, pad a number to a
 * width, read a leading number and search one text inside another. The first three are called
 * directly and judged by what they return or change. The search runs on a fixture whose record of
 * shown message boxes, caixa, must stay empty after valid calls and gain one entry for each
 * invalid one.
 */
#include "support/baseTeste.h"

#include "store/textos.h"

#include <gtest/gtest.h>

using namespace zovi;

namespace {

TEST(Textos, RemoveCaractereTiraTodasAsOcorrencias) {
    QString cnpj = "11.222.333/0001-81";
    RemoveCaractere(cnpj, ".");
    EXPECT_EQ(cnpj, "11222333/0001-81");
    RemoveCaractere(cnpj, ".");
    EXPECT_EQ(cnpj, "11222333/0001-81");
    // The second argument is one substring, not a set of characters: "/-" does not occur as a
    // whole, so the slash and the hyphen both stay. An empty substring also changes nothing.
    RemoveCaractere(cnpj, "/-");
    RemoveCaractere(cnpj, "");
    EXPECT_EQ(cnpj, "11222333/0001-81");
    QString seguidos = "a..b...";
    RemoveCaractere(seguidos, ".");
    EXPECT_EQ(seguidos, "ab");
}

TEST(Textos, AlinhaNumero) {
    // Mode 0 pads with zeros after the sign, modes 1 and -1 with spaces on the right. A text
    // longer than the width gives an empty result instead of being cut.
    struct Caso {
        const char *texto;
        int largura, modo;
        const char *esperado;
    } casos[] = {
        {"42", 5, 0, "00042"},    {"-42", 5, 0, "-0042"}, {"42", 5, 1, "42   "},
        {" 42 ", 5, 0, "00042"},  {"42", 5, -1, "42   "}, {"123456", 5, 0, ""},
        {"42", 5, 2, ""},         {"", 5, 0, ""},         {"42", 0, 0, ""},
        {"12345", 5, 0, "12345"},
    };
    for (const auto &c : casos)
        EXPECT_EQ(AlinhaNumero(c.texto, c.largura, c.modo), c.esperado)
            << c.texto << " " << c.largura << " " << c.modo;
}

TEST(Textos, ValorTextoLeONumeroDoInicio) {
    EXPECT_EQ(ValorTexto(" 12ab"), 12);
    EXPECT_EQ(ValorTexto("-7"), -7);
    // A space between digits is skipped and does not end the number.
    EXPECT_EQ(ValorTexto("1 2"), 12);
    EXPECT_EQ(ValorTexto("abc"), 0);
    EXPECT_EQ(ValorTexto(""), 0);
    EXPECT_GT(ValorTexto(QString(40, '9')), 0); // a long text does not overflow
}

class PosicaoTextoCaixa : public teste::TesteComCaixa {};

TEST_F(PosicaoTextoCaixa, ProcuraParaFrente) {
    // Positions count from 1, so 0 is free to mean not found. Direction 2 gives the last match, 5
    // instead of 2 for "bc".
    EXPECT_EQ(PosicaoTexto("RUA DA PAZ", " ", 1), 4);
    EXPECT_EQ(PosicaoTexto("11144477735", " ", 1), 0);
    EXPECT_EQ(PosicaoTexto("abcabc", "bc", 1), 2);
    EXPECT_EQ(PosicaoTexto("abcabc", "bc", 2), 5);
    EXPECT_TRUE(caixa.exibidas.isEmpty());
}

TEST_F(PosicaoTextoCaixa, ArgumentosInvalidosMostramAvisoESemResultado) {
    struct Caso {
        QString texto, padrao;
        int direcao;
    } casos[] = {
        {"abc", "", 1}, {"", "a", 1}, {"abc", "a", 0}, {"abc", "a", 3}, {"ab", "abc", 1},
    };
    for (const auto &c : casos)
        EXPECT_EQ(PosicaoTexto(c.texto, c.padrao, c.direcao), std::nullopt);
    // Stops the test here on a wrong count, because the next lines index the first entry.
    ASSERT_EQ(caixa.exibidas.size(), 5);
    EXPECT_EQ(caixa.exibidas[0].texto, "Parâmetro Inválido");
    EXPECT_EQ(caixa.exibidas[0].estilo, Caixa::Critico);
    EXPECT_EQ(caixa.exibidas[0].titulo, "ZOVI 2005");
}

TEST_F(PosicaoTextoCaixa, TextoDeMaisDe255Caracteres) {
    const QString longo = QString(300, 'x') + " fim";
    EXPECT_EQ(PosicaoTexto(longo, " ", 1), 301);
    EXPECT_EQ(PosicaoTexto(longo, QString(280, 'x'), 1), 1);
    EXPECT_TRUE(caixa.exibidas.isEmpty());
}

} // namespace
