/*
 * Checks limits of sheets 11, 12A, 12B and 13, from single lines against each other to whole sums
 * and percentages of the revenue. Macros supply a base state in which the lines agree with their
 * carried values, and each case appends what it changes. A later assignment replaces an earlier
 * one to the same line, so the macro has to come first in the string. Confere runs last in each
 * test, once the loop, push_back or Transportadas has finished with the list.
 */
#include "verification/limites/casosLimites.h"

using namespace zovi;

namespace {

using Casos = teste::CasosLimites;

// Month 3 of sheet 11: line 2 as carried, the other lines of the sums at 0.
#define MES11 "T:11/2/3/1=5 11/3/1:In_Forma_Calc=1,2=5,3=0,4=0,5=0,6=0,7=0,8=0,9=0,10=0,11=0,12=0 "

TEST_F(Casos, Ficha11Mensal) {
    std::vector<teste::CasoLimite> casos = {
        // Two months with line 4 from the month the period starts in.
        {"11", MES11 "11/3/1:4=5 11/4/1:In_Forma_Calc=1,4=5", "110035|11||0|0|4", "", "ini=0105"},
        {"11", MES11 "11/3/1:7=5", "530040|53||0|0|4", "", "11/3/1:7=0"},
        {"11", MES11 "11/3/1:In_Forma_Calc=0,1=-0.01", "110030|11|Março - Linha 01|1|3|4", "",
         "11/3/1:In_Forma_Calc=1"},
        // Every line of the revenue, of what it loses and of the deductions counts (line 7 also
        // asks for sheet 53).
        {"11", MES11 "11/3/1:3-11=0.01,12=4.96 T:11/3/3/1=0.01 T:11/6/3/1=0.01",
         "530040|53||0|0|4;110060|11|Março|0|3|4", "", "11/3/1:12=4.95", "530040|53||0|0|4"},
        {"11", MES11 "11/3/1:13=5,14=5.01", "110080|11|Março - Linha 14|14|3|4", "", "11/3/1:14=5"},
        {"11", MES11 "11/3/1:14=0.01", "110090|11|Março - Linha 14|14|3|4", "", "11/3/1:14=0"},
        {"11", MES11 "11/3/1:15=5,16=5.01", "110100|11|Março - Linha 16|16|3|4", "", "11/3/1:16=5"},
        {"11", MES11 "11/3/1:16=0.01", "110110|11|Março - Linha 16|16|3|4", "", "11/3/1:16=0"},
        {"11", MES11 "11/3/1:3=0.01,4=0.01,5=5.03 T:11/3/3/1=0.01",
         "110040|11|Março - Linha 05|5|3|4", "", "11/3/1:5=5.02"},
        {"11", MES11 "ini=0103 11/3/1:4=5", "110033|11|Março - Linha 04|4|3|4", "", "ini=0102"},
        // Carried values.
        {"11", MES11 "T:11/2/3/1=5.01", "001430|11|Março - Linha 02|2|3|4", "V14", "T:11/2/3/1=5"},
        {"11", MES11 "T:11/2/3/1=4.99", "001430|11|Março - Linha 02|2|3|4", "", "T:11/2/3/1=5"},
        {"11", MES11 "T:11/3/3/1=0.01", "001430|11|Março - Linha 03|3|3|4", "V15", "T:11/3/3/1=0"},
        {"11", MES11 "T:11/6/3/1=0.01", "001430|11|Março - Linha 06|6|3|4", "V16", "T:11/6/3/1=0"},
    };
    Confere(casos);
}

// Quarter 2 of 12A (lines 1 + 2 = 1,000) and of 12B (line 1 = 1,000), lines 1 and 2 as carried.
#define TRIMESTRE12A                                                                               \
    "T:12A/1/2/1=600 T:12A/2/2/1=400 "                                                             \
    "12/2/1:1=600,2=400,3=0,4=0,5=0,6=0,7=0,8=0,9=0,10=0,11=0,12=0,19=0,23=0 "
#define TRIMESTRE12B "T:12B/1/2/1=1000 12/2/1:1=1000,2=0,3=0,4=0,5=0,6=0,7=0,16=0 "

TEST_F(Casos, Ficha12Deducoes) {
    std::vector<teste::CasoLimite> casos = {
        {"12A", TRIMESTRE12A "12/2/1:13=5", "530050|53||0|0|4", "", "12/2/1:13=0"},
        {"12B", TRIMESTRE12B "12/2/1:8=5", "530060|53||0|0|4", "", "12/2/1:8=0"},
        // Percentages of the revenue, 1.00 of slack.
        {"12A", TRIMESTRE12A "12/2/1:4=41.01", "120510|12A|2° Trimestre - Linha 04|4|2|4", "F21",
         "12/2/1:4=41"},
        {"12B", TRIMESTRE12B "12/2/1:3=41.01", "121510|12B|2° Trimestre - Linha 03|3|2|4", "F21",
         "12/2/1:3=41"},
        {"12A", TRIMESTRE12A "12/2/1:4=21,7=20.01", "120520|12A|2° Trimestre - Linha 07|7|2|4",
         "F22", "12/2/1:7=20"},
        {"12B", TRIMESTRE12B "12/2/1:3=21,5=20.01", "121520|12B|2° Trimestre - Linha 05|5|2|4",
         "F22", "12/2/1:5=20"},
        {"12A", TRIMESTRE12A "12/2/1:5=41.01", "120530|12A|2° Trimestre - Linha 05|5|2|4", "F23",
         "12/2/1:5=41"},
        {"12B", TRIMESTRE12B "12/2/1:4=41.01", "121530|12B|2° Trimestre - Linha 04|4|2|4", "F23",
         "12/2/1:4=41"},
        {"12A", TRIMESTRE12A "12/2/1:5=40,6=41.01", "120540|12A|2° Trimestre - Linha 06|6|2|4",
         "F24", "12/2/1:6=41"},
        {"12A", TRIMESTRE12A "12/2/1:6=49.01", "120550|12A|2° Trimestre - Linha 06|6|2|4", "F25",
         "12/2/1:6=49"},
        {"12A", TRIMESTRE12A "12/2/1:7=31.01", "120560|12A|2° Trimestre - Linha 07|7|2|4", "F26",
         "12/2/1:7=31"},
        {"12B", TRIMESTRE12B "12/2/1:5=31.01", "121560|12B|2° Trimestre - Linha 05|5|2|4", "F26",
         "12/2/1:5=31"},
        {"12A", TRIMESTRE12A "12/2/1:8=11.01", "120570|12A|2° Trimestre - Linha 08|8|2|4", "F27",
         "12/2/1:8=11"},
        {"12B", TRIMESTRE12B "12/2/1:6=11.01", "121570|12B|2° Trimestre - Linha 06|6|2|4", "F27",
         "12/2/1:6=11"},
        // Deductions above what is left of the revenue.
        // Each line added or taken counts.
        {"12A", TRIMESTRE12A "12/2/1:3-8=0.01,9=600.97 T:12A/3/2/1=0.01",
         "120575|12A|2° Trimestre - Linha 09|9|2|4", "F28", "12/2/1:9=600.96"},
        {"12A", TRIMESTRE12A "12/2/1:3-9=0.01,10=1000.96 T:12A/3/2/1=0.01",
         "120580|12A|2° Trimestre - Linha 10|10|2|4;120030|12A|2° Trimestre|0|2|4", "F29",
         "12/2/1:10=1000.95"},
        {"12A", TRIMESTRE12A "explo=1 12/2/1:10=5 10/2/1:31=4.99",
         "120590|12A|2° Trimestre - Linha 10|10|2|4", "F30", "10/2/1:31=5"},
        {"12A", TRIMESTRE12A "explo=1 12/2/1:11=5 10/2/1:32=4.99",
         "120600|12A|2° Trimestre - Linha 11|11|2|4", "F31", "10/2/1:32=5"},
        {"12A", TRIMESTRE12A "09/2/1:50=5", "120050|12A|2° Trimestre - Linha 23|23|2|4", "",
         "12/2/1:23=1"},
        {"12A", TRIMESTRE12A "12/2/1:3-12=0.01,19=999.93 T:12A/3/2/1=0.01",
         "120030|12A|2° Trimestre|0|2|4", "", "12/2/1:19=999.92"},
        {"12B", TRIMESTRE12B "12/2/1:2-6=0.01,7=999.98 T:12B/2/2/1=0.01",
         "121030|12B|2° Trimestre|0|2|4", "", "12/2/1:7=999.97"},
        // Exploration profit: lines 1 and 3 at least their carried values.
        {"12A", TRIMESTRE12A "explo=1 08/2/1:32=5,33=0,34=0,35=0,36=0,37=0 T:12A/3/2/1=0.01",
         "120020|12A|2° Trimestre - Linha 03|3|2|4;001430|12A|2° Trimestre - Linha 03|3|2|4", "V19",
         "explo=0"},
        {"12B", TRIMESTRE12B "qual=2 09/2/1:38=5", "121050|12B|2° Trimestre - Linha 16|16|2|4", "",
         "12/2/1:16=1"},
        {"12B", TRIMESTRE12B "qual=3 09/2/1:39=5", "121055|12B|2° Trimestre - Linha 16|16|2|4", "",
         "12/2/1:16=1"},
        // Carried values.
        {"12A", TRIMESTRE12A "T:12A/1/2/1=600.01", "001430|12A|2° Trimestre - Linha 01|1|2|4",
         "V17", "T:12A/1/2/1=600"},
        {"12A", TRIMESTRE12A "T:12A/1/2/1=599.99", "001430|12A|2° Trimestre - Linha 01|1|2|4", "",
         "T:12A/1/2/1=600"},
        {"12A", TRIMESTRE12A "T:12A/2/2/1=400.01", "001430|12A|2° Trimestre - Linha 02|2|2|4",
         "V18", "T:12A/2/2/1=400"},
        {"12A", TRIMESTRE12A "T:12A/3/2/1=0.01", "001430|12A|2° Trimestre - Linha 03|3|2|4", "V19",
         "T:12A/3/2/1=0"},
        {"12B", TRIMESTRE12B "T:12B/1/2/1=1000.01", "001430|12B|2° Trimestre - Linha 01|1|2|4",
         "V17", "T:12B/1/2/1=1000"},
        {"12B", TRIMESTRE12B "T:12B/2/2/1=0.01", "001430|12B|2° Trimestre - Linha 02|2|2|4", "V19",
         "T:12B/2/2/1=0"},
    };
    // Any of lines 32 to 37 of sheet 08 brings in the exploration-profit rule.
    for (int linha = 32; linha <= 37; ++linha)
        casos.push_back(
            {"12A",
             Guarda(TRIMESTRE12A "explo=1 08/2/1:32-37=0," + QByteArray::number(linha) +
                    "=5 T:12A/1/2/1=600.01"),
             "120010|12A|2° Trimestre - Linha 01|1|2|4;001430|12A|2° Trimestre - Linha 01|1|2|4",
             "V17", "explo=0"});
    // The loop has added six cases by now, one for each line from 32 to 37, each first zeroing the
    // range and then setting its own line to 5. Their states are built in temporary QByteArrays
    // that end with the push_back statement, so they go through Guarda instead of being passed
    // directly like the literals.
    Confere(casos);
}

TEST_F(Casos, Ficha13) {
    std::vector<teste::CasoLimite> casos = {
        {"13", "13/2/1:29=5 T:13/29/2/1=5", "130010|13|2° Trimestre - Linha 29|29|2|4", "",
         "13/2/1:29=0 T:13/29/2/1=0"},
    };
    casos.push_back({"13", "13/2/1:29=5 T:13/29/2/1=4",
                     "001430|13|2° Trimestre - Linha 29|29|2|4;130010|13|2° Trimestre - Linha "
                     "29|29|2|4",
                     "", "T:13/29/2/1=5"});
    Transportadas(casos, "13", "", {{5}, {13}, {21}, {37}, {45}, {53}, {61}, {69}});
    Confere(casos);
}

} // namespace

#undef MES11
#undef TRIMESTRE12A
#undef TRIMESTRE12B
