/*
 * Checks the coded calculation rules of the tax sheets against figures worked by hand. For the two
 * large tables, Confere takes one case at a time through a synthetic sheet: build the grid, write
 * the input cells, adjust the declaration, then call Calcula_Regra_Codificada and compare the
 * amount. The other tests reach a rule through Avalia_Formula, or call the additional tax and
 * month counting functions directly. The functions under test depend on two pieces of shared
 * state, the sheet in montagem and the declaration in RegDeclaracao, so both must be ready before
 * the call.
 */
#include "fichaSintetica.h"

#include "sheets/engine/adicionalIR.h"
#include "sheets/engine/avaliacaoFormula.h"
#include "sheets/engine/regrasCalculo.h"

#include <functional>

namespace zovi::teste {
namespace {

// One coded rule in one grid column over the cells given (item, grid column, text); every
// other cell holds "0". The figures are worked by hand from the rule's text.
struct Caso {
    // Printed when an expectation fails, since the cases of a table share one loop.
    QString nome;
    // Used twice: to build the sheet and again as the last argument of the rule.
    QString ficha;
    // Fixes how periods map to grid columns. With one column per period, period p sits in column p
    // + 1, so April is column 5. With two, it sits in columns 2p and 2p + 1, so March is columns 6
    // and 7.
    int colunas; // value columns per period
    QString tipoPeriodo;
    QString codigo;
    int item;
    // An absolute grid column: 2 is the first value column, not the second.
    int coluna;
    QList<std::tuple<int, int, QString>> celulas;
    // Read through M, so it takes the decimal comma of the cells, as in "33,3333".
    const char *esperado;
    // Runs after the sheet is built and its cells are written, so it can override what the build
    // put in montagem or in the declaration.
    std::function<void(FichaEmMontagem &)> ajuste = {};
};

// Adds to the synthetic sheet fixture a loop that runs a table of cases inside a single test.
class RegrasCalculo : public TesteFichaSintetica {
protected:
    // Gives every case its own SetUp and TearDown, because an adjustment changes RegDeclaracao,
    // which outlives the case's sheet. The expectations are not fatal, so one wrong figure does
    // not hide the cases after it.
    void Confere(const QList<Caso> &casos) {
        for (const Caso &caso : casos) {
            SetUp();
            Monta(caso.ficha, 70, 25, caso.colunas, caso.tipoPeriodo);
            // Cells are written after the build, which would otherwise leave them at "0".
            for (const auto &[item, coluna, texto] : caso.celulas)
                Celula(item, coluna) = texto;
            // An empty std::function tests false, so cases without an adjustment skip the call.
            if (caso.ajuste)
                caso.ajuste(montagem);
            EXPECT_EQ(
                Calcula_Regra_Codificada(montagem, caso.codigo, caso.item, caso.coluna, caso.ficha),
                M(caso.esperado))
                << caso.nome.toStdString();
            // A rule that meets empty text, a zero divisor or an unknown item must still answer
            // quietly: a message box fails the case even when the amount is right.
            EXPECT_EQ(Caixas(), 0) << caso.nome.toStdString();
            TearDown();
        }
        // The framework runs TearDown once more after the test body, so the fixture has to be set
        // up again after the last case took it down.
        SetUp();
    }
};

// A whole year from July under annual assessment: six months, the year as quarter 4.
void AnualDesdeJulho(FichaEmMontagem &montagem) {
    // Day and month, DDMM: 1 July.
    RegDeclaracao.Da_Periodo_Inicial = "0107";
    RegDeclaracao.In_Forma_Apuracao = "1";
    // One flag per quarter, with only the fourth switched on.
    montagem.MascaraTrimestres = "0001";
}

// Several rules share a pattern. A ratio comes out as a percentage with four decimals: 100 over
// 300 is 33,3333. It is 0 when the divisor is zero and is capped at 999,9999, but only upwards,
// since -1500 passes. Proportional shares multiply first: 1000 x 300 / 1200 is 250 for sheet 08
// item 32. A tax base below zero counts as nothing, so in sheet 15 the -1.000 is dropped and 15%
// of 5.000 gives 750.
TEST_F(RegrasCalculo, RegrasDoIRDaCSLLEDosIncentivos) {
    // Builds the adjustment for a form of taxation, so a case can state just the digit.
    const auto forma = [](const char *f) {
        // Captures the pointer by value; the callers pass string literals, which outlive the
        // stored function.
        return [f](FichaEmMontagem &) { RegDeclaracao.In_Forma_Tributacao = f; };
    };
    // The additional tax in sheet 11 shows the monthly limit. In March, 25.000 less 20.000 leaves
    // 5.000, and 10% is 500. With entry 3 of aFormaCalculoMensal at "1" the limit covers January
    // to March, 60.000, so 25.000 gives 0 and 70.000 gives 1000. Sheet 11 item 6 adds up earlier
    // months and leaves its own column out, hence the unused 999: January brings 100 + 10, while
    // February's 20 - 50 counts as nothing, which makes 110.
    Confere({
        {"06AR 55",
         "06AR",
         2,
         "T",
         "F06AR",
         55,
         2,
         {{53, 2, "100"}, {53, 3, "50"}, {54, 2, "30"}},
         "120"},
        {"06AR 55 coluna 2", "06AR", 2, "T", "F06AR", 55, 3, {{53, 3, "50"}}, "0"},
        {"07 11 ativo zero", "07", 1, "T", "F07", 11, 2, {{10, 2, "50"}}, "0"},
        {"07 11 limitado",
         "07",
         1,
         "T",
         "F07",
         11,
         2,
         {{4, 2, "100"}, {10, 2, "1500"}},
         "999,9999"},
        {"07 11 negativo", "07", 1, "T", "F07", 11, 2, {{4, 2, "100"}, {10, 2, "-1500"}}, "-1500"},
        {"07 11 razao", "07", 1, "T", "F07", 11, 2, {{4, 2, "300"}, {10, 2, "100"}}, "33,3333"},
        {"07 14 minimo",
         "07",
         1,
         "A",
         "F07",
         14,
         2,
         {{11, 2, "3"}, {12, 2, "12000"}, {13, 2, "10000"}},
         "600",
         AnualDesdeJulho},
        {"07 14 teto",
         "07",
         1,
         "A",
         "F07",
         14,
         2,
         {{11, 2, "150"}, {12, 2, "12000"}, {13, 2, "10000"}},
         "10000",
         AnualDesdeJulho},
        {"07 14 percentual",
         "07",
         1,
         "A",
         "F07",
         14,
         2,
         {{11, 2, "50"}, {12, 2, "12000"}, {13, 2, "10000"}},
         "6000",
         AnualDesdeJulho},
        {"07 14 forma 5",
         "07",
         1,
         "T",
         "F07",
         14,
         2,
         {{11, 2, "50"}, {12, 2, "12000"}, {13, 2, "10000"}},
         "0",
         forma("5")},
        {"07R 18",
         "07R",
         1,
         "T",
         "F07R",
         18,
         2,
         {{11, 2, "50"}, {16, 2, "1000"}, {17, 2, "300"}},
         "300"},
        {"07 18 sem rural", "07", 1, "T", "F07", 18, 2, {{11, 2, "50"}, {16, 2, "1000"}}, "0"},
        {"08 32",
         "08",
         1,
         "T",
         "F08",
         32,
         2,
         {{31, 2, "1000"}, {1, 2, "300"}, {10, 2, "1200"}},
         "250"},
        {"08 40 lucro negativo",
         "08",
         1,
         "T",
         "F08",
         40,
         2,
         {{31, 2, "-1000"}, {9, 2, "300"}, {10, 2, "1200"}},
         "0"},
        {"08 35 receita zero", "08", 1, "T", "F08", 35, 2, {{31, 2, "1000"}, {4, 2, "300"}}, "0"},
        {"09AR 41", "09AR", 2, "T", "F09AR", 41, 3, {{40, 2, "-100"}, {40, 3, "300"}}, "100"},
        {"09AR 41 coluna 1",
         "09AR",
         2,
         "T",
         "F09AR",
         41,
         2,
         {{40, 2, "300"}, {40, 3, "-100"}},
         "0"},
        {"09AR 42", "09AR", 2, "T", "F09AR", 42, 2, {{40, 2, "-100"}, {40, 3, "300"}}, "0"},
        {"09AR 43 coluna 1",
         "09AR",
         2,
         "T",
         "F09AR",
         43,
         2,
         {{40, 2, "-100"}, {40, 3, "300"}, {41, 3, "100"}},
         "0"},
        {"09AR 43 coluna 2",
         "09AR",
         2,
         "T",
         "F09AR",
         43,
         3,
         {{40, 2, "-100"}, {40, 3, "300"}, {41, 3, "100"}},
         "200"},
        {"09AR 41 maior prejuizo",
         "09AR",
         2,
         "T",
         "F09AR",
         41,
         3,
         {{40, 2, "-500"}, {40, 3, "300"}},
         "300"},
        {"09AR 43 maior prejuizo 1",
         "09AR",
         2,
         "T",
         "F09AR",
         43,
         2,
         {{40, 2, "-500"}, {40, 3, "300"}, {41, 3, "300"}},
         "-200"},
        {"09AR 43 maior prejuizo 2",
         "09AR",
         2,
         "T",
         "F09AR",
         43,
         3,
         {{40, 2, "-500"}, {40, 3, "300"}, {41, 3, "300"}},
         "0"},
        {"11 2", "11", 1, "M", "F11", 2, 2, {{1, 2, "1000"}}, "150"},
        {"11 2 brando", "11", 1, "M", "F11", 2, 2, {{1, 2, ""}}, "0"},
        {"11 3 receita bruta", "11", 1, "M", "F11", 3, 4, {{1, 4, "25.000,00"}}, "500"},
        {"11 3 balancete",
         "11",
         1,
         "M",
         "F11",
         3,
         4,
         {{1, 4, "25.000,00"}},
         "0",
         [](FichaEmMontagem &m) { m.aFormaCalculoMensal[3] = "1"; }},
        {"11 3 balancete acima",
         "11",
         1,
         "M",
         "F11",
         3,
         4,
         {{1, 4, "70.000,00"}},
         "1000",
         [](FichaEmMontagem &m) { m.aFormaCalculoMensal[3] = "1"; }},
        {"11 6 primeiro mes", "11", 1, "M", "F11", 6, 2, {{2, 2, "100"}}, "0"},
        {"11 6",
         "11",
         1,
         "M",
         "F11",
         6,
         4,
         {{2, 2, "100"}, {3, 2, "10"}, {2, 3, "20"}, {5, 3, "50"}, {2, 4, "999"}},
         "110"},
        {"13 5",
         "13",
         1,
         "T",
         "F13",
         5,
         2,
         {{1, 2, "1000"}, {2, 2, "1000"}, {3, 2, "1000"}, {4, 2, "1000"}},
         "576"},
        {"13 69", "13", 1, "T", "F13", 69, 2, {{65, 2, "100"}, {68, 2, "0,01"}}, "1,6032"},
        {"14A 5",
         "14A",
         1,
         "T",
         "F14A",
         5,
         2,
         {{1, 2, "1000"}, {2, 2, "1000"}, {3, 2, "1000"}, {4, 2, "1000"}},
         "576"},
        {"14A 22", "14A", 1, "T", "F14A", 22, 2, {{21, 2, "1000"}}, "150"},
        {"14A 22 negativo", "14A", 1, "T", "F14A", 22, 2, {{21, 2, "-1000"}}, "0"},
        {"14A 23 no limite", "14A", 1, "T", "F14A", 23, 2, {{21, 2, "60000"}}, "0"},
        {"14A 23", "14A", 1, "T", "F14A", 23, 2, {{21, 2, "70000"}}, "1000"},
        {"14B 5",
         "14B",
         1,
         "T",
         "F14B",
         5,
         2,
         {{1, 2, "0,03"}, {2, 2, "0,03"}, {3, 2, "0,03"}, {4, 2, "0,03"}},
         "0,0173"},
        {"14B 54", "14B", 1, "T", "F14B", 54, 2, {{22, 2, "70000"}}, "10500"},
        {"14B 55", "14B", 1, "T", "F14B", 55, 2, {{22, 2, "70000"}}, "1000"},
        {"15 6",
         "15",
         1,
         "T",
         "F15",
         6,
         2,
         {{1, 2, "1000"}, {2, 2, "1000"}, {3, 2, "1000"}, {4, 2, "1000"}, {5, 2, "1000"}},
         "1141,2"},
        {"15 24", "15", 1, "T", "F15", 24, 2, {{20, 2, "-1.000,00"}, {23, 2, "5.000,00"}}, "750"},
        {"15 25", "15", 1, "T", "F15", 25, 2, {{20, 2, "65000"}, {23, 2, "5000"}}, "1000"},
        {"16 2", "16", 1, "M", "F16", 2, 2, {{1, 2, "1000"}}, "90"},
        {"16 5",
         "16",
         1,
         "M",
         "F16",
         5,
         4,
         {{2, 2, "100"}, {3, 2, "10"}, {2, 3, "20"}, {4, 3, "50"}},
         "90"},
        {"17 37", "17", 1, "T", "F17", 37, 2, {{36, 2, "1000"}}, "90"},
        {"17 37 vazio", "17", 1, "T", "F17", 37, 2, {{36, 2, ""}}, "0"},
        {"17R 31", "17R", 2, "T", "F17R", 31, 3, {{30, 2, "-100"}, {30, 3, "300"}}, "100"},
        {"17R 32", "17R", 2, "T", "F17R", 32, 2, {{30, 2, "300"}, {30, 3, "-100"}}, "100"},
        {"17R 33",
         "17R",
         2,
         "T",
         "F17R",
         33,
         2,
         {{30, 2, "300"}, {30, 3, "-100"}, {32, 2, "100"}},
         "200"},
        {"17R 37 coluna 2", "17R", 2, "T", "F17R", 37, 3, {{36, 3, "1000"}}, "90"},
        {"17R 39",
         "17R",
         2,
         "T",
         "F17R",
         39,
         2,
         {{37, 2, "90"}, {37, 3, ""}, {38, 2, "10"}},
         "100"},
        {"17R 39 coluna 2", "17R", 2, "T", "F17R", 39, 3, {{37, 2, "90"}}, "0"},
        {"18A 14", "18A", 1, "T", "F18A", 14, 2, {{13, 2, "1000"}}, "90"},
        {"18B 2", "18B", 1, "T", "F18B", 2, 2, {{1, 2, "100"}}, "9"},
        {"18B 2 negativo", "18B", 1, "T", "F18B", 2, 2, {{1, 2, "-100"}}, "0"},
        {"19 3 vazio", "19", 1, "T", "F19", 3, 2, {{1, 2, ""}}, "0"},
        {"19 3", "19", 1, "T", "F19", 3, 2, {{1, 2, "500"}, {2, 2, "200"}}, "300"},
        {"19 3 menor", "19", 1, "T", "F19", 3, 2, {{1, 2, "100"}, {2, 2, "200"}}, "0"},
        {"19 4", "19", 1, "T", "F19", 4, 2, {{3, 2, "100"}}, "20"},
        {"19 6", "19", 1, "T", "F19", 6, 2, {{5, 2, "1000"}}, "120"},
        {"19 7 vazio", "19", 1, "T", "F19", 7, 2, {{4, 2, ""}}, "0"},
        {"19 7", "19", 1, "T", "F19", 7, 2, {{4, 2, "700"}, {6, 2, "500"}}, "500"},
        {"36 coluna 1", "36", 2, "A", "F36", 4, 2, {{3, 2, "2000"}, {4, 2, "30"}}, "0"},
        {"36 coluna 2", "36", 2, "A", "F36", 4, 3, {{3, 3, "2.000,00"}, {4, 2, "30"}}, "600"},
        {"36 7", "36", 2, "A", "F36", 7, 3, {{3, 3, "1000"}, {7, 2, "12,5 %"}}, "125"},
        {"codigo desconhecido", "04A", 1, "T", "F04A", 1, 2, {}, "0"},
        {"item desconhecido", "07", 1, "T", "F07", 12, 2, {}, "0"},
    });
}

// The rate depends on the sheet, the month and sometimes the value column. On 1000, sheet 23A item
// 5 gives 27 in April, 42,3 in May and 50,8 in August, and sheet 21 item 27 gives 16,5 in the
// first column but 6,5 in the second. Negative bases differ too: 23A item 5 keeps the sign and
// gives -27, while 22A item 25 stops at 0.
TEST_F(RegrasCalculo, RegrasDoPisPasepEDaCofins) {
    // Builds the adjustment for the qualification: with "4", sheet 26A item 25 takes 4% of 1.000
    // instead of 3%.
    const auto qualificacao = [](const char *q) {
        return [q](FichaEmMontagem &) { RegDeclaracao.In_Qualificacao_PJ = q; };
    };
    // Item 28 of sheets 20 and 24 brings forward item 33 of the previous month in the same value
    // column: March, column 6, reads column 4, and column 7 reads column 5. It gives 0 for a
    // negative balance, in January, and when the month flags first turn on in March. Item 33
    // subtracts the uses from item 29, 100 - 10 - 20 - 30 = 40, but a zero item 29 gives 0 even
    // though subtracting -5 would give 5.
    Confere({
        {"23A 5 abril", "23A", 1, "M", "F23A", 5, 5, {{2, 5, "1.000,00"}}, "27"},
        {"23A 5 maio", "23A", 1, "M", "F23A", 5, 6, {{2, 6, "1.000,00"}}, "42,3"},
        {"23A 5 agosto", "23A", 1, "M", "F23A", 5, 9, {{2, 9, "1.000,00"}}, "50,8"},
        {"23A 5 negativo", "23A", 1, "M", "F23A", 5, 2, {{2, 2, "-1000"}}, "-27"},
        {"23A 19 julho", "23A", 1, "M", "F23A", 19, 8, {{16, 8, "1000"}}, "25,6"},
        {"23B 5 agosto", "23B", 1, "M", "F23B", 5, 9, {{3, 9, "1000"}}, "21"},
        {"23D 4", "23D", 1, "M", "F23D", 4, 2, {{2, 2, "1000"}}, "14,7"},
        {"23E 4 agosto", "23E", 1, "M", "F23E", 4, 9, {{2, 9, "1000"}}, "20"},
        {"23G 12 maio", "23G", 1, "M", "F23G", 12, 6, {{9, 6, "1000"}}, "25"},
        {"27A 19 julho", "27A", 1, "M", "F27A", 19, 8, {{16, 8, "1.000,00"}}, "118,4"},
        {"27A 19 agosto", "27A", 1, "M", "F27A", 19, 9, {{16, 9, "1.000,00"}}, "474"},
        {"27A 12 junho", "27A", 1, "M", "F27A", 12, 7, {{9, 7, "1000"}}, "161,8"},
        {"27B 5", "27B", 1, "M", "F27B", 5, 2, {{3, 2, "1000"}}, "103"},
        {"27D 4 agosto", "27D", 1, "M", "F27D", 4, 9, {{2, 9, "1000"}}, "96"},
        {"27E 4", "27E", 1, "M", "F27E", 4, 2, {{2, 2, "1000"}}, "66"},
        {"27F 4 abril", "27F", 1, "M", "F27F", 4, 5, {{2, 5, "1000"}}, "0"},
        {"27F 9 maio", "27F", 1, "M", "F27F", 9, 6, {{7, 6, "1000"}}, "108"},
        {"27F 10 janeiro", "27F", 1, "M", "F27F", 10, 2, {{8, 2, "1000"}}, "0"},
        {"27G 19 dezembro", "27G", 1, "M", "F27G", 19, 13, {{16, 13, "1000"}}, "119"},
        {"20 15", "20", 2, "M", "F20", 15, 3, {{14, 3, "1000"}}, "16,5"},
        {"21 27 coluna 1", "21", 2, "M", "F21", 27, 2, {{26, 2, "1.000,00"}}, "16,5"},
        {"21 27 coluna 2", "21", 2, "M", "F21", 27, 3, {{26, 3, "1.000,00"}}, "6,5"},
        {"22A 25", "22A", 1, "M", "F22A", 25, 2, {{24, 2, "1000"}}, "6,5"},
        {"22A 25 negativo", "22A", 1, "M", "F22A", 25, 2, {{24, 2, "-1000"}}, "0"},
        {"22B 28", "22B", 1, "M", "F22B", 28, 2, {{27, 2, "1000"}}, "6,5"},
        {"22C 17", "22C", 1, "M", "F22C", 17, 2, {{16, 2, "1000"}}, "6,5"},
        {"25 27 coluna 1", "25", 2, "M", "F25", 27, 2, {{26, 2, "1000"}}, "76"},
        {"25 27 coluna 2", "25", 2, "M", "F25", 27, 3, {{26, 3, "1000"}}, "30"},
        {"26A 25 qualificacao 4",
         "26A",
         1,
         "M",
         "F26A",
         25,
         2,
         {{24, 2, "1.000,00"}},
         "40",
         qualificacao("4")},
        {"26A 25", "26A", 1, "M", "F26A", 25, 2, {{24, 2, "1.000,00"}}, "30"},
        {"26B 28 negativo", "26B", 1, "M", "F26B", 28, 2, {{27, 2, "-1"}}, "0"},
        {"26C 17", "26C", 1, "M", "F26C", 17, 2, {{16, 2, "1000"}}, "40"},
        {"20 28 janeiro", "20", 2, "M", "F20", 28, 2, {}, "0"},
        {"20 28 marco", "20", 2, "M", "F20", 28, 6, {{33, 4, "500"}}, "500"},
        {"20 28 marco coluna 2", "20", 2, "M", "F20", 28, 7, {{33, 5, "70"}, {33, 4, "500"}}, "70"},
        {"20 28 marco negativo", "20", 2, "M", "F20", 28, 6, {{33, 4, "-500"}}, "0"},
        {"20 28 primeiro mes real em marco",
         "20",
         2,
         "M",
         "F20",
         28,
         6,
         {{33, 4, "500"}},
         "0",
         [](FichaEmMontagem &) { RegDeclaracao.In_Meses_Real = "001111111111"; }},
        {"24 28 fevereiro", "24", 2, "M", "F24", 28, 4, {{33, 2, "500"}}, "0"},
        {"24 28 janeiro", "24", 2, "M", "F24", 28, 2, {}, "0"},
        {"24 28 marco", "24", 2, "M", "F24", 28, 6, {{33, 4, "500"}}, "500"},
        {"20 33 sem credito", "20", 2, "M", "F20", 33, 2, {{29, 2, "0"}, {30, 2, "-5"}}, "0"},
        {"20 33 coluna 1", "20", 2, "M", "F20", 33, 2, {{29, 2, "100"}, {30, 2, "30"}}, "70"},
        {"24 33 coluna 2",
         "24",
         2,
         "M",
         "F24",
         33,
         3,
         {{29, 3, "100"}, {30, 3, "10"}, {31, 3, "20"}, {32, 3, "30"}},
         "40"},
        {"21 36 coluna 1", "21", 2, "M", "F21", 36, 2, {{29, 2, "100"}, {35, 2, "5"}}, "105"},
        {"21 36 coluna 1 negativo",
         "21",
         2,
         "M",
         "F21",
         36,
         2,
         {{29, 2, "-100"}, {35, 2, "5"}},
         "5"},
        {"21 36 coluna 2",
         "21",
         2,
         "M",
         "F21",
         36,
         3,
         {{29, 3, "100"}, {31, 3, "5"}, {33, 3, "7"}},
         "112"},
        {"25 34 coluna 1", "25", 2, "M", "F25", 34, 2, {{29, 2, "-100"}}, "0"},
        {"25 34 coluna 2",
         "25",
         2,
         "M",
         "F25",
         34,
         3,
         {{29, 3, "-100"}, {31, 3, "5"}, {33, 3, "7"}},
         "12"},
    });
}

// The same kind of empty cell that yields a silent 0 in the tables is an error when the rule is
// reached through the text of a formula.
TEST_F(RegrasCalculo, CelulaVaziaNaLeituraEstritaEFalha) {
    Monta("14A", 70, 5);
    // Item 21 is the base that item 22 reads.
    Celula(21, 2) = "";
    // Avalia_Formula wants the grid row, not the item number.
    const int linha = montagem.aItemLinha[22];
    // The leading # selects a coded rule, and the sheet name is padded to five characters before
    // the item.
    EXPECT_EQ(Avalia_Formula(montagem, "#F14A  I22", linha, 2, "14A"), Moeda());
    // Fatal on purpose, because the next line indexes the first box.
    ASSERT_EQ(Caixas(), 1);
    EXPECT_EQ(caixa.exibidas[0].estilo, Caixa::Ok + Caixa::Critico);
}

// For a quarter the limit is three times 20.000. A base of exactly 60.000,00 pays nothing,
// 70.000,00 pays 10% of 10.000, and one cent over the limit gives 0,001, so the result is not
// rounded to cents.
TEST_F(RegrasCalculo, AdicionalSobreTresMeses) {
    Monta("14A", 10, 5);
    struct Caso {
        const char *base;
        const char *adicional;
    } casos[] = {
        {"60.000,00", "0"}, {"60.000,01", "0,001"}, {"70.000,00", "1.000,00"}, {"-5", "0"}};
    for (const Caso &c : casos) {
        EXPECT_EQ(Calcula_Adicional_IR(montagem, M(c.base), 1), M(c.adicional)) << c.base;
    }
    // The three months that make the limit above 60.000.
    EXPECT_EQ(Meses_Do_Periodo(montagem, 1), 3);
}

// Counts the months behind a period under quarterly, annual and estimated assessment, then the
// months covered by a monthly balance.
TEST_F(RegrasCalculo, MesesDoPeriodo) {
    Monta("14A", 10, 5);
    struct Caso {
        QString nome;
        std::function<void()> ajuste;
        int periodo;
        // The optional third argument; true counts from the start date to the end date.
        bool inteiro;
        int esperado;
    };
    // Each adjustment runs on a fresh sheet 14A. A quarter has three months unless the declaration
    // starts inside it: from 1 May, quarter 2 keeps May and June.
    const QList<Caso> casos = {
        {"trimestre inteiro", [] {}, 2, false, 3},
        {"trimestre do inicio", [] { RegDeclaracao.Da_Periodo_Inicial = "0105"; }, 2, false, 2},
        {"anual sem argumento",
         [this] {
             RegDeclaracao.In_Forma_Apuracao = "1";
             montagem.TipoPeriodo = "A";
             // One flag per month. July to December are on and no month is presumed, so the year
             // counts 6.
             RegDeclaracao.In_Meses_Real = "000000111111";
             RegDeclaracao.In_Meses_Presumido = "000000000000";
         },
         4, false, 6},
        {"anual com argumento",
         [this] {
             RegDeclaracao.In_Forma_Apuracao = "1";
             montagem.TipoPeriodo = "A";
             // The period ends on 31 October, so January to October makes 10.
             RegDeclaracao.Da_Periodo_Final = "3110";
         },
         4, true, 10},
        {"estimativa 141",
         [] {
             RegDeclaracao.In_Forma_Tributacao = "9";
             // One digit per quarter, where 1 is an estimate and 4 arbitrated profit. Quarter 1
             // counts together with quarter 3 across the arbitrated one: 3 + 3 = 6.
             RegDeclaracao.In_Trimestres_Apuracao_IR_CSLL = "1412";
         },
         1, false, 6},
        {"estimativa x141",
         [] {
             RegDeclaracao.In_Forma_Tributacao = "8";
             // The same bridge one quarter later: 2 and 4 count, 3 is passed over.
             RegDeclaracao.In_Trimestres_Apuracao_IR_CSLL = "2141";
         },
         2, false, 6},
        {"estimativa acumulada",
         [] {
             RegDeclaracao.In_Forma_Tributacao = "8";
             // Quarters 2, 3 and 4 run on without a break, 9 months by the fourth.
             RegDeclaracao.In_Trimestres_Apuracao_IR_CSLL = "2111";
         },
         4, false, 9},
        {"estimativa acumulada desde maio",
         [] {
             RegDeclaracao.In_Forma_Tributacao = "8";
             // Quarter 2 starts in May and gives two months, then 3 + 3, in all 8.
             RegDeclaracao.In_Trimestres_Apuracao_IR_CSLL = "0111";
             RegDeclaracao.Da_Periodo_Inicial = "0105";
         },
         4, false, 8},
    };
    for (const Caso &c : casos) {
        SetUp();
        Monta("14A", 10, 5);
        c.ajuste();
        EXPECT_EQ(Meses_Do_Periodo(montagem, c.periodo, c.inteiro), c.esperado)
            << c.nome.toStdString();
        TearDown();
    }
    // The loop ended with a TearDown, so the fixture is set up again for the monthly sheet.
    SetUp();
    Monta("11", 10, 14, 1, "M");
    EXPECT_EQ(Meses_Com_Balancete(3), 3);
    RegDeclaracao.In_Forma_Tributacao = "8";
    // March is off. Counting to June starts again after the gap: April, May and June.
    RegDeclaracao.In_Meses_Real = "110111111111";
    EXPECT_EQ(Meses_Com_Balancete(6), 3);
    // With an arbitrated quarter among the regimes the gap no longer restarts the count: January,
    // February, April, May and June make 5.
    RegDeclaracao.In_Trimestres_Apuracao_IR_CSLL = "2141";
    EXPECT_EQ(Meses_Com_Balancete(6), 5);
}

} // namespace
} // namespace zovi::teste
