/*
 * Feeds short formulas to the evaluator on a small synthetic sheet and checks the resulting Moeda
 * together with the message boxes raised on the way. A test fills item cells, Avalia runs the
 * formula for item 45, and the result comes back rounded by the mask of that item's column.
 * Failures are observed through the recorded boxes, so the tests compare both the value and the
 * count that Caixas gives. The sheet has to be built before its cells are written, because a new
 * Monta starts the cells afresh. The last test takes the text-to-money conversion alone, without a
 * sheet.
 */
#include "fichaSintetica.h"

#include "sheets/engine/avaliacaoFormula.h"
#include "sheets/engine/valoresItens.h"
#include "store/erros.h"

#include <functional>

namespace zovi::teste {
namespace {

class AvaliacaoFormula : public TesteFichaSintetica {
protected:
    void SetUp() override {
        TesteFichaSintetica::SetUp();
        Monta("04B", 45, 5);
    }
    // The row comes from the item through aItemLinha, and that row's mask rounds the result. The
    // sheet code is fixed at 04B, so a test on another sheet calls Avalia_Formula itself.
    Moeda Avalia(const QString &formula, int item = 45, int coluna = 2) {
        return Avalia_Formula(montagem, formula, montagem.aItemLinha[item], coluna, "04B");
    }
};

TEST_F(AvaliacaoFormula, ExpressoesDaEsquerdaParaADireitaSemPrecedencia) {
    struct Caso {
        QString formula;
        QMap<int, QString> celulas;
        const char *esperado;
    };
    // Operators apply strictly in reading order: 10-4*3 is (10-4)*3 = 18, not -2, and groups
    // follow the same rule, so (200+100)-(50+50)%0.15 is 200*0.15 = 30. The % multiplies by a
    // literal factor with a decimal point, while a percent sign inside a cell is dropped without
    // dividing: 12,50 % counts 12,5. Empty or unreadable cells count 0. A space after the first
    // item ends the sum there, which leaves 7 in that case.
    const QList<Caso> casos = {
        {"18+23+39+40", {{18, "1.000,00"}, {23, "250,50"}, {39, ""}, {40, "0,00"}}, "1250,5"},
        {"27-28", {{27, "100"}, {28, "250,25"}}, "-150,25"},
        {"03-04*05", {{3, "10"}, {4, "4"}, {5, "3"}}, "18"},
        {"03%0.022", {{3, "1.000,00"}}, "22"},
        {"18%137.85", {{18, "2"}}, "275,7"},
        {"03 +04", {{3, "7"}, {4, "5"}}, "7"},
        {"03+04", {{3, "12,50 %"}, {4, "1"}}, "13,5"},
        {"04+03", {{3, "12,50 %"}, {4, "1"}}, "13,5"},
        {"03/04", {{3, "10"}, {4, "4"}}, "2,5"},
        {"03/04", {{3, "10"}, {4, "3"}}, "3,33"},
        // An unknown operator zeroes the value at its step; the next operators go on.
        {"03x04+05", {{3, "10"}, {4, "4"}, {5, "3"}}, "3"},
        {"03+04", {{3, "abc"}, {4, "   "}}, "0"},
        {"02+03+04-(05+06+07+08+09+10+12)",
         {{2, "100"}, {3, "10"}, {4, "1"}, {5, "5"}, {12, "6"}},
         "100"},
        {"34-(35+36+37+38+39+40+41+42+43)", {{34, "50"}, {35, "10"}, {43, "15,5"}}, "24,5"},
        {"(05+06)*(07+08)", {{5, "2"}, {6, "3"}, {7, "4"}, {8, "1"}}, "25"},
        {"(05+06)-(07+08)%0.15", {{5, "200"}, {6, "100"}, {7, "50"}, {8, "50"}}, "30"},
        {"(05+06)%2", {{5, "2"}, {6, "3"}}, "5"},
        {"-(05+06)", {{5, "2"}, {6, "3"}}, "-5"},
    };
    for (const Caso &caso : casos) {
        // The rebuild keeps one case's cells out of the next; items that a case does not list must
        // count 0, as in 111-(5+6) = 100.
        Monta("04B", 45, 5);
        for (auto it = caso.celulas.begin(); it != caso.celulas.end(); ++it)
            Celula(it.key(), 2) = it.value();
        EXPECT_EQ(Avalia(caso.formula), M(caso.esperado)) << caso.formula.toStdString();
    }
    // Unreadable cells and the unknown operator are absorbed silently; a box from any case above
    // would show here.
    EXPECT_EQ(Caixas(), 0);
}

// The grid keeps a cell's number beside its text: whatever changes the text, in place or by
// assignment, the next reading is the new text's.
TEST_F(AvaliacaoFormula, ValorDoItemSegueOTextoDaCelula) {
    // The reference is taken once and kept, so the later writes go straight to the text without
    // passing through the grid again.
    QString &celula = montagem.ArrayGrid(montagem.aItemLinha[3], 2);
    // Each step starts from the text the one before it left: 10, then 100 by the append, then 200
    // by replacing the first digit.
    const QList<std::pair<std::function<void()>, const char *>> passos = {
        {[&] { celula = "10"; }, "10"},         {[&] { celula.append(u'0'); }, "100"},
        {[&] { celula[0] = u'2'; }, "200"},     {[&] { celula = "1.234,5"; }, "1234,5"},
        {[&] { celula = " 12,50 %"; }, "12,5"}, {[&] { celula.clear(); }, "0"},
        {[&] { celula = "-,5"; }, "-0,5"},
    };
    for (const auto &[muda, esperado] : passos) {
        muda();
        // Reading after each change also means that the next change finds a number already read
        // for the old text. Item 4 stays empty, so 03+04 must equal item 3 alone.
        EXPECT_EQ(ValorBrandoDoItem(montagem, 3, 2), M(esperado)) << celula.toStdString();
        EXPECT_EQ(Avalia("03+04"), M(esperado)) << celula.toStdString();
    }
    celula = "abc";
    // The two readers differ on text that is no number: ValorBrandoDoItem gives zero, ValorDoItem
    // throws.
    EXPECT_EQ(ValorBrandoDoItem(montagem, 3, 2), Moeda());
    EXPECT_THROW(ValorDoItem(montagem, 3, 2), ErroZovi);
}

TEST_F(AvaliacaoFormula, ArredondamentoPelaMascaraDaColuna) {
    struct Caso {
        const char *valor;
        QString mascara;
        const char *esperado;
    };
    // Halves round away from zero, on both sides of it: 10,125 gives 10,13 and -10,125 gives
    // -10,13. A mask with four decimals keeps 10,1251, one without decimals turns 10,5 into 11,
    // and a mask of @ or an empty one leaves the value as it is.
    const QList<Caso> casos = {
        {"10,125", MascaraValor, "10,13"},  {"-10,125", MascaraValor, "-10,13"},
        {"10,1249", MascaraValor, "10,12"}, {"10,1251", "##0.#000 \\%", "10,1251"},
        {"10,5", "###,###,###,##0", "11"},  {"10,125", "@@@@", "10,125"},
        {"10,125", "", "10,125"},
    };
    for (const Caso &caso : casos) {
        // The mask goes on item 45, which receives the result; item 1 only supplies the value.
        Mascara(45, caso.mascara);
        Celula(1, 2) = caso.valor;
        EXPECT_EQ(Avalia("01"), M(caso.esperado))
            << caso.valor << " " << caso.mascara.toStdString();
    }
    // Two value columns: an odd grid column takes the mask of value column 2.
    Monta("04A", 45, 5, 2);
    // Only value column 2 gets the mask without decimals, so the same 10,4 gives 10 in grid column
    // 3 and stays 10,4 in column 2.
    Mascara(45, "###,###,###,##0", 2);
    Celula(1, 3) = "10,4";
    Celula(1, 2) = "10,4";
    EXPECT_EQ(Avalia_Formula(montagem, "01", montagem.aItemLinha[45], 3, "04A"), M("10"));
    EXPECT_EQ(Avalia_Formula(montagem, "01", montagem.aItemLinha[45], 2, "04A"), M("10,4"));
}

// An evaluation error does not reach the caller: it becomes a critical box with the error's
// description, and the result is zero. The empty item 4 counts 0 and so makes the division fail.
TEST_F(AvaliacaoFormula, FalhaMostraADescricaoEDaZero) {
    Celula(3, 2) = "10";
    Celula(4, 2) = "";
    EXPECT_EQ(Avalia("03/04"), Moeda());
    ASSERT_EQ(Caixas(), 1);
    EXPECT_EQ(caixa.exibidas[0].estilo, Caixa::Ok + Caixa::Critico);
    EXPECT_EQ(caixa.exibidas[0].titulo, "ZOVI 2005");
    EXPECT_EQ(caixa.exibidas[0].texto, "Divisão por zero");

    // Inside a group the faulty part counts 0 and the rest goes on.
    Celula(5, 2) = "7";
    EXPECT_EQ(Avalia("05+(03/04)"), M("7"));
    EXPECT_EQ(Caixas(), 2);

    // An item the sheet lacks.
    EXPECT_EQ(Avalia("03+99"), Moeda());
    EXPECT_EQ(Caixas(), 3);
}

// For these incomplete formulas a single critical box appears and the result is zero. The second
// loop checks no value: it only requires that no exception escapes.
TEST_F(AvaliacaoFormula, GrupoSemFechamentoMostraAMensagemEContinua) {
    Celula(5, 2) = "2";
    Celula(6, 2) = "3";
    for (const QString formula : {"(05+06)%", "05+(", "05-("}) {
        // Boxes pile up over the loop, so each formula is measured against the count just before
        // it.
        const int antes = Caixas();
        EXPECT_EQ(Avalia(formula), Moeda()) << formula.toStdString();
        ASSERT_EQ(Caixas(), antes + 1);
        EXPECT_EQ(caixa.exibidas.last().texto, TextoFormulaMalFormada);
        EXPECT_EQ(caixa.exibidas.last().estilo, Caixa::Ok + Caixa::Critico);
    }
    // Texts outside the notation give some value without failing.
    for (const QString formula : {"((05+06))", "05*(06)", "(05)06", "(05+06)/(05)", "(05 + 06)"})
        Avalia(formula);
}

// Needs no sheet, hence no fixture. Surrounding spaces and thousands points are accepted, and
// 1,2E-13 comes out as zero.
TEST(TextoParaMoeda, TextoVazioOuIlegivelDaZero) {
    EXPECT_EQ(Texto_Para_Moeda("   "), Moeda());
    EXPECT_EQ(Texto_Para_Moeda("abc"), Moeda());
    EXPECT_EQ(Texto_Para_Moeda(""), Moeda());
    EXPECT_EQ(Texto_Para_Moeda(" 1.234,56 "), M("1234,56"));
    EXPECT_EQ(Texto_Para_Moeda("1,2E-13"), Moeda());
    EXPECT_EQ(Texto_Para_Moeda("-0,5"), M("-0,5"));
}

} // namespace
} // namespace zovi::teste
