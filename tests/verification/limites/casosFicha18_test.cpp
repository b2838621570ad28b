/*
 * Runs states that sit on or just past the limits of sheets 18A and 18B. Each entry pairs a state
 * with the findings expected from it and a change that removes the finding under test.
 * Transportadas works on the same list before Confere takes it, so its calls must stay ahead.
 */
#include "verification/limites/casosLimites.h"

using namespace zovi;

namespace {

using Casos = teste::CasosLimites;

TEST_F(Casos, Ficha18) {
    std::vector<teste::CasoLimite> casos = {
        // The base against that of the arbitrated or presumed profit of the quarter.
        {"18A", "arb=0100 15/2/1:11=1,13=2,17=2 18/2/1:10=4.99",
         "180510|18A|2° Trimestre - Linha 10|10|2|4", "F50", "18/2/1:10=5"},
        {"18A", "pres=0100 14/2/1:10=1,12=2,16=2 18/2/1:10=4.99",
         "180510|18A|2° Trimestre - Linha 10|10|2|4", "F50", "pres=0000"},
        {"18A", "18/2/1:10=4.99,12=5 T:18A/12/2/1=5", "180530|18A|2° Trimestre - Linha 10|10|2|4",
         "F51", "18/2/1:10=5"},
        {"18B", "18/2/1:2=1000,3=300.01 T:18B/2/2/1=1000",
         "181540|18B|2° Trimestre - Linha 03|3|2|4", "F52", "18/2/1:3=300"},
        // The bonus of quarter 4 (line 15) at least 1% of line 13 of the presumed quarters.
        {"18A", "pres=1111 18/1/1:13=100 18/2/1:13=100 18/3/1:13=100 18/4/1:13=100,15=3.99",
         "180540|18A|4° Trimestre - Linha 15|15|4|4", "F53", "18/4/1:15=4"},
        {"18A", "pres=1011 18/1/1:13=100 18/2/1:13=100 18/3/1:13=100 18/4/1:13=100,15=2.99",
         "180540|18A|4° Trimestre - Linha 15|15|4|4", "F53", "18/4/1:15=3"},
        {"18A", "18/2/1:16=0.05,17-20=0.01,21=0,22=0.01,23=0.01",
         "180050|18A|2° Trimestre - Linha 16|16|2|4", "", "18/2/1:16=0.06"},
        {"18A", "pres=0100 14/2/1:1=2,2=1,3=1,4=1 18/2/1:1=4.99",
         "180060|18A|2° Trimestre - Linha 01|1|2|4", "", "18/2/1:2=0.01"},
        {"18A", "arb=0100 15/2/1:1=1,2=1,3=1,4=1,5=1 18/2/1:1=4.99",
         "180070|18A|2° Trimestre - Linha 01|1|2|4", "", "18/2/1:2=0.01"},
    };
    Transportadas(casos, "18B", "", {{2, "V84"}, {2, "", true}});
    Transportadas(casos, "18A", "18/2/1:10=5",
                  {{3, "V76"},
                   {3, "V76", true},
                   {14, "V84"},
                   {14, "", true},
                   {4, "V77"},
                   {5, "V78"},
                   {7, "V79"},
                   {8, "V80"},
                   {9, "V81", true},
                   {11, "V82"},
                   {12, "V83"}});
    Confere(casos);
}

} // namespace
