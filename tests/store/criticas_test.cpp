/*
 * Exercises the input checks for registration numbers, dates and character classes, mostly through
 * tables that pair a text with its expected result. Some checks have a third outcome, an empty
 * optional, for input that cannot be judged. The state lookup is the one check here that runs on
 * the database fixture.
 */
#include "support/baseTeste.h"

#include "store/criticas.h"

#include <gtest/gtest.h>

using namespace zovi;

namespace {

TEST(Criticas, ValidaCPF_CNPJ_CasosDeRegistro) {
    // Blank or empty text gives no verdict rather than false. Eleven zeros fail although their
    // check digits agree (sum 0, digit 0), while eleven ones pass.
    struct Caso {
        const char *texto;
        Veredito esperado;
    } casos[] = {
        {"11144477735", true},     {"11144477736", false},
        {"00000000000", false},    {"1114447773A", false},
        {"11111111111", true},  // equal digits: judged by the check digits alone
        {"111 4447773", false}, // a blank inside
        {"1114447773", false},  // ten digits
        {"11222333000181", true},  {"11222333000081", false},
        {"11222333000009", false}, // establishment 0000, right check digits
        {"00000000000000", false}, {"112223330001", false},
        {"   ", std::nullopt},     {"", std::nullopt},
    };
    for (const auto &c : casos)
        EXPECT_EQ(ValidaCPF_CNPJ(c.texto), c.esperado) << c.texto;
}

TEST(Criticas, LetraPesaZeroNaSomaMasNaoFazCPFValido) {
    // "10000000280" is valid; with its last 0 as a letter the weighted sum is the same.
    EXPECT_TRUE(ValidaCPF("10000000280"));
    // The sum over the first ten characters is 1x11 + 2x3 + 8x2 = 33, remainder 0, so the digit is
    // 0 and a letter counted as zero matches it. The validators therefore have to refuse letters
    // themselves.
    EXPECT_TRUE(VerificaDigitoModulo11("1000000028A", 11, 11));
    EXPECT_FALSE(ValidaCPF("1000000028A"));
    EXPECT_FALSE(ValidaCNPJ("1122233300018A"));
}

TEST(Criticas, DigitoModulo11CalculadoComBrancoNaFrente) {
    // The second argument is the length including the digit sought, the third the highest weight.
    // Weights 10 down to 2 give 162, remainder 8, and 11 - 8 = 3.
    EXPECT_EQ(CalculaDigitoModulo11("111444777", 10, 10), " 3");
    EXPECT_EQ(CalculaDigitoModulo11("1114447773", 11, 11), " 5");
    // With a highest weight of 9 the weights restart at 2 after 9, counted from the right: the sum
    // is 102, remainder 3, digit 8.
    EXPECT_EQ(CalculaDigitoModulo11("112223330001", 13, 9), " 8");
    EXPECT_EQ(CalculaDigitoModulo11("1122233300018", 14, 9), " 1");
    // Remainders 0 and 1 give the digit 0.
    EXPECT_EQ(CalculaDigitoModulo11("100000002", 10, 10), " 8");
    EXPECT_EQ(CalculaDigitoModulo11("1000000028", 11, 11), " 0");
}

TEST(Criticas, ValidaData) {
    // Dates come as day, month and a year of two or four digits. 290200 fails while 29022000
    // passes, so a two-digit 00 is not read as 2000.
    struct Caso {
        const char *texto;
        bool esperado;
    } casos[] = {
        {"29022004", true},
        {"29022003", false},
        {"31042004", false},
        {"00000000", false},
        {"30042004", true},
        {"31122004", true},
        {"32012004", false},
        {"01132004", false},
        {"00012004", false},
        {"01002004", false},
        {"01010000", false},
        {"0101200", false},
        {"010104", true},
        {"290296", true},
        {"310404", false},
        {"2902200A", false},
        {"2902 004", false},
        {"", false},
        {"010120045", false},
        // The calendar's leap years: no 29 February in 1900 or 2100, one in 2000.
        {"290200", false},
        {"29021900", false},
        {"29022100", false},
        {"29022000", true},
    };
    for (const auto &c : casos)
        EXPECT_EQ(ValidaData(c.texto), c.esperado) << c.texto;
}

TEST(Criticas, ComparaDatas) {
    // The result names the later date, 1 or 2, with 0 for equal ones. It is empty when a text does
    // not fit the given length or when the length or layout is unknown.
    struct Caso {
        const char *d1, *d2;
        int tamanho, disposicao;
        std::optional<int> esperado;
    } casos[] = {
        {"01012004", "31122003", 8, 0, 1},
        {"31122003", "01012004", 8, 0, 2},
        {"01012004", "01012004", 8, 0, 0},
        {"01/01/2004", "31/12/2003", 8, 1, 1},
        {"010104", "311299", 6, 0, 2}, // two-digit years without a century: 99 after 04
        {"01012004", "010104", 8, 0, std::nullopt},
        {"01012004", "", 8, 0, std::nullopt},
        {"01012004", "02012004", 7, 0, std::nullopt},
        {"01012004", "02012004", 8, 2, std::nullopt},
    };
    for (const auto &c : casos)
        EXPECT_EQ(ComparaDatas(c.d1, c.d2, c.tamanho, c.disposicao), c.esperado)
            << c.d1 << " " << c.d2;
}

TEST(Criticas, TipoCaracteres) {
    // A leading minus counts with digits and is ignored before letters; alone it gives no class.
    // Blanks may sit among letters and digits, but accented letters fall under Outros.
    struct Caso {
        QString texto;
        int esperado;
    } casos[] = {
        {"-125", ClasseCaracteres::NegativoDigitos},
        {"12-5", ClasseCaracteres::Outros},
        {"   ", ClasseCaracteres::Brancos},
        {"", ClasseCaracteres::Nenhum},
        {"-", ClasseCaracteres::Nenhum},
        {"RUA 10", ClasseCaracteres::LetrasDigitos},
        {"-ABC", ClasseCaracteres::Letras},
        {"0123", ClasseCaracteres::Digitos},
        {"JOÃO", ClasseCaracteres::Outros},
        {"A.B", ClasseCaracteres::Outros},
        {"\t", ClasseCaracteres::Outros},
    };
    for (const auto &c : casos)
        EXPECT_EQ(TipoCaracteres(c.texto), c.esperado) << c.texto.toStdString();
}

TEST(Criticas, TamanhoSemBrancos) {
    // The blank between the letters counts; those at both ends do not.
    EXPECT_EQ(TamanhoSemBrancos("  ab c  "), 4);
    EXPECT_EQ(TamanhoSemBrancos("   "), 0);
}

class CriticasComBase : public teste::TesteComBase {};

TEST_F(CriticasComBase, ExisteUFConsultaATabelaDeEstados) {
    EXPECT_TRUE(ExisteUF("SP"));
    EXPECT_FALSE(ExisteUF("XX"));
    // The quotes must reach the query as part of the value. Pasted into the SQL text, the OR would
    // hold for any row and the state would seem to exist.
    EXPECT_FALSE(ExisteUF("SP' OR '1'='1"));
}

} // namespace
