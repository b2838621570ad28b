/*
 * Runs the totals computation on small sheets built in memory and checks the grid text, the
 * transported values and the code it returns. Tests build a sheet with Monta, give lines a
 * formula, type operands as text and call the computation for the whole sheet or for one grid
 * column. Cells and transported values live in the shared montagem and outlast a call, so several
 * tests compute twice to see what the second pass writes. A computation that runs through answers
 * "-1"; a value out of range answers "2".
 */
#include "fichaSintetica.h"

#include "sheets/engine/configuracaoFicha.h"
#include "sheets/engine/totaisFicha.h"

#include <functional>

namespace zovi::teste {
namespace {

class TotaisFicha : public TesteFichaSintetica {};

// A sheet without formulas is no fault: the answer is the usual "-1", and the typed "12" is not
// even reformatted to "12,00".
TEST_F(TotaisFicha, FichaSemFormulasNaoEscreveNada) {
    Monta("04B", 5, 5);
    Celula(1, 2) = "12";
    EXPECT_EQ(Calcula_Totais_Ficha(montagem, "04B"), "-1");
    EXPECT_EQ(Celula(1, 2), "12");
    EXPECT_TRUE(montagem.aTransportes.isEmpty());
}

TEST_F(TotaisFicha, TotaisFormatadosEFormulasNosTransportes) {
    Monta("04B", 5, 5);
    Formula(3, "01+02", CaptacaoTotal);
    Formula(4, "01-02");
    Celula(1, 2) = "1000";
    Celula(2, 2) = "0,5";
    Celula(1, 3) = "7";
    EXPECT_EQ(Calcula_Totais_Ficha(montagem, "04B"), "-1");
    EXPECT_EQ(Celula(3, 2), "1.000,50");
    EXPECT_EQ(Celula(4, 2), "999,50");
    // Item 2 was never typed in this column and counts as 0, so 7 + 0 is written.
    EXPECT_EQ(Celula(3, 3), "7,00");
    // Totals never enter the transported values; formula lines do, by item, period and column.
    EXPECT_EQ(LeTransporteMemoria(montagem.aTransportes, "04B", 3, 1, 1), TextoTransporteAusente);
    // The store takes the plain amount, 1000 - 0,5 = 999,5, while the grid shows it through the
    // mask as 999,50. Grid column 2 is period 1 and grid column 3 is period 2, each with the
    // single value column 1.
    EXPECT_EQ(LeTransporteMemoria(montagem.aTransportes, "04B", 4, 1, 1), "999,5");
    EXPECT_EQ(LeTransporteMemoria(montagem.aTransportes, "04B", 4, 2, 1), "7");
    // A value equal to the stored one writes nothing.
    Celula(4, 2) = "mantido";
    EXPECT_EQ(Calcula_Totais_Ficha(montagem, "04B", 2), "-1");
    EXPECT_EQ(Celula(4, 2), "mantido");
    // A 0 for an item the store lacks writes nothing either.
    Formula(5, "02-02");
    // Both operands of 02-02 are empty in grid column 4, so the result is 0 and the "x" shows
    // whether the cell was touched.
    Celula(5, 4) = "x";
    Calcula_Totais_Ficha(montagem, "04B", 4);
    EXPECT_EQ(Celula(5, 4), "x");
}

TEST_F(TotaisFicha, TotalRefeitoQuandoACelulaOValorOuAMascaraMudam) {
    Monta("04B", 3, 2);
    Formula(3, "01+02", CaptacaoTotal);
    Celula(1, 2) = "1000";
    struct Caso {
        const char *passo;
        std::function<void()> muda;
        const char *total;
    };
    // The steps run on one sheet that is not rebuilt, so each starts from the state the last one
    // left. From "novo valor" on, item 2 holds 1 and the total is 1000 + 1; the last step changes
    // the mask alone, which must be enough to rewrite the cell without decimals.
    const Caso casos[] = {
        {"primeiro calculo", [] {}, "1.000,00"},
        {"mesmo valor, nada muda", [] {}, "1.000,00"},
        {"celula reescrita com o mesmo valor", [this] { Celula(3, 2) = "1000"; }, "1.000,00"},
        {"celula reescrita com outro texto", [this] { Celula(3, 2) = "x"; }, "1.000,00"},
        {"novo valor", [this] { Celula(2, 2) = "1"; }, "1.001,00"},
        {"nova mascara", [this] { Mascara(3, "###,###,###,##0"); }, "1.001"},
    };
    for (const Caso &c : casos) {
        c.muda();
        EXPECT_EQ(Calcula_Totais_Ficha(montagem, "04B"), "-1") << c.passo;
        EXPECT_EQ(Celula(3, 2), c.total) << c.passo;
    }
}

TEST_F(TotaisFicha, LinhaPorLinhaEmOrdemDoDicionario) {
    Monta("04B", 5, 3);
    // Item 2 uses item 4, which comes later: it sees item 4's previous value.
    Formula(2, "04+01");
    Formula(4, "01+01");
    Celula(1, 2) = "10";
    Celula(4, 2) = "1";
    Calcula_Totais_Ficha(montagem, "04B");
    // 1 + 10, with the 1 that item 4 held before its own line was computed. Computing item 4 first
    // would give 20 + 10 = 30.
    EXPECT_EQ(Celula(2, 2), "11,00");
    EXPECT_EQ(Celula(4, 2), "20,00");
}

TEST_F(TotaisFicha, ColunaDadaRecalculaSoOPeriodo) {
    // With two value columns per period, grid columns 2 to 9 form four pairs. Column 5 belongs to
    // the pair 4 and 5, so the call below must compute both of them and leave the other six at
    // "0".
    Monta("09AR", 5, 9, 2);
    Formula(3, "01+02", CaptacaoTotal, 1);
    Formula(3, "01+02", CaptacaoTotal, 2);
    for (int g = 2; g <= 9; ++g)
        Celula(1, g) = "1";
    Calcula_Totais_Ficha(montagem, "09AR", 5);
    QStringList linha;
    for (int g = 2; g <= 9; ++g)
        linha.append(Celula(3, g));
    EXPECT_EQ(linha, QStringList({"0", "0", "1,00", "1,00", "0", "0", "0", "0"}));
}

TEST_F(TotaisFicha, FaixaDeValores) {
    struct Caso {
        const char *valor;
        QString resultado;
    };
    // The accepted range is not symmetric: the positive side has twelve integer digits and the
    // negative side eleven. The cases stand one cent apart at each limit, the last value accepted
    // and the first refused.
    const QList<Caso> casos = {{"999.999.999.999,99", "-1"},
                               {"-99.999.999.999,99", "-1"},
                               {"1.000.000.000.000,00", "2"},
                               {"-100.000.000.000,00", "2"}};
    for (const Caso &caso : casos) {
        Monta("04B", 4, 3);
        Formula(2, "01", CaptacaoTotal);
        Formula(3, "01", CaptacaoTotal);
        Celula(1, 2) = caso.valor;
        Celula(3, 2) = "antes";
        EXPECT_EQ(Calcula_Totais_Ficha(montagem, "04B"), caso.resultado) << caso.valor;
        if (caso.resultado == "-1") {
            // Compared as amounts, so the mask of the line plays no part.
            EXPECT_EQ(Moeda::DeTexto(Celula(2, 2)), Moeda::DeTexto(caso.valor));
        } else {
            // The column stops: the line and those after it keep their values.
            EXPECT_EQ(Celula(2, 2), "0");
            EXPECT_EQ(Celula(3, 2), "antes");
        }
    }
}

TEST_F(TotaisFicha, PercentualComMascaraLimpa) {
    Monta("36", 4, 3, 2, "A");
    montagem.MascaraTrimestres = "0001";
    // The mask ends in a literal percent sign, but the cell must receive the number alone.
    Mascara(2, "##0.#0 \\%");
    Formula(2, "01", CaptacaoTotal);
    Celula(1, 2) = "0,15";
    Calcula_Totais_Ficha(montagem, "36");
    EXPECT_EQ(Celula(2, 2), "0,15");
}

TEST_F(TotaisFicha, SituacaoEspecialMantemFormulasExcetoNaFicha20) {
    for (const QString ficha : {"04B", "20"}) {
        Monta(ficha, 4, 3);
        RegDeclaracao.In_Situacao_Declaracao = "1";
        Formula(2, "01");
        Formula(3, "01", CaptacaoTotal);
        Celula(1, 2) = "5";
        Celula(2, 2) = "digitado";
        Calcula_Totais_Ficha(montagem, ficha);
        EXPECT_EQ(Celula(2, 2), ficha == "20" ? "5,00" : "digitado") << ficha.toStdString();
        EXPECT_EQ(Celula(3, 2), "5,00");
    }
}

TEST_F(TotaisFicha, RecalculoDaDeclaracaoSoGravaOsTransportes) {
    Monta("04B", 4, 3);
    Formula(2, "01");
    Formula(3, "01", CaptacaoTotal);
    Celula(1, 2) = "5";
    Celula(2, 2) = "3";
    RecalculandoDeclaracao = true;
    Calcula_Totais_Ficha(montagem, "04B");
    // The formula line keeps its 3 in the grid although its result is 5, and that 5 goes to the
    // transported values; the total is rewritten in the grid as usual.
    EXPECT_EQ(Celula(2, 2), "3");
    EXPECT_EQ(Celula(3, 2), "5,00");
    EXPECT_EQ(LeTransporteMemoria(montagem.aTransportes, "04B", 2, 1, 1), "5");
}

TEST_F(TotaisFicha, ColunasQueSeCompensamConvergem) {
    // 09AR: line 40 typed, 41 and 42 the compensations, 43 the result, in both columns.
    Monta("09AR", 43, 3, 2);
    for (int n = 1; n <= 2; ++n) {
        Formula(41, "#F09AR I41", CaptacaoFormula, n);
        Formula(42, "#F09AR I42", CaptacaoFormula, n);
        Formula(43, "#F09AR I43", CaptacaoFormula, n);
    }
    Celula(40, 2) = "-100";
    Celula(40, 3) = "300";
    // One pass sees column 2's item 41 as it was; the edit's passes settle both columns.
    EXPECT_EQ(Recalcula_Coluna_Editada(montagem, "09AR", 2), "-1");
    // The -100 of grid column 2 is covered by the 300 of grid column 3: the first ends at 0 and
    // the second at 300 - 100 = 200.
    EXPECT_EQ(*Moeda::DeTexto(Celula(43, 2)), M("0"));
    EXPECT_EQ(*Moeda::DeTexto(Celula(43, 3)), M("200"));
    EXPECT_EQ(Caixas(), 0);
}

TEST_F(TotaisFicha, SegundoCalculoVeOQueMudouDepoisDoPrimeiro) {
    // Each case must come out as the computation run twice, whatever changed in between.
    struct Caso {
        const char *passo;
        std::function<void()> prepara;
        std::function<void()> entre; // what happens between the two computations
        std::function<QString()> lido;
        const char *esperado;
    };
    // Gives back a function, so the cell is read after the second computation and not while the
    // table of cases is being built.
    const auto item = [this](int i) { return [this, i] { return Celula(i, 2); }; };
    const Caso casos[] = {
        {"nada muda", [] {}, [] {}, item(3), "1.002,00"},
        {"celula digitada", [] {}, [this] { Celula(1, 2) = "5"; }, item(3), "7,00"},
        {"formula da linha", [] {},
         [this] { montagem.LinhasFicha[montagem.aItemLinha[3]].Coluna(1).formula = "01-02"; },
         item(3), "998,00"},
        {"mascara da linha", [] {}, [this] { Mascara(3, "###,###,###,##0"); }, item(3), "1.002"},
        // Item 2 reads item 4 before the first pass changes it: the second pass sees the change.
        {"total lido antes de mudar",
         [this] {
             // The first pass gives item 2 the untouched item 4, which is 0, and then sets item 4
             // to 1000 + 1000. Only the second pass can bring 2.000,00 to item 2, though no cell
             // was typed in between.
             Formula(2, "04", CaptacaoTotal);
             Formula(4, "01+01", CaptacaoTotal);
         },
         [] {}, item(2), "2.000,00"},
        // The transported value changed: it is written again.
        {"transporte mudado", [] {},
         [this] { GravaTransporteMemoria(montagem.aTransportes, "04B", 5, 1, 1, M("7")); },
         [this] { return LeTransporteMemoria(montagem.aTransportes, "04B", 5, 1, 1); }, "1000"},
    };
    for (const Caso &c : casos) {
        Monta("04B", 5, 3);
        Formula(3, "01+02", CaptacaoTotal);
        Formula(5, "01");
        Celula(1, 2) = "1000";
        Celula(2, 2) = "2";
        c.prepara();
        EXPECT_EQ(Calcula_Totais_Ficha(montagem, "04B", 2), "-1") << c.passo;
        c.entre();
        EXPECT_EQ(Calcula_Totais_Ficha(montagem, "04B", 2), "-1") << c.passo;
        EXPECT_EQ(c.lido(), c.esperado) << c.passo;
    }
}

// Each computation reads the line's formula as it stands, also when it goes back to an earlier
// one.
TEST_F(TotaisFicha, CadaCalculoLeAFormulaComoEsta) {
    Monta("04B", 5, 4);
    Formula(3, "01+02", CaptacaoTotal);
    Celula(1, 2) = "1000";
    Celula(2, 2) = "2";
    Celula(1, 3) = "10";
    Celula(2, 3) = "5";
    // A reference into the line itself, so an assignment reaches the next computation. The copy in
    // primeira is needed to go back to the same text.
    QString &formula = montagem.LinhasFicha[montagem.aItemLinha[3]].Coluna(1).formula;
    const QString primeira = formula;
    EXPECT_EQ(Calcula_Totais_Ficha(montagem, "04B", 2), "-1");
    EXPECT_EQ(Celula(3, 2), "1.002,00");
    formula = "01-02";
    EXPECT_EQ(Calcula_Totais_Ficha(montagem, "04B", 3), "-1");
    EXPECT_EQ(Celula(3, 3), "5,00");
    formula = primeira;
    EXPECT_EQ(Calcula_Totais_Ficha(montagem, "04B", 3), "-1");
    EXPECT_EQ(Celula(3, 3), "15,00");
}

} // namespace
} // namespace zovi::teste
