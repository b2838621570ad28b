#include "support/baseTeste.h"

#include "store/consulta.h"
#include "store/mascarasExibicao.h"
#include "store/moeda.h"

#include <gtest/gtest.h>

using namespace zovi;

namespace {

TEST(MascarasExibicao, PadroesDeTexto) {
    struct Caso {
        QString valor, mascara, esperado;
    } casos[] = {
        {"11222333000181", Mascara::CNPJ, "11.222.333/0001-81"},
        {"11144477735", Mascara::CPF, "111.444.777-35"},
        {"31122004", Mascara::Data, "31/12/2004"},
        {"84713012", Mascara::NCM, "8471.30.12"},
        {"123456789012", Mascara::ReciboRetificada, "12.34.56.78.90-12"},
        {"123", "@@.@@@", "  .123"},      // missing characters: blanks on the left
        {"1234567", "@@-@@", "12345-67"}, // extra characters come first
        {"", Mascara::Data, "  /  /    "},
    };
    for (const auto &c : casos)
        EXPECT_EQ(FormataMascara(c.valor, c.mascara), c.esperado) << c.valor.toStdString();
}

TEST(MascarasExibicao, PadroesNumericos) {
    struct Caso {
        QVariant valor;
        QString mascara, esperado;
    } casos[] = {
        {1234.5, Mascara::Valor, "1.234,50"},
        {QVariant::fromValue(Moeda::DeInteiro(-1234567)), Mascara::Valor, "-1.234.567,00"},
        {QVariant::fromValue(Moeda::DeBruto(1234565)), Mascara::Valor, "123,46"},
        {QVariant::fromValue(Moeda::DeBruto(-1234565)), Mascara::Valor, "-123,46"},
        {0, Mascara::Valor, "0,00"},
        {0.004, Mascara::Valor, "0,00"},
        {-0.004, Mascara::Valor, "0,00"},
        {"1234,5", Mascara::Valor, "1.234,50"},
        {"", Mascara::Valor, ""},
        {"abc", Mascara::Valor, "abc"},
        {QVariant(), Mascara::Valor, ""},
        {999999999999.99, Mascara::Valor, "999.999.999.999,99"},
        {1234567, Mascara::Quantidade, "1.234.567"},
        {2.5, Mascara::Quantidade, "3"},
        {12.5, Mascara::Percentual, "12,50  %"},
        {100, Mascara::Percentual, "100,00  %"},
        {7, Mascara::Inteiro, "7"},
        {1234, Mascara::Inteiro, "1234"},
        {0, Mascara::Inteiro, "0"},
        // Dictionary masks: "#" before a "0" among the decimals still shows its digit.
        {1.5, "###,###,###,##0.#0", "1,50"},
        {1.5, "##0.#000", "1,5000"},
        {1.5, "0.##", "1,5"},
        {5, "0.##", "5,"},
        {0, "#,###", ""},
        {0.25, "0%", "25%"},
        {5, "00\\-00", "00-05"},
        {12345, "00\\-00", "123-45"},
    };
    for (const auto &c : casos)
        EXPECT_EQ(FormataMascara(c.valor, c.mascara), c.esperado)
            << c.valor.toString().toStdString() << " " << c.mascara.toStdString();
}

// An amount given as such takes the grids' direct way; given as pt-BR text it goes the general
// way. Both show the same text: signs, rounding, groups, literals and the largest amounts.
TEST(MascarasExibicao, MoedaDiretaIgualAoTextoLido) {
    const QString comPrefixo = "R$ #,##0.00";
    struct Caso {
        int64_t bruto;
        QString mascara;
        const char *esperado;
    } casos[] = {
        {-12345678910, Mascara::Valor, "-1.234.567,89"},
        {999999999999999999, Mascara::Valor, "100.000.000.000.000,00"},
        {999999999999999949, Mascara::Valor, "99.999.999.999.999,99"},
        {-40, Mascara::Valor, "0,00"},
        {50, Mascara::Valor, "0,01"},
        {-50, Mascara::Valor, "-0,01"},
        {0, Mascara::Valor, "0,00"},
        {12345000, Mascara::Quantidade, "1.235"},
        {-9999999990000, Mascara::Quantidade, "-999.999.999"},
        {2500, Mascara::Percentual, "0,25  %"},
        {-12349, Mascara::Percentual, "-1,23  %"},
        {70000, Mascara::Inteiro, "7"},
        {5000, Mascara::Inteiro, "1"},
        {12345000, comPrefixo, "R$ 1.234,50"},
        {-50000, comPrefixo, "-R$ 5,00"},
        {12345670000, "00\\-00", "12345-67"},
        {0, "00\\-00", "00-00"},
        {0, "#,###", ""},
        {15000, "0.##", "1,5"},
        {12345, "0.0000##", "1,2345"},
    };
    for (const auto &c : casos) {
        const Moeda valor = Moeda::DeBruto(c.bruto);
        EXPECT_EQ(FormataMascara(QVariant::fromValue(valor), c.mascara), c.esperado)
            << c.bruto << " " << c.mascara.toStdString();
        EXPECT_EQ(FormataMascara(valor.TextoRegional(), c.mascara), c.esperado)
            << c.bruto << " " << c.mascara.toStdString();
        // Asked again, also through an equal mask held elsewhere: the same text and reading.
        for (const QString &mascara :
             {c.mascara, QString(c.mascara.constData(), c.mascara.size())}) {
            const MoedaMostrada mostrada = FormataMoeda(valor, mascara);
            EXPECT_EQ(mostrada.texto, c.esperado) << c.bruto << " " << c.mascara.toStdString();
            EXPECT_EQ(mostrada.numero, Moeda::DeTexto(c.esperado))
                << c.bruto << " " << c.mascara.toStdString();
        }
    }
    // An empty amount shows nothing, as any empty value.
    EXPECT_EQ(FormataMascara(QVariant(QMetaType::fromType<Moeda>()), Mascara::Valor), "");
}

// Amounts kept by amount and mask: more of them than are kept at once, asked over and over in
// changing order, always show what the general way shows and read as their text reads.
TEST(MascarasExibicao, MoedasGuardadasIguaisAoCaminhoGeral) {
    const QString mascaras[] = {Mascara::Valor, "###,###,###,##0.000", Mascara::Inteiro,
                                Mascara::Percentual};
    for (int volta = 0; volta < 3; ++volta) {
        for (int64_t n = 0; n < 3000; ++n) {
            const int64_t bruto = (volta == 1 ? 2999 - n : n) * 4999 - 7000000;
            const Moeda valor = Moeda::DeBruto(bruto);
            for (const QString &mascara : mascaras) {
                const QString esperado = FormataMascara(valor.TextoRegional(), mascara);
                ASSERT_EQ(FormataMascara(QVariant::fromValue(valor), mascara), esperado)
                    << bruto << " " << mascara.toStdString();
                const MoedaMostrada mostrada = FormataMoeda(valor, mascara);
                ASSERT_EQ(mostrada.texto, esperado) << bruto << " " << mascara.toStdString();
                ASSERT_EQ(mostrada.numero, Moeda::DeTexto(esperado))
                    << bruto << " " << mascara.toStdString();
            }
        }
    }
}

// The number known without the text is the one the text reads as, and the text then has an
// integer digit and no "-,": every display mask of the dictionary and the program's own, over
// amounts at the rounding and size edges, of both signs.
class MascarasDoDicionario : public teste::TesteComBase {};

TEST_F(MascarasDoDicionario, LeituraSemTextoIgualAoTextoLido) {
    QStringList mascaras{Mascara::Valor,
                         Mascara::Quantidade,
                         Mascara::Percentual,
                         Mascara::Inteiro,
                         "#,###",
                         "0.##",
                         "#.#",
                         "#.00",
                         "R$ #,##0.00",
                         "00\\-00",
                         "000000000000000",
                         "0%",
                         "0.%00"};
    PercorreConsulta("SELECT No_Mascara FROM DIC_MASCARA", {},
                     [&](const LinhaConsulta &q) { mascaras.append(q.Texto(0)); });
    ASSERT_GT(mascaras.size(), 40);
    const int64_t brutos[] = {0,
                              1,
                              4,
                              5,
                              49,
                              50,
                              499,
                              500,
                              4999,
                              5000,
                              12345,
                              99995,
                              9999950,
                              9994999,
                              1234567891234,
                              9999999999999900,
                              10000000000000000,
                              999999999999994999,
                              999999999999995000,
                              1000000000000000000};
    int conhecidas = 0;
    for (const QString &mascara : mascaras) {
        for (const int64_t bruto : brutos) {
            for (const Moeda valor : {Moeda::DeBruto(bruto), Moeda::DeBruto(-bruto)}) {
                const MoedaMostrada mostrada = FormataMoeda(valor, mascara);
                const auto lido = Moeda::DeTexto(mostrada.texto);
                const std::string caso = mascara.toStdString() + " " +
                                         std::to_string(valor.Bruto()) + " \"" +
                                         mostrada.texto.toStdString() + "\"";
                EXPECT_EQ(mostrada.numero, lido) << caso;
                const auto semTexto = LeituraSemTexto(valor, mascara);
                if (!semTexto)
                    continue;
                ++conhecidas;
                EXPECT_EQ(semTexto, lido) << caso;
                EXPECT_FALSE(mostrada.texto.contains(u"-,")) << caso;
            }
        }
    }
    // The grids' amounts are known without their text.
    EXPECT_EQ(LeituraSemTexto(Moeda::DeBruto(-12345678), "###,###,###,##0.00"),
              Moeda::DeBruto(-12345700));
    EXPECT_GT(conhecidas, 500);
}

// An analysis kept beside its text follows the text: one holder walks every display mask of the
// dictionary (each also as an equal text held elsewhere), and a copy made before the text changed
// keeps the old one's; through it every amount shows as through its text.
TEST_F(MascarasDoDicionario, AnaliseJuntoSegueOTexto) {
    QStringList mascaras{Mascara::Valor, Mascara::Percentual, Mascara::CNPJ, Mascara::Inteiro};
    PercorreConsulta("SELECT No_Mascara FROM DIC_MASCARA", {},
                     [&](const LinhaConsulta &q) { mascaras.append(q.Texto(0)); });
    ASSERT_GT(mascaras.size(), 40);
    const Moeda valores[] = {Moeda(), Moeda::DeBruto(4999), Moeda::DeBruto(-12345678),
                             Moeda::DeBruto(999999999999995000)};
    const auto mostra = [&](const MascaraLida &lida, const QString &mascara) {
        for (const Moeda valor : valores) {
            const MoedaMostrada esperada = FormataMoeda(valor, mascara);
            const MoedaMostrada mostrada = FormataMoeda(valor, lida);
            EXPECT_EQ(mostrada.texto, esperada.texto) << mascara.toStdString();
            EXPECT_EQ(mostrada.numero, esperada.numero) << mascara.toStdString();
            EXPECT_EQ(LeituraSemTexto(valor, lida), LeituraSemTexto(valor, mascara))
                << mascara.toStdString();
        }
    };
    MascaraLidaJunto junto;
    QString anterior = mascaras.constLast();
    for (const QString &mascara : std::as_const(mascaras)) {
        const MascaraLidaJunto copia = junto;
        mostra(junto.De(mascara), mascara);
        mostra(junto.De(QString(mascara.constData(), mascara.size())), mascara);
        mostra(copia.De(anterior), anterior);
        anterior = mascara;
    }
}

TEST(MascarasExibicao, CpfOuCnpjPeloTamanho) {
    EXPECT_EQ(FormataCpfCnpj("11144477735"), "111.444.777-35");
    EXPECT_EQ(FormataCpfCnpj("11222333000181 "), "11.222.333/0001-81");
    EXPECT_EQ(FormataCpfCnpj("111444777351"), "111444777351");
}

} // namespace
