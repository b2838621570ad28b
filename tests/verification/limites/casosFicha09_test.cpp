#include "verification/limites/casosLimites.h"

using namespace zovi;

namespace {

using Casos = teste::CasosLimites;

// Carried-value cases: for each line, the flag the sheet value below (or above) its carried
// value sets.
struct Transportada {
    // coluna counts from 1 and also picks the label in sequencia, which therefore needs at least
    // that many entries.
    int linha, coluna;
    // Empty when the difference is reported but sets no mark.
    const char *marca;
    bool acima; // the value is above its carried value
};
// Appends one case per line, all in quarter 2, with 4 and 5 as the value and its carried value.
// base is stored before them, for values the line needs in order to break no other rule. The built
// strings go into textos, which belongs to the caller and has to live until the cases have been
// checked.
void AcrescentaTransportadas(std::vector<teste::CasoLimite> &casos, QList<QByteArray> &textos,
                             const char *ficha, const char *base,
                             const QList<QByteArray> &sequencia,
                             std::initializer_list<Transportada> linhas) {
    for (const Transportada &t : linhas) {
        const QByteArray l = QByteArray::number(t.linha);
        const QByteArray c = QByteArray::number(t.coluna);
        // The label shows the line with two digits and the line field shows it without the zero:
        // "Linha 04" next to 4.
        const QByteArray ll = QByteArray::number(t.linha).rightJustified(2, '0');
        textos << base + QByteArray(" 09/2/") + c + ":" + l + (t.acima ? "=5" : "=4") +
                      " T:" + ficha + "/" + l + "/2/" + c + "=" + (t.acima ? "4" : "5")
               << "001430|" + QByteArray(ficha) + "|" + sequencia[t.coluna - 1] + " - Linha " + ll +
                      "|" + l + "|2|4"
               << "T:" + QByteArray(ficha) + "/" + l + "/2/" + c + (t.acima ? "=5" : "=4");
        // Counted from the end because earlier calls have already filled the list: these are the
        // three texts just added.
        casos.push_back({ficha, textos[textos.size() - 3], textos[textos.size() - 2], t.marca,
                         textos[textos.size() - 1]});
    }
}

// The declaration without rural activity, where values are in column 1 unless a sum needs column
// 2. The three sheets follow much the same rules at different line numbers, and their codes differ
// in the third digit: 090 for 09A, 091 for 09B and 092 for 09C.
TEST_F(Casos, Ficha09Geral) {
    std::vector<teste::CasoLimite> casos = {
        // Profits made available abroad above those of the sheet.
        {"09A", "43:Va_Lucros_Disponibilizados=150 09/2/1:5=149.99", "090510|09A||0|0|4", "F8",
         "09/2/1:5=150"},
        {"09B", "43:Va_Lucros_Disponibilizados=150 09/2/1:4=149.99", "091510|09B||0|0|4", "F8",
         "09/2/2:4=0.01"},
        {"09C", "43:Va_Lucros_Disponibilizados=150 09/2/1:4=149.99", "092510|09C||0|0|4", "F8",
         "09/2/2:4=0.01"},
        // Compensations of quarters 2 to 4 below the losses of quarters 1 to 3.
        {"09A", "09/1/1:30=100 09/2/1:6=99.99 09/4/1:1=0",
         "090520|09A|4° Trimestre - Linha 06|6|4|4", "F9", "09/3/1:6=0.01"},
        {"09B", "qual=2 09/1/1:26=100 09/2/1:5=99.99 09/4/1:1=0",
         "091520|09B|4° Trimestre - Linha 05|5|4|4", "F9", "09/3/1:5=0.01"},
        {"09C", "09/1/1:27=100 09/2/1:5=99.99 09/4/1:1=0",
         "092520|09C|4° Trimestre - Linha 05|5|4|4", "F9", "09/3/1:5=0.01"},
        // G1 to G8.
        {"09A", "06/2/1:40=100 09/2/1:11=99.99", "090530|09A|2° Trimestre - Linha 11|11|2|4", "F10",
         "09/2/1:11=100"},
        {"09B", "06/2/1:48=100 09/2/1:10=99.99", "091530|09B|2° Trimestre - Linha 10|10|2|4", "F10",
         "09/2/1:10=100"},
        {"09C", "06/2/1:17=100 09/2/1:10=99.99", "092530|09C|2° Trimestre - Linha 10|10|2|4", "F10",
         "09/2/1:10=100"},
        {"09A", "06/2/1:49=100 09/2/1:15=99.99", "090550|09A|2° Trimestre - Linha 15|15|2|4", "F11",
         "09/2/1:15=100"},
        {"09B", "06/2/1:57=100 09/2/1:13=99.99", "091550|09B|2° Trimestre - Linha 13|13|2|4", "F11",
         "09/2/1:13=100"},
        {"09C", "06/2/1:29=100 09/2/1:14=99.99", "092550|09C|2° Trimestre - Linha 14|14|2|4", "F11",
         "09/2/1:14=100"},
        {"09A", "06/2/1:33=100,21=40 09/2/1:18=59.99", "090560|09A|2° Trimestre - Linha 18|18|2|4",
         "F13", "09/2/1:18=60"},
        {"09A", "06/2/1:34=100 09/2/1:19=99.99", "090570|09A|2° Trimestre - Linha 19|19|2|4", "F14",
         "09/2/1:19=100"},
        {"09A", "09/2/1:27=0.01", "090580|09A|2° Trimestre - Linha 27|27|2|4", "F15", "nat=2143"},
        {"09A", "09/2/1:27=0.01", "090580|09A|2° Trimestre - Linha 27|27|2|4", "F15",
         "ativ=6524201"},
        {"09B", "09/2/1:23=0.01", "091580|09B|2° Trimestre - Linha 23|23|2|4", "F15",
         "09/2/1:23=0"},
        {"09A", "06/2/1:26=50,27=50 09/2/1:28=50,29=51.01",
         "090590|09A|2° Trimestre - Linha 28|28|2|4", "F16", "09/2/1:29=51"},
        {"09B", "06/2/1:38=50,39=50 09/2/1:24=50,25=51.01",
         "091590|09B|2° Trimestre - Linha 24|24|2|4", "F16", "09/2/1:25=51"},
        {"09C", "06/2/1:9=100 09/2/1:25=50,26=51.01", "092590|09C|2° Trimestre - Linha 25|25|2|4",
         "F16", "09/2/1:26=51"},
        {"09A", "06/2/1:21=100,33=40 09/2/1:35=60.01", "090600|09A|2° Trimestre - Linha 35|35|2|4",
         "F18", "09/2/1:35=60"},
        {"09A", "09/2/1:40=100000,43=100000,44=20000,46=10001.01,47=0",
         "090610|09A|2° Trimestre - Linha 44|44|2|4", "F19", "09/2/1:46=10001"},
        {"09B", "09/2/1:35=1000,36=301.01", "091610|09B|2° Trimestre - Linha 36|36|2|4", "F19",
         "09/2/1:36=301"},
        {"09C", "09/2/1:36=1000,37=301.01", "092610|09C|2° Trimestre - Linha 37|37|2|4", "F19",
         "09/2/1:37=301"},
        // G9: the loss of the last quarter, or of the year.
        {"09A", "apur=1 09/4/1:30=5", "090060|09A|Linha 30|30|4|4", "", "09/4/1:30=0"},
        {"09A", "09/4/1:30=5", "090070|09A|4° Trimestre - Linha 30|30|4|4", "", "09/4/1:30=0"},
        {"09B", "apur=1 09/4/1:26=5", "091060|09B|Linha 26|26|4|4", "", "09/4/1:26=0"},
        {"09B", "09/4/1:26=5", "091070|09B|4° Trimestre - Linha 26|26|4|4", "", "09/4/1:26=0"},
        {"09C", "apur=1 09/4/1:27=5", "092060|09C|Linha 27|27|4|4", "", "09/4/1:27=0"},
        {"09C", "09/4/1:27=5", "092070|09C|4° Trimestre - Linha 27|27|4|4", "", "09/4/1:27=0"},
        // G10 to G12.
        {"09A", "09/2/1:43=10,44=0,46=0,47=10.01", "090120|09A|2° Trimestre - Linha 43|43|2|4", "",
         "09/2/1:47=10"},
        {"09A", "09/2/1:43=-1,44=0,46=0,47=0.01", "090130|09A|2° Trimestre - Linha 43|43|2|4", "",
         "09/2/1:47=0"},
        {"09A", "ini=0103 09/2/1:43=100,44=5,46=0,47=0",
         "090140|09A|2° Trimestre - Linha 44|44|2|4", "", "ini=0101"},
        {"09B", "ini=0103 09/2/1:35=1000,36=5", "091140|09B|2° Trimestre - Linha 36|36|2|4", "",
         "ini=0101"},
        {"09C", "ini=0103 09/2/1:36=1000,37=5", "092140|09C|2° Trimestre - Linha 37|37|2|4", "",
         "ini=0101"},
        {"09B", "09/2/1:36=5", "091120|09B|2° Trimestre - Linha 36|36|2|4", "", "09/2/1:35=100"},
        {"09B", "09/2/1:35=-1,36=5", "091130|09B|2° Trimestre - Linha 36|36|2|4", "",
         "09/2/1:36=0"},
        {"09C", "09/2/1:37=5", "092120|09C|2° Trimestre - Linha 37|37|2|4", "", "09/2/1:36=100"},
        {"09C", "09/2/1:36=-1,37=5", "092130|09C|2° Trimestre - Linha 37|37|2|4", "",
         "09/2/1:37=0"},
        // G13: lines that other sheets fill.
        {"09A", "09/2/1:8=5 06/2/1:32=4", "090020|09A|2° Trimestre - Linha 08|8|2|4", "",
         "06/2/1:32=5"},
        {"09A", "09/2/1:31=5 06/2/1:20=4", "090040|09A|2° Trimestre - Linha 31|31|2|4", "",
         "06/2/1:20=5"},
        {"09B", "09/2/1:7=5 06/2/1:46=4", "091020|09B|2° Trimestre - Linha 07|7|2|4", "",
         "06/2/1:46=5"},
        {"09B", "09/2/1:27=5 06/2/1:40=4", "091040|09B|2° Trimestre - Linha 27|27|2|4", "",
         "06/2/1:40=5"},
        {"09B", "09/2/1:17=5 04/2/1:18=4", "091025|09B|2° Trimestre - Linha 17|17|2|4", "",
         "04/2/1:18=5"},
        {"09B", "09/2/1:30=5 06/2/1:32=4", "091075|09B|2° Trimestre - Linha 30|30|2|4", "",
         "06/2/1:32=5"},
        {"09C", "09/2/1:7=5 06/2/1:15=4", "092020|09C|2° Trimestre - Linha 07|7|2|4", "",
         "06/2/1:15=5"},
        {"09C", "09/2/1:28=5 06/2/1:5=4", "092040|09C|2° Trimestre - Linha 28|28|2|4", "",
         "06/2/1:5=5"},
        {"09C", "09/2/1:21=5 06/2/1:14=4", "092025|09C|2° Trimestre - Linha 21|21|2|4", "",
         "06/2/1:14=5"},
        {"09C", "09/2/1:32=5 06/2/1:4=4", "092075|09C|2° Trimestre - Linha 32|32|2|4", "",
         "06/2/1:4=5"},
        // G14, G15: exploration profit.
        {"09A", "explo=1 09/2/1:9=5 08/2/1:17=4", "090030|09A|2° Trimestre - Linha 09|9|2|4", "",
         "08/2/1:17=5"},
        {"09A", "explo=1 09/2/1:32=5 08/2/1:28=4", "090050|09A|2° Trimestre - Linha 32|32|2|4", "",
         "08/2/1:28=5"},
        {"09A", "explo=1 09/2/1:8=5 06/2/1:32=5 08/2/1:16=4",
         "090015|09A|2° Trimestre - Linha 08|8|2|4", "", "08/2/1:16=5"},
        {"09A", "explo=1 09/2/1:31=5 06/2/1:20=5 08/2/1:27=4",
         "090035|09A|2° Trimestre - Linha 31|31|2|4", "", "08/2/1:27=5"},
    };
    // G16, G17: carried values.
    QList<QByteArray> textos;
    // The calls below add three texts for each of 19 lines, 57 in all, so the list does not
    // reallocate while cases are taken from it. Raise the number when adding more than two lines.
    textos.reserve(64);
    AcrescentaTransportadas(casos, textos, "09A", "", {"2° Trimestre"},
                            {{10, 1, "V9", false},
                             {10, 1, "", true},
                             {1, 1, "V1", false},
                             {2, 1, "V3", false},
                             {3, 1, "V5", false},
                             {4, 1, "V7", false},
                             {16, 1, "", false},
                             {25, 1, "V11", true},
                             {25, 1, "", false}});
    AcrescentaTransportadas(casos, textos, "09B", "", {"2° Trimestre"},
                            {{1, 1, "V1", false},
                             {2, 1, "V5", false},
                             {3, 1, "V7", false},
                             {9, 1, "V9", false},
                             {14, 1, "", false}});
    // Lines and marks as for sheet 09B, except that the line without a mark is 15 instead of 14.
    AcrescentaTransportadas(casos, textos, "09C", "", {"2° Trimestre"},
                            {{1, 1, "V1", false},
                             {2, 1, "V5", false},
                             {3, 1, "V7", false},
                             {9, 1, "V9", false},
                             {15, 1, "", false}});
    // Line 4 is not compared for that legal nature.
    casos.push_back({"09A", "09/2/1:4=4 T:09A/4/2/1=5", "001430|09A|2° Trimestre - Linha 04|4|2|4",
                     "V7", "nat=2143"});
    // textos is still alive here, as the cases built from it require.
    Confere(casos);
}

// With rural=1, sheet 09A has two activities: column 1 is "Atividade Geral" and column 2
// "Atividade Rural". The codes begin with 093, and several rules have one code for each activity.
TEST_F(Casos, Ficha09Rural) {
    std::vector<teste::CasoLimite> casos = {
        {"06A 09A",
         "rural=1 43:Va_Lucros_Disponibilizados=150 06/2/1:51=1 "
         "09/2/1:5=149.99",
         "093510|09A|2° Trimestre - Atividade Geral|0|0|4", "F8", "09/2/1:5=150"},
        {"09A", "rural=1 09/1/1:30=100 09/2/1:6=99.99 09/4/1:1=0",
         "093520|09A|4° Trimestre - Atividade Geral - Linha 06|6|4|4", "F9", "09/3/1:6=0.01"},
        {"09A", "rural=1 06/2/1:40=60 06/2/2:40=40 09/2/1:11=99.99",
         "093530|09A|2° Trimestre - Atividade Geral - Linha 11|11|2|4", "F10", "09/2/1:11=100"},
        {"09A", "rural=1 06/2/1:49=100 09/2/1:15=99.99",
         "093550|09A|2° Trimestre - Atividade Geral - Linha 15|15|2|4", "F11", "09/2/1:15=100"},
        {"09A", "rural=1 06/2/2:49=100 09/2/2:15=99.99",
         "093555|09A|2° Trimestre - Atividade Rural - Linha 15|15|2|4", "F12", "09/2/2:15=100"},
        {"09A", "rural=1 06/2/1:33=60 06/2/2:33=40,21=10 09/2/1:18=89.99",
         "093560|09A|2° Trimestre - Atividade Geral - Linha 18|18|2|4", "F13", "09/2/1:18=90"},
        {"09A", "rural=1 06/2/1:34=60 06/2/2:34=40 09/2/1:19=99.99",
         "093570|09A|2° Trimestre - Atividade Geral - Linha 19|19|2|4", "F14", "09/2/1:19=100"},
        {"09A", "rural=1 09/2/2:27=0.01", "093580|09A|2° Trimestre - Linha 27|27|2|4", "F15",
         "nat=2143"},
        {"09A", "rural=1 06/2/1:26=50,27=50 09/2/1:28=50,29=51.01",
         "093590|09A|2° Trimestre - Atividade Geral - Linha 28|28|2|4", "F16", "09/2/1:29=51"},
        {"09A", "rural=1 06/2/2:26=50,27=50 09/2/2:28=50,29=51.01",
         "093595|09A|2° Trimestre - Atividade Rural - Linha 28|28|2|4", "F17", "09/2/2:29=51"},
        {"09A", "rural=1 06/2/1:21=60,33=30 06/2/2:21=40,33=10 09/2/1:35=60.01",
         "093600|09A|2° Trimestre - Atividade Geral - Linha 35|35|2|4", "F18", "09/2/1:35=60"},
        {"09A", "rural=1 09/2/1:40=100000,43=100000,44=20000,45=0,46=10001.01,47=0",
         "093610|09A|2° Trimestre - Atividade Geral - Linha 44|44|2|4", "F19", "09/2/1:46=10001"},
        {"09A", "rural=1 09/2/2:40=1000,43=1000,44=301.01,45=0,46=0,47=0",
         "093615|09A|2° Trimestre - Atividade Rural - Linha 44|44|2|4", "F20", "09/2/2:44=301"},
        {"09A", "rural=1 explo=1 09/2/1:25=5 08/2/1:38=4",
         "093010|09A|2° Trimestre - Linha 25|25|2|4", "", "08/2/1:38=5"},
        {"09A", "rural=1 apur=1 09/4/1:30=5", "093060|09A|Atividade Geral - Linha 30|30|4|4", "",
         "09/4/1:30=0"},
        {"09A", "rural=1 09/4/1:30=5",
         "093070|09A|4° Trimestre - Atividade Geral - Linha 30|30|4|4", "", "09/4/1:30=0"},
        // R11 to R13: the adjusted profit and the compensations.
        {"09A", "rural=1 09/2/1:40=4.99,42=5 T:09A/42/2/1=5",
         "093080|09A|2° Trimestre - Atividade Geral - Linha 42|42|2|4", "", "09/2/1:40=5"},
        {"09A", "rural=1 09/2/2:40=4.99,41=5 T:09A/41/2/2=5",
         "093220|09A|2° Trimestre - Atividade Rural - Linha 41|41|2|4", "", "09/2/2:40=5"},
        {"09A", "rural=1 09/2/2:40=-1,41=5 T:09A/41/2/2=5",
         "093230|09A|2° Trimestre - Atividade Rural - Linha 41|41|2|4", "",
         "09/2/2:41=0 T:09A/41/2/2=0"},
        {"09A", "rural=1 09/2/1:40=-1,42=5 T:09A/42/2/1=5",
         "093090|09A|2° Trimestre - Atividade Geral - Linha 42|42|2|4", "",
         "09/2/1:42=0 T:09A/42/2/1=0"},
        {"09A", "rural=1 09/2/1:40=-5 09/2/2:40=6,41=5.01 T:09A/41/2/2=5.01",
         "093240|09A|2° Trimestre - Atividade Rural - Linha 41|41|2|4", "",
         "09/2/2:41=5 T:09A/41/2/2=5"},
        {"09A", "rural=1 09/2/1:40=5 09/2/2:40=5,41=5 T:09A/41/2/2=5",
         "093250|09A|2° Trimestre - Atividade Rural - Linha 41|41|2|4", "", "09/2/1:40=0"},
        {"09A", "rural=1 09/2/1:40=6,42=5.01 09/2/2:40=-5 T:09A/42/2/1=5.01",
         "093100|09A|2° Trimestre - Atividade Geral - Linha 42|42|2|4", "",
         "09/2/1:42=5 T:09A/42/2/1=5"},
        {"09A", "rural=1 09/2/1:40=5,42=5 09/2/2:40=5 T:09A/42/2/1=5",
         "093110|09A|2° Trimestre - Atividade Geral - Linha 42|42|2|4", "", "09/2/2:40=0"},
        // R14, R15: the compensations of the quarter and the period start.
        {"09A", "rural=1 09/2/1:43=10,44=0,45=10.01,46=0,47=0",
         "093120|09A|2° Trimestre - Atividade Geral - Linha 43|43|2|4", "", "09/2/1:45=10"},
        {"09A", "rural=1 09/2/1:43=-1,44=0,45=0.01,46=0,47=0",
         "093130|09A|2° Trimestre - Atividade Geral - Linha 43|43|2|4", "", "09/2/1:45=0"},
        {"09A", "rural=1 09/2/2:43=10,44=0,45=10.01,46=0,47=0",
         "093260|09A|2° Trimestre - Atividade Rural - Linha 43|43|2|4", "", "09/2/2:45=10"},
        {"09A", "rural=1 09/2/2:43=-1,44=0,45=0.01,46=0,47=0",
         "093270|09A|2° Trimestre - Atividade Rural - Linha 43|43|2|4", "", "09/2/2:45=0"},
        {"09A", "rural=1 ini=0103 09/2/1:40=100,43=100,44=5,45=0,46=0,47=0",
         "093140|09A|2° Trimestre - Atividade Geral - Linha 44|44|2|4", "", "ini=0101"},
        {"09A", "rural=1 ini=0103 09/2/2:43=100,44=0,45=5,46=0,47=0",
         "093280|09A|2° Trimestre - Atividade Rural - Linha 44|44|2|4", "", "ini=0101"},
        // R16, R18 to R20: lines that other sheets fill.
        {"09A", "rural=1 explo=1 09/2/1:9=5 08/2/1:17=4",
         "093030|09A|2° Trimestre - Linha 09|9|2|4", "", "08/2/1:17=5"},
        {"09A", "rural=1 explo=1 09/2/1:32=5 08/2/1:28=4",
         "093050|09A|2° Trimestre - Linha 32|32|2|4", "", "08/2/1:28=5"},
        {"09A", "rural=1 09/2/1:8=5 06/2/1:32=4",
         "093020|09A|2° Trimestre - Atividade Geral - Linha 08|8|2|4", "", "06/2/1:32=5"},
        {"09A", "rural=1 09/2/2:8=5 06/2/2:32=4",
         "093165|09A|2° Trimestre - Atividade Rural - Linha 08|8|2|4", "", "06/2/2:32=5"},
        {"09A", "rural=1 09/2/1:31=5 06/2/1:20=4",
         "093040|09A|2° Trimestre - Atividade Geral - Linha 31|31|2|4", "", "06/2/1:20=5"},
        {"09A", "rural=1 09/2/2:31=5 06/2/2:20=4",
         "093205|09A|2° Trimestre - Atividade Rural - Linha 31|31|2|4", "", "06/2/2:20=5"},
        {"09A", "rural=1 explo=1 09/2/1:8=5 06/2/1:32=5 08/2/1:16=4",
         "093015|09A|2° Trimestre - Linha 08|8|2|4", "", "08/2/1:16=5"},
        {"09A", "rural=1 09/2/1:1=0 08/2/1:16=5", "093015|09A|2° Trimestre - Linha 08|8|2|4", "",
         "09/2/1:8=5 06/2/1:32=5"},
        {"09A", "rural=1 explo=1 09/2/1:31=5 06/2/1:20=5 08/2/1:27=4",
         "093035|09A|2° Trimestre - Linha 31|31|2|4", "", "08/2/1:27=5"},
        {"09A", "rural=1 09/2/1:1=0 08/2/1:27=5", "093035|09A|2° Trimestre - Linha 31|31|2|4", "",
         "09/2/1:31=5 06/2/1:20=5"},
    };
    // R17: lines without a rural part.
    QList<QByteArray> textos;
    // Seven lines without a rural part and 14 carried values, at three texts each, take 63 of the
    // 64 places: one more line needs a larger number.
    textos.reserve(64);
    const std::pair<int, const char *> semRural[] = {
        {5, "150"}, {6, "160"}, {11, "170"}, {18, "180"}, {19, "190"}, {30, "200"}, {35, "210"}};
    for (const auto &[linha, codigo] : semRural) {
        const QByteArray l = QByteArray::number(linha);
        textos << "rural=1 09/2/2:" + l + "=0.01"
               << "093" + QByteArray(codigo) + "|09A|2° Trimestre - Atividade Rural - Linha " +
                      l.rightJustified(2, '0') + "|" + l + "|2|4"
               << "09/2/2:" + l + "=0";
        // Again the three texts added last; the mark is empty for all of these lines.
        casos.push_back({"09A", textos[textos.size() - 3], textos[textos.size() - 2], "",
                         textos[textos.size() - 1]});
    }
    // R21, R22: carried values of both activities.
    const QList<QByteArray> rotulos = {"2° Trimestre - Atividade Geral",
                                       "2° Trimestre - Atividade Rural"};
    // The adjusted profit of each activity covers its compensation.
    AcrescentaTransportadas(casos, textos, "09A", "rural=1 09/2/1:40=5", rotulos,
                            {{42, 1, "V13", true}});
    AcrescentaTransportadas(casos, textos, "09A", "rural=1 09/2/2:40=5", rotulos,
                            {{41, 2, "V12", true}});
    AcrescentaTransportadas(casos, textos, "09A", "rural=1", rotulos,
                            {{10, 1, "V9", false},
                             {10, 2, "V10", false},
                             {1, 1, "V1", false},
                             {2, 1, "V3", false},
                             {3, 1, "V5", false},
                             {4, 1, "V7", false},
                             {16, 1, "", false},
                             {1, 2, "V2", false},
                             {2, 2, "V4", false},
                             {3, 2, "V6", false},
                             {4, 2, "V8", false},
                             {16, 2, "", false}});
    Confere(casos);
}

} // namespace
