/*
 * Checks limits of sheets 10, 16, 56A and 56B by giving Confere states with the findings they must
 * raise and a change that removes the tested one. Most entries are written out by hand; for sheet
 * 10 Transportadas also works on the list before it is checked. Sheets 10 and 56 depend on amounts
 * held in sheet 12, so those states fill both.
 */
#include "verification/limites/casosLimites.h"

using namespace zovi;

namespace {

using Casos = teste::CasosLimites;

TEST_F(Casos, Ficha10IsencaoEReducao) {
    std::vector<teste::CasoLimite> casos = {
        {"10", "12/2/1:10=5 10/2/1:1=0", "100010|10|2° Trimestre - Linha 31|31|2|4", "",
         "10/2/1:31=1"},
        {"10", "12/2/1:11=5 10/2/1:1=0", "100020|10|2° Trimestre - Linha 32|32|2|4", "",
         "10/2/1:32=1"},
    };
    Transportadas(casos, "10", "",
                  {{2},  {3},  {5},  {7},  {8},  {10}, {12}, {13}, {15}, {17}, {18}, {20},
                   {22}, {23}, {25}, {27}, {28}, {30}, {1},  {6},  {11}, {16}, {21}, {26}});
    Confere(casos);
}

// Month 3; the period starts in January unless a case says otherwise.
TEST_F(Casos, Ficha16EstimativaDaCSLL) {
    Confere({
        {"16", "16/3/1:In_Forma_Calc=0,1=-0.01", "160040|16|Março - Linha 01|1|3|4", "",
         "16/3/1:1=0"},
        {"16", "16/3/1:In_Forma_Calc=1,12=5,13=5.01", "160110|16|Março - Linha 13|13|3|4", "",
         "16/3/1:13=5"},
        {"16", "16/3/1:In_Forma_Calc=1,13=0.01", "160120|16|Março - Linha 13|13|3|4", "",
         "16/3/1:13=0"},
        {"16", "16/3/1:In_Forma_Calc=1,14=5,15=5.01", "160130|16|Março - Linha 15|15|3|4", "",
         "16/3/1:15=5"},
        {"16", "16/3/1:In_Forma_Calc=1,15=0.01", "160140|16|Março - Linha 15|15|3|4", "",
         "16/3/1:15=0"},
        // 30% of line 2, without slack.
        {"16", "qual=2 16/3/1:In_Forma_Calc=1,2=1000,3=300.01 T:16/2/3/1=1000",
         "160070|16|Março - Linha 03|3|3|4", "", "16/3/1:3=300"},
        {"16", "trib=7 imune=06 16/3/1:In_Forma_Calc=1,2=1000,3=300.01 T:16/2/3/1=1000",
         "160070|16|Março - Linha 03|3|3|4", "", "16/3/1:3=300"},
        {"16", "trib=6 16/3/1:In_Forma_Calc=1,3=0.01", "160080|16|Março - Linha 03|3|3|4", "",
         "16/3/1:3=0"},
        {"16", "trib=7 imune=01 16/3/1:In_Forma_Calc=1,3=0.01", "160080|16|Março - Linha 03|3|3|4",
         "", "trib=1"},
        // Deductions of the month over its base less lines 3 to 5, summed over the columns; each
        // line counts.
        {"16",
         "16/3/1:In_Forma_Calc=1,2=100,3-10=0.01,11=99.93 "
         "T:16/2/3/1=100 T:16/5/3/1=0.01",
         "160100|16|Março|0|3|4", "", "16/3/2:2=0.01,3=0,4=0,5=0,6=0,7=0,8=0,9=0,10=0,11=0"},
        {"16", "16/3/1:In_Forma_Calc=0 11/3/1:In_Forma_Calc=1", "160010|16|Março|0|3|4", "",
         "11/3/1:In_Forma_Calc=0"},
        {"16", "qual=2 16/3/1:In_Forma_Calc=0,2=1000,3=300 T:16/2/3/1=1000",
         "160045|16|Março - Linha 03|3|3|4", "", "16/3/1:In_Forma_Calc=1"},
        // Carried values of lines 2 and 5.
        {"16", "16/3/1:In_Forma_Calc=1,2=4 T:16/2/3/1=5", "001430|16|Março - Linha 02|2|3|4", "V32",
         "T:16/2/3/1=4"},
        {"16", "16/3/1:In_Forma_Calc=1,2=5 T:16/2/3/1=4", "001430|16|Março - Linha 02|2|3|4", "",
         "T:16/2/3/1=5"},
        {"16", "meses_periodo=111111111111 16/3/1:In_Forma_Calc=1,5=5 T:16/5/3/1=4",
         "001430|16|Março - Linha 05|5|3|4", "V33", "meses_periodo=001111111111"},
        {"16", "meses_periodo=111111111111 16/3/1:In_Forma_Calc=1,5=4 T:16/5/3/1=5",
         "001430|16|Março - Linha 05|5|3|4", "", "16/3/1:In_Forma_Calc=0"},
    });
}

// The sums of sheet 12 are read from a row that no quarter examines.
TEST_F(Casos, Ficha56InformacoesGerais) {
    Confere({
        {"12A 56A", "12/0/1:7=5 56R/4/1:1=1", "560010|56A||0|0|4", "", "56R/4/1:2=1"},
        {"12B 56A", "12/0/1:5=5 56R/4/1:1=1", "560011|56A||0|0|4", "", "56R/4/1:2=1"},
        {"12A 56A", "12/0/1:8=5 56R/4/1:1=1", "560020|56A||0|0|4", "", "56R/4/1:3=1"},
        {"12B 56A", "12/0/1:6=5 56R/4/1:1=1", "560021|56A||0|0|4", "", "56R/4/1:3=1"},
        {"56B", "56P/4/1:1=0 56P/4/2:1=5", "561010|56B|Ano Imediatamente Anterior|0|0|4", "",
         "56P/4/1:1=5"},
        {"56B", "56P/4/1:1=5 56P/4/2:1=0", "561010|56B|Ano da Declaração|0|0|4", "", "56P/4/2:1=5"},
        {"56B", "trib=2 56P/4/1:1=5,In_Escrituracao=0 56P/4/2:1=5", "561040|56B||0|0|4", "",
         "56P/4/1:In_Escrituracao=1"},
        {"56B", "trib=5 56P/4/1:1=5 56P/4/2:1=5", "561040|56B||0|0|4", "",
         "56P/4/1:In_Escrituracao=1"},
        {"56A", "56R/4/1:1=0", "560005|56A||0|0|4", "", "56R/4/1:15=0.01"},
    });
}

} // namespace
