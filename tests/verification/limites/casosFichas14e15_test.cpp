/*
 * Checks limits of sheets 14A, 14B and 15 for quarter 2: needed revenue, deductions against the
 * amounts they come from, and values carried from other sheets. Each macro gives the quarter one
 * revenue line and zeroes the lines of the sums, so a case states just what it changes. Cases that
 * fill a line of another rule also set whatever keeps that rule quiet. Transportadas gets the same
 * macro as its state and must run before Confere.
 */
#include "verification/limites/casosLimites.h"

using namespace zovi;

namespace {

using Casos = teste::CasosLimites;

// Quarter 2 with the sums of lines filled in and one deduction (line 17) so that the quarter has
// some.
#define TRIMESTRE14A "14/2/1:17=1,22=0,23=0,24=0,25=0,26=0,27=0,28=0,29=0,30=0 "
#define TRIMESTRE14B "14/2/1:17=1,53=0,54=0,55=0,56=0,57=0,58=0,59=0,60=0,61=0,62=0,63=0,64=0,65=0 "
#define LUCROS "43:Va_Lucros_Disponibilizados=150 "

TEST_F(Casos, Ficha14A) {
    std::vector<teste::CasoLimite> casos = {
        {"14A", TRIMESTRE14A "14/2/1:22=5,25=5 T:14A/22/2/1=5", "530070|53||0|0|4", "",
         "14/2/1:25=0"},
        {"14A", TRIMESTRE14A "14/2/1:24=5 14/3/1:17=1,24=5", "140055|14A||0|0|4", "",
         "14/3/1:24=0"},
        {"14A", TRIMESTRE14A "14/2/1:17=0", "140040|14A|2° Trimestre|0|2|4", "", "14/2/1:21=1"},
        // Any of the revenue lines 17 to 20 clears it.
        {"14A", TRIMESTRE14A "14/2/1:17=0", "140040|14A|2° Trimestre|0|2|4", "",
         "14/2/1:16=1,18=1"},
        {"14A", TRIMESTRE14A "14/2/1:17=0", "140040|14A|2° Trimestre|0|2|4", "",
         "nat=2143 14/2/1:19=1"},
        {"14A", TRIMESTRE14A "14/2/1:17=0", "140040|14A|2° Trimestre|0|2|4", "", "14/2/1:20=1"},
        {"14A", TRIMESTRE14A "arb=1000 14/2/1:8=5", "140020|14A|2° Trimestre - Linha 08|8|2|4", "",
         "arb=0100"},
        // Each line of both sums counts (line 25 also asks for sheet 53).
        {"14A",
         TRIMESTRE14A "14/2/1:22=0.01,23=0.01,24=0.03,25-30=0.01 T:14A/22/2/1=0.01 "
                      "T:14A/23/2/1=0.01",
         "530070|53||0|0|4;140060|14A|2° Trimestre|0|2|4", "", "14/2/1:24=0.04",
         "530070|53||0|0|4"},
        {"14A", TRIMESTRE14A "trim_periodo=0100 14/2/1:24=5",
         "140050|14A|2° Trimestre - Linha 24|24|2|4", "", "trim_periodo=1100"},
        {"14A", TRIMESTRE14A "trib=2 " LUCROS "14/2/1:13=149.99",
         "140520|14A|2° Trimestre - Linha 13|13|2|4", "F33", "14/2/1:13=150"},
        {"14A", TRIMESTRE14A "14/2/1:16=4.99,18=5", "140530|14A|2° Trimestre - Linha 16|16|2|4",
         "F34", "14/2/1:16=5"},
        {"14A", TRIMESTRE14A "14/2/1:19=5", "140540|14A|2° Trimestre - Linha 19|19|2|4", "F35",
         "nat=2143"},
    };
    // The macro is passed as the state because a quarter without revenue raises 140040, whatever
    // carried line is being checked.
    Transportadas(casos, "14A", TRIMESTRE14A,
                  {{5, "V24"}, {5, "", true}, {22, "V27"}, {23, "V28"}});
    Confere(casos);
}

TEST_F(Casos, Ficha14B) {
    std::vector<teste::CasoLimite> casos = {
        {"14B", TRIMESTRE14B "14/2/1:54=5,60=5 T:14B/54/2/1=5", "530080|53||0|0|4", "",
         "14/2/1:60=0"},
        {"14B", TRIMESTRE14B "14/2/1:56=5 14/3/1:17=1,56=5", "141055|14B||0|0|4", "",
         "14/3/1:56=0"},
        {"14B", TRIMESTRE14B "14/2/1:17=0", "141040|14B|2° Trimestre|0|2|4", "", "14/2/1:22=1"},
        {"14B", TRIMESTRE14B "arb=1000 14/2/1:8=5", "141020|14B|2° Trimestre - Linha 08|8|2|4", "",
         "arb=0100"},
        // Each line of both sums counts (line 60 also asks for sheet 53).
        {"14B",
         TRIMESTRE14B "14/2/1:53=1,54=0.01,55=0.01,56=0.06,57-65=0.01 T:14B/54/2/1=0.01 "
                      "T:14B/55/2/1=0.01",
         "530080|53||0|0|4;141060|14B|2° Trimestre|0|2|4", "", "14/2/1:56=0.07",
         "530080|53||0|0|4"},
        {"14B", TRIMESTRE14B "trim_periodo=0100 14/2/1:56=5",
         "141050|14B|2° Trimestre - Linha 56|56|2|4", "", "trim_periodo=1100"},
        {"14B", TRIMESTRE14B "14/2/1:54=5,58=5 T:14B/54/2/1=5",
         "141070|14B|2° Trimestre - Linha 58|58|2|4", "", "14/2/1:53=1"},
        // Lines 54 and 55 below their carried values when sheet 13 has amounts.
        {"14B", TRIMESTRE14B "13/2/1:8=5,16=0,24=0,32=0,40=0,48=0 T:14B/54/2/1=5",
         "141043|14B|2° Trimestre - Linha 54|54|2|4;001430|14B|2° Trimestre - Linha 54|54|2|4",
         "V27", "13/2/1:8=0"},
        {"14B", TRIMESTRE14B "13/2/1:8=0,16=0,24=0,32=0,40=0,48=5 T:14B/55/2/1=5",
         "141047|14B|2° Trimestre - Linha 55|55|2|4;001430|14B|2° Trimestre - Linha 55|55|2|4",
         "V28", "13/2/1:48=0"},
        {"14B",
         TRIMESTRE14B
         "13/2/1:6=0.01,14=0.01,22=0.01,30=0.01,38=0.01,46=0.01,54=0.01,62=0.01,70=4.92 "
         "14/2/1:11=4.99",
         "141510|14B|2° Trimestre - Linha 11|11|2|4", "F32", "14/2/1:11=5"},
        {"14B", TRIMESTRE14B "trib=2 " LUCROS "14/2/1:13=149.99",
         "141520|14B|2° Trimestre - Linha 13|13|2|4", "F33", "14/2/1:13=150"},
        {"14B", TRIMESTRE14B "14/2/1:16=4.99,18=5", "141530|14B|2° Trimestre - Linha 16|16|2|4",
         "F34", "14/2/1:16=5"},
        {"14B", TRIMESTRE14B "14/2/1:19=5", "141540|14B|2° Trimestre - Linha 19|19|2|4", "F35",
         "ativ=6524201"},
        // Deductions of the tax: 1.00 of slack on lines 57 and 58, none on line 59.
        {"14B", TRIMESTRE14B "14/2/1:54=5,55=5,56=1.01,57=11.01 T:14B/54/2/1=5 T:14B/55/2/1=5",
         "141545|14B|2° Trimestre - Linha 57|57|2|4", "F36", "14/2/1:57=11"},
        {"14B",
         TRIMESTRE14B "14/2/1:53=20,54=5,55=3,56=3,57=1,58=11.01,59=-10 T:14B/54/2/1=5 "
                      "T:14B/55/2/1=3",
         "141550|14B|2° Trimestre - Linha 58|58|2|4", "F37", "14/2/1:58=11"},
        {"14B", TRIMESTRE14B "explo=1 14/2/1:53=4.99,54=10,58=5 T:14B/54/2/1=10",
         "141560|14B|2° Trimestre - Linha 58|58|2|4", "F38", "14/2/1:53=5"},
        {"14B",
         TRIMESTRE14B "isencao=1 14/2/1:53=1,54=12,56=0.03,57=1,58=1,59=10.01 T:14B/54/2/1=12",
         "141570|14B|2° Trimestre - Linha 59|59|2|4", "F39", "14/2/1:59=10"},
    };
    // Any of the lines of sheet 13 summed for the rule brings it in.
    for (const int linha : {16, 24, 32, 40})
        casos.push_back({"14B",
                         Guarda(TRIMESTRE14B "13/2/1:8=0,16=0,24=0,32=0,40=0,48=0," +
                                QByteArray::number(linha) + "=5 T:14B/54/2/1=5"),
                         "141043|14B|2° Trimestre - Linha 54|54|2|4;001430|14B|2° Trimestre - "
                         "Linha 54|54|2|4",
                         "V27", Guarda("13/2/1:" + QByteArray::number(linha) + "=0")});
    Transportadas(casos, "14B", TRIMESTRE14B,
                  {{1, "V20"},  {2, "V21"},  {3, "V22"},        {4, "V23"}, {5, "V24"}, {10, "V25"},
                   {24, ""},    {25, ""},    {26, ""},          {29, ""},   {30, ""},   {31, ""},
                   {34, ""},    {35, ""},    {36, ""},          {39, ""},   {40, ""},   {41, ""},
                   {44, ""},    {45, ""},    {46, ""},          {49, ""},   {50, ""},   {51, ""},
                   {54, "V27"}, {55, "V28"}, {21, "V26", true}, {21, ""},   {23, ""},   {28, ""},
                   {33, ""},    {38, ""},    {43, ""},          {48, ""}});
    Confere(casos);
}

#define TRIMESTRE15 "15/2/1:18=1,24=0,25=0,26=0,27=0,28=0,29=0,30=0,31=0,32=0 "

TEST_F(Casos, Ficha15) {
    std::vector<teste::CasoLimite> casos = {
        {"15", TRIMESTRE15 "15/2/1:26=5,27=5", "530090|53||0|0|4", "", "15/2/1:27=0"},
        {"15", TRIMESTRE15 "15/2/1:26=5 15/3/1:18=1,26=5", "150055|15||0|0|4", "", "15/3/1:26=0"},
        {"15", TRIMESTRE15 "trib=3 " LUCROS "15/2/1:14=149.99", "150520|15||0|0|4", "F40",
         "15/2/1:14=150"},
        {"15", TRIMESTRE15 "arb=1000 15/2/1:9=5", "150020|15|2° Trimestre - Linha 09|9|2|4", "",
         "arb=0100"},
        {"15", TRIMESTRE15 "15/2/1:18=0", "150040|15|2° Trimestre|0|2|4", "", "15/2/1:20=1"},
        // Each line of both sums counts (line 27 also asks for sheet 53).
        {"15",
         TRIMESTRE15 "15/2/1:24=0.01,25=0.01,26=0.03,27-32=0.01 T:15/24/2/1=0.01 "
                     "T:15/25/2/1=0.01",
         "530090|53||0|0|4;150060|15|2° Trimestre|0|2|4", "", "15/2/1:26=0.04", "530090|53||0|0|4"},
        {"15", TRIMESTRE15 "15/2/1:21=4.99,22=5", "150070|15|2° Trimestre - Linha 22|22|2|4", "",
         "15/2/1:21=5"},
        {"15", TRIMESTRE15 "trim_periodo=0100 15/2/1:26=5",
         "150050|15|2° Trimestre - Linha 26|26|2|4", "", "trim_periodo=1000"},
        {"15", TRIMESTRE15 "15/2/1:17=4.99,19=5", "150530|15|2° Trimestre - Linha 19|19|2|4", "F41",
         "15/2/1:17=5"},
    };
    Transportadas(casos, "15", TRIMESTRE15, {{6, "V29"}, {6, "", true}, {24, "V30"}, {25, "V31"}});
    Confere(casos);
}

} // namespace

#undef TRIMESTRE14A
#undef TRIMESTRE14B
#undef LUCROS
#undef TRIMESTRE15
