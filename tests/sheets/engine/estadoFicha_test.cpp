#include "sheets/engine/estadoFicha.h"
#include "store/mascarasExibicao.h"

#include <gtest/gtest.h>

namespace zovi::teste {
namespace {

// The reading kept beside a cell is Moeda::DeTexto's of the text the cell holds, however the
// text got there: the same storage, an equal text in other storage, another text of the same
// length, a text written with its reading, a formatted amount.
TEST(MatrizGradeNumero, LeituraGuardadaSegueOTextoDaCelula) {
    enum class Escrita { Acesso, Define, Formata };
    struct Caso {
        Escrita escrita;
        QString texto;
        std::optional<Moeda> numeroDado; // Define: the reading the writer gives
        Moeda valor;                     // Formata: the amount and its mask
        QString mascara;
    };
    const Caso casos[] = {
        {Escrita::Acesso, "1.234,56", {}, {}, {}},
        {Escrita::Acesso, QString("1.234,56"), {}, {}, {}}, // equal text, other storage
        {Escrita::Acesso, "9.234,56", {}, {}, {}},          // same length, other number
        {Escrita::Acesso, "", {}, {}, {}},
        {Escrita::Acesso, "abc", {}, {}, {}},
        {Escrita::Acesso, "-0,01", {}, {}, {}},
        {Escrita::Define, "7,00", Moeda::DeTexto("7,00"), {}, {}},
        {Escrita::Acesso, "7,00", {}, {}, {}},
        {Escrita::Formata, {}, {}, Moeda::DeTexto("12,5").value(), "###,##0.00"},
        {Escrita::Acesso, "12,50", {}, {}, {}},
        {Escrita::Formata, {}, {}, Moeda::DeTexto("-3").value(), "###,##0"},
        {Escrita::Acesso, "x", {}, {}, {}},
    };
    MatrizGrade grade;
    grade.Redimensiona(2, 3);
    for (const Caso &c : casos) {
        const int linha = 0, coluna = 2;
        switch (c.escrita) {
        case Escrita::Acesso:
            grade(linha, coluna) = c.texto;
            break;
        case Escrita::Define:
            grade.DefineCelula(linha, coluna, c.texto, c.numeroDado);
            break;
        case Escrita::Formata:
            grade.FormataCelula(linha, coluna, c.valor, c.mascara);
            break;
        }
        const QString texto = std::as_const(grade)(linha, coluna);
        const auto esperado = Moeda::DeTexto(texto);
        // Read twice: the kept reading answers the second time.
        for (int vez = 0; vez < 2; ++vez) {
            const auto lido = grade.Numero(linha, coluna);
            ASSERT_EQ(lido.has_value(), esperado.has_value()) << texto.toStdString();
            if (esperado)
                EXPECT_EQ(*lido, *esperado) << texto.toStdString();
        }
    }
    // A resize leaves the cells that fit, and their readings.
    grade(0, 2) = "5,00";
    grade.Redimensiona(1, 4);
    EXPECT_EQ(grade.Numero(0, 2), Moeda::DeTexto("5,00"));
    EXPECT_EQ(grade.Numero(0, 3), std::nullopt);
}

// An amount written through a mask shows FormataMoeda's text and reads as it, asked before its
// text is read and after, moved by a resize, written over through the text or with a reading.
TEST(MatrizGradeNumero, MoedaFormatadaComoOTextoQueMostra) {
    const QString mascaras[] = {"###,###,###,##0.00", "#,###", "0.##", "##0.#000 \\%"};
    const int64_t brutos[] = {0, 49, -49, -50, -5000, 123456789, -999999999999995000};
    for (const QString &mascara : mascaras) {
        for (const int64_t bruto : brutos) {
            const Moeda valor = Moeda::DeBruto(bruto);
            const MoedaMostrada esperada = FormataMoeda(valor, mascara);
            const std::string caso = mascara.toStdString() + " " + std::to_string(bruto);
            MatrizGrade grade;
            grade.Redimensiona(2, 3);
            grade.FormataCelula(1, 2, valor, mascara);
            EXPECT_EQ(grade.Vazia(1, 2), esperada.texto.isEmpty()) << caso;
            EXPECT_EQ(grade.Numero(1, 2), esperada.numero) << caso;
            // Only a plain number is known without its text.
            if (const auto semTexto = grade.NumeroSemTexto(1, 2)) {
                EXPECT_EQ(semTexto, esperada.numero) << caso;
                EXPECT_FALSE(esperada.texto.isEmpty() || esperada.texto.contains(u"-,")) << caso;
            }
            grade.Redimensiona(3, 4);
            EXPECT_EQ(std::as_const(grade)(1, 2), esperada.texto) << caso;
            EXPECT_EQ(grade.NumeroSemTexto(1, 2), std::nullopt) << caso;
            EXPECT_EQ(grade.Numero(1, 2), esperada.numero) << caso;
            grade(1, 2) = "7";
            EXPECT_EQ(grade.Numero(1, 2), Moeda::DeInteiro(7)) << caso;

            grade.FormataCelula(1, 2, valor, mascara);
            EXPECT_EQ(grade.Numero(1, 2), esperada.numero) << caso;
            grade(1, 2) += "x";
            EXPECT_EQ(std::as_const(grade)(1, 2), esperada.texto + "x") << caso;
            EXPECT_EQ(grade.Numero(1, 2), std::nullopt) << caso;
            EXPECT_FALSE(grade.Vazia(1, 2)) << caso;

            grade.FormataCelula(1, 2, valor, mascara);
            grade.DefineCelula(1, 2, "8", Moeda::DeInteiro(8));
            EXPECT_EQ(std::as_const(grade)(1, 2), "8") << caso;
            EXPECT_EQ(grade.NumeroSemTexto(1, 2), std::nullopt) << caso;
            EXPECT_EQ(grade.Numero(1, 2), Moeda::DeInteiro(8)) << caso;
        }
    }
}

// An amount written as its plain text reads as itself before its text is made and after, and
// shows Moeda::TextoRegional's text, which reads back as the amount, over the money range.
TEST(MatrizGradeNumero, QuantiaComoSeuTextoSimples) {
    const Moeda valores[] = {Moeda(),
                             Moeda::DeBruto(1),
                             Moeda::DeBruto(-5000),
                             Moeda::DeBruto(123456),
                             Moeda::DeInteiro(1000000),
                             Moeda::DeBruto(-12345678901234),
                             MaximoValor,
                             MinimoValor};
    for (const Moeda valor : valores) {
        const QString texto = valor.TextoRegional();
        SCOPED_TRACE(texto.toStdString());
        ASSERT_EQ(Moeda::DeTexto(texto), valor);
        MatrizGrade grade;
        grade.Redimensiona(2, 3);
        grade.DefineQuantia(1, 2, valor);
        EXPECT_FALSE(grade.Vazia(1, 2));
        EXPECT_EQ(grade.NumeroSemTexto(1, 2), valor);
        EXPECT_EQ(grade.Numero(1, 2), valor);
        grade.Redimensiona(3, 4);
        EXPECT_EQ(std::as_const(grade)(1, 2), texto);
        EXPECT_EQ(grade.NumeroSemTexto(1, 2), std::nullopt);
        EXPECT_EQ(grade.Numero(1, 2), valor);
        grade.DefineQuantia(1, 2, valor);
        grade(1, 2) += "x";
        EXPECT_EQ(std::as_const(grade)(1, 2), texto + "x");
        EXPECT_EQ(grade.Numero(1, 2), std::nullopt);
    }
}

} // namespace
} // namespace zovi::teste
