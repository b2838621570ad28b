#include "store/campoFixo.h"
#include "store/moeda.h"

#include <QRegularExpression>
#include <QStringList>

#include <gtest/gtest.h>

#include <optional>

using namespace zovi;

namespace {
Moeda M(const char *texto) {
    return *Moeda::DeTextoPonto(texto);
}
} // namespace

TEST(Moeda, FormataArredondandoLongeDoZero) {
    struct Caso {
        const char *valor;
        int casas;
        const char *esperado;
    } casos[] = {
        {"10.125", 2, "10,13"},
        {"-10.125", 2, "-10,13"},
        {"1234567.89", 2, "1.234.567,89"},
        {"0.004", 2, "0,00"},
        {"-0.004", 2, "0,00"},
        {"999999999999.99", 2, "999.999.999.999,99"},
        {"12.5", 0, "13"},
        {"-2.5", 0, "-3"},
        {"1000", 2, "1.000,00"},
        {"-99999999999.99", 2, "-99.999.999.999,99"},
    };
    for (const auto &c : casos)
        EXPECT_EQ(M(c.valor).Formata(c.casas), c.esperado) << c.valor;
}

TEST(Moeda, LeTextoPtBr) {
    EXPECT_EQ(Moeda::DeTexto("1.234,56"), M("1234.56"));
    EXPECT_EQ(Moeda::DeTexto("-10,5"), M("-10.5"));
    EXPECT_EQ(Moeda::DeTexto(" 12 "), M("12"));
    EXPECT_EQ(Moeda::DeTexto("0,00005"), M("0")); // half to even at the fourth place
    EXPECT_EQ(Moeda::DeTexto("0,00015"), M("0.0002"));
    EXPECT_EQ(Moeda::DeTexto("1.234.567,89"), M("1234567.89"));
    EXPECT_EQ(Moeda::DeTexto("+3"), M("3"));
    EXPECT_EQ(Moeda::DeTexto(",5"), M("0.5"));
    // Only pt-BR amounts: thousands groups of three after ".", one "," and ASCII digits.
    for (const QString &invalido :
         QStringList{"", "abc", "1,2,3", "12a", "-", "1.5", "1,2.5", "12,345.67", "1234.567",
                     "1.23,4", ".123", "1..234", "1 234", QString::fromUtf8("\u0661\u0662"),
                     QString::fromUtf8("１２")})
        EXPECT_FALSE(Moeda::DeTexto(invalido).has_value()) << invalido.toStdString();
    for (const char *invalido : {"1,5", "1.2.3", "1e5", "."})
        EXPECT_FALSE(Moeda::DeTextoPonto(invalido).has_value()) << invalido;
}

// The amount read: fourteen integer digits at most (leading zeros count), places past the
// fourth rounded half to even with every later digit taken into account.
TEST(Moeda, LeValorComLimiteEArredondamento) {
    struct Caso {
        const char *texto;
        std::optional<int64_t> bruto;
    } casos[] = {
        {"99.999.999.999.999,9999", 999999999999999999},
        {"-99999999999999,9999", -999999999999999999},
        {"99999999999999,99995", 999999999999999999 + 1},
        {"100.000.000.000.000", std::nullopt},
        {"000000000000001", std::nullopt},
        {"00000000000001", 10000},
        {"0,00025", 2},
        {"0,000250001", 3},
        {"0,00035", 4},
        {"-0,00025", -2},
        {"-0,00005", 0},
        {"1,23456789", 12346},
        {"12,", 120000},
        {"+,5", 5000},
        {"\t1,5\n", 15000},
        {"\u00a012\u00a0", 120000},
        {"1 ,5", std::nullopt},
    };
    for (const auto &c : casos) {
        const auto lido = Moeda::DeTexto(c.texto);
        ASSERT_EQ(lido.has_value(), c.bruto.has_value()) << c.texto;
        if (lido)
            EXPECT_EQ(lido->Bruto(), *c.bruto) << c.texto;
    }
    EXPECT_EQ(Moeda::DeTextoPonto("99999999999999.99995")->Bruto(), 999999999999999999 + 1);
    EXPECT_FALSE(Moeda::DeTextoPonto("123456789012345").has_value());
    EXPECT_EQ(Moeda::DeTextoPonto(" -0.00015 ")->Bruto(), -2);
}

// A stored value: integers are ten-thousandths, doubles amounts, texts plain decimals; Null,
// an empty value and a text that is no number are zero.
TEST(Moeda, DeVariantPeloTipoGuardado) {
    struct Caso {
        QVariant valor;
        int64_t bruto;
    } casos[] = {
        {QVariant::fromValue<qlonglong>(-123456789012345), -123456789012345},
        {QVariant::fromValue<qlonglong>(0), 0},
        {QVariant(QMetaType::fromType<qlonglong>()), 0},
        {QVariant(42), 42},
        {QVariant(-2.5), -25000},
        {QVariant(QString("1234.5")), 12345000},
        {QVariant(QString("1,5")), 0},
        {QVariant(), 0},
    };
    for (const auto &c : casos)
        EXPECT_EQ(Moeda::DeVariant(c.valor).Bruto(), c.bruto) << c.valor.toString().toStdString();
}

TEST(Moeda, DeDoubleArredondaMetadeParaPar) {
    // 1.03125 and 1.09375 are exact in binary: their fourth-place halves go to the even digit.
    EXPECT_EQ(Moeda::DeDouble(1.03125).Bruto(), 10312);
    EXPECT_EQ(Moeda::DeDouble(1.09375).Bruto(), 10938);
    EXPECT_EQ(Moeda::DeDouble(-1.03125).Bruto(), -10312);
    EXPECT_EQ(Moeda::DeDouble(1234.56).Bruto(), 12345600);
}

TEST(Moeda, AritmeticaExata) {
    Moeda soma;
    for (int i = 0; i < 10; ++i)
        soma += M("0.1");
    EXPECT_EQ(soma, M("1"));
    EXPECT_EQ(M("1000.00") * M("0.0165"), M("16.5"));
    EXPECT_EQ(M("0.0001") * M("0.5"), M("0")); // 0.00005 to even
    EXPECT_EQ(M("10") / M("3"), M("3.3333"));
    EXPECT_EQ(M("10") / M("0"), M("0"));
    EXPECT_EQ(M("-1234.5").TextoPonto(), "-1234.5000");
}

TEST(CampoFixo, CompletaCortaELeNuloComoBrancos) {
    CampoFixo<4> campo;
    EXPECT_EQ(campo.texto(), "    ");
    campo = "12";
    EXPECT_EQ(campo.texto(), "12  ");
    campo = "123456";
    EXPECT_EQ(campo.texto(), "1234");
    campo = QVariant();
    EXPECT_EQ(campo.texto(), "    ");
    campo = QVariant("ab");
    EXPECT_TRUE(campo == "ab");
    EXPECT_EQ(campo.semBrancos(), "ab");
}

// The other side of a comparison counts padded with blanks or cut to the width, whether it comes
// as text or as bytes (UTF-8 beyond ASCII).
TEST(CampoFixo, ComparaComOOutroLadoCompletadoOuCortado) {
    struct Caso {
        const char *campo, *outro;
        bool igual;
    } casos[] = {{"ab", "ab", true},       {"ab", "ab  ", true},   {"ab", "ab      x", true},
                 {"abcd", "abcdef", true}, {"ab", "abc", false},   {"ab", "a", false},
                 {"", "", true},           {"", "  ", true},       {"", "x", false},
                 {"ção", "ção", true},     {"ção", "çãox", false}, {"ção", "cao", false},
                 {"abc", "abç", false},    {" ab", "ab", false}};
    for (const auto &c : casos) {
        const CampoFixo<4> campo(c.campo);
        EXPECT_EQ(campo == c.outro, c.igual) << c.campo << " / " << c.outro;
        EXPECT_EQ(campo == QString::fromUtf8(c.outro), c.igual) << c.campo << " / " << c.outro;
    }
}

TEST(Moeda, TextoRegionalSemSeparadorDeMilharESoComAsCasasUsadas) {
    struct Caso {
        const char *valor, *texto;
    } casos[] = {{"1234.5", "1234,5"},
                 {"-0.0001", "-0,0001"},
                 {"10", "10"},
                 {"0", "0"},
                 {"1234567.89", "1234567,89"}};
    for (const auto &c : casos)
        EXPECT_EQ(M(c.valor).TextoRegional(), c.texto) << c.valor;
    // Any amount of the money range reads back as itself.
    for (const Moeda valor : {MinimoValor, MaximoValor, M("-0.0001"), M("999999999999.9999")})
        EXPECT_EQ(Moeda::DeTexto(valor.TextoRegional()), valor)
            << valor.TextoRegional().toStdString();
}

// Every text of up to six characters over digits, signs and separators is accepted exactly
// when it has the written forms' shape.
TEST(Moeda, AceitaSoOsFormatosEscritos) {
    const QRegularExpression ptBR(
        "^[+-]?(?=[0-9]|,[0-9])([0-9]{1,3}(\\.[0-9]{3})+|[0-9]*)(,[0-9]*)?$");
    const QRegularExpression ponto("^[+-]?(?=[0-9]|\\.[0-9])[0-9]*(\\.[0-9]*)?$");
    const QString alfabeto = "01.,-+a";
    QStringList textos{""};
    QStringList nivel{""};
    for (int tamanho = 1; tamanho <= 6; ++tamanho) {
        QStringList proximo;
        for (const QString &base : nivel)
            for (QChar c : alfabeto)
                proximo.append(base + c);
        textos += proximo;
        nivel = proximo;
    }
    for (const QString &texto : textos) {
        ASSERT_EQ(Moeda::DeTexto(texto).has_value(), ptBR.match(texto).hasMatch())
            << texto.toStdString();
        ASSERT_EQ(Moeda::DeTextoPonto(texto).has_value(), ponto.match(texto).hasMatch())
            << texto.toStdString();
    }
    EXPECT_EQ(Moeda::DeTexto("1.234.567,89")->TextoPonto(), "1234567.8900");
}
