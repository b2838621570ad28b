/*
 * Checks the rules of product sheets 23A to 23J and 27A to 27J in month 3, and the carried values
 * of their lines. Short texts give each rule the items that make it fire and the twins that
 * silence it. Regras expands them over the sheet letters into cases, Transportes does the same for
 * lists of line numbers, and both pass the cases to Confere, which writes a declaration for the
 * case, another for its twin, and compares the findings. Each case expects exactly one finding, so
 * the base rows must keep the other rules quiet.
 */
#include "verification/limites/casosLimites.h"

using namespace zovi;

namespace {

// A rule of a product sheet: its number, the line its message names, the items that make it
// fire over the base of the sheet and those of its twin. "X:" stands for the row of month 3;
// twins split by '|' make a case each, so that each line of a sum must count.
struct Regra {
    const char *numero;
    int linha;
    const char *itens;
    // Applied over the firing items, so whatever it does not name keeps its firing value.
    const char *gemeo;
};

class Produtos : public teste::CasosLimites {
protected:
    // The cases of each rule on the sheets of the letters; the base row's lines are carried as
    // they stand.
    void Regras(const char *familia, const QString &letras, const char *base,
                std::initializer_list<Regra> regras) {
        std::vector<teste::CasoLimite> casos;
        for (const QChar letra : letras) {
            const QByteArray ficha = familia + QByteArray(1, char(letra.unicode()));
            const QByteArray linha = ficha + "/3/1:";
            // The letter's distance from A is one digit of the finding code: family 23, letter C
            // and rule 010 give 232010. J gives 9, the last letter that fits.
            const QByteArray digito = QByteArray::number(int(letra.unicode() - 'A'));
            // Declaration items such as trib=4 hold no "X:" and pass unchanged. Elsewhere the mark
            // becomes the row, e.g. "23C/3/1:", whose values then replace those of the base.
            auto troca = [&](const char *itens) { return QByteArray(itens).replace("X:", linha); };
            for (const Regra &r : regras) {
                const QByteArray l = QByteArray::number(r.linha);
                const QByteArray sequencia =
                    r.linha ? "Março - Linha " + l.rightJustified(2, '0') : "Março";
                for (const QByteArray &gemeo : QByteArray(r.gemeo).split('|'))
                    casos.push_back(
                        {Guarda(ficha),
                         Guarda(linha + base + " TT:" + ficha + "/3/1 " + troca(r.itens)),
                         Guarda(familia + digito + r.numero + "|" + ficha + "|" + sequencia + "|" +
                                l + "|3|4"),
                         "", Guarda(troca(gemeo))});
            }
        }
        Confere(casos);
    }
    // The carried-value cases of the lines of the sheet.
    void Transportes(const char *ficha, const QByteArray &base, std::initializer_list<int> linhas) {
        std::vector<teste::CasoLimite> casos;
        const QByteArray f = ficha;
        // The line gets 4 and its carried value 5. An explicit T: value wins over the one TT:
        // takes from the row, so this line alone disagrees; the twin carries 4.
        for (const int l : linhas)
            Transportadas(casos, ficha, Guarda(f + "/3/1:" + base + " TT:" + f + "/3/1"), {{l}},
                          {"Março"}, "3", 3);
        Confere(casos);
    }
};

constexpr const char *BaseCDEJ = "1=100,2=1,3-12=0";
constexpr const char *BaseB = "1=100,2=0,3=1,4-14=0";
constexpr const char *BaseFI = "1=100,2=1,3-5=0,6=100,7=1,8-19=0";
constexpr const char *BaseA = "1=100,2=1,3-39=0";
constexpr const char *BaseG = "1=100,2=1,3-44=0";
constexpr const char *BaseH = "1=100,2=1,3-36=0";
// The same with a value beside each line that the carried-value cases fill, for rules 020 to 100.
const QByteArray ParesAG = ",9=1,16=1,23=1,30=1,31=1,32=1";
const QByteArray ParesH = ",5=1,8=1,11=1,14=1,17=1,20=1,23=1,26=1";

// The regime rule fires under forms 4, 8 and 9 in a quarter assessed otherwise than 1 or 2.
const std::initializer_list<Regra> RegrasCDEJ = {
    {"010", 1, "X:1=0", "X:1=0.01"},
    {"020", 2, "X:2=0", "X:2=0.01|X:3=0.01"},
    {"030", 5, "X:5=4.99,6=5", "X:5=5"},
    {"035", 6, "trib=4 X:5=5,6=5", "apir=1000"},
    {"040", 7, "X:7=0.04,8-12=0.01", "X:7=0.05"},
};
const std::initializer_list<Regra> RegrasB = {
    {"010", 0, "X:1=0", "X:1=0.01|X:2=0.01"},    {"020", 3, "X:3=0", "X:3=0.01|X:4=0.01"},
    {"020", 3, "X:1=0,2=5,3=0", "X:4=0.01"},     {"030", 6, "X:6=4.99,7=5", "X:6=5"},
    {"035", 7, "trib=8 X:6=5,7=5", "apir=2000"}, {"040", 8, "X:8=0.05,9-14=0.01", "X:8=0.06"},
};
const std::initializer_list<Regra> RegrasFI = {
    {"010", 1, "X:1=0", "X:1=0.01"},
    {"020", 2, "X:2=0", "X:2=0.01|X:3=0.01"},
    {"030", 6, "X:6=0", "X:6=0.01"},
    {"040", 7, "X:7=0", "X:7=0.01|X:8=0.01"},
    {"050", 12, "X:5=0.01,10=0.01,12=0.03", "X:12=0.02"},
};
// Sheet F sums lines 14 to 19 against line 13, sheet I lines 14 to 18.
const Regra Regra060F = {"060", 13, "X:13=0.05,14-19=0.01", "X:13=0.06"};
const Regra Regra060I = {"060", 13, "X:13=0.04,14-18=0.01", "X:13=0.05"};
const Regra Regime055 = {"055", 12, "trib=9 trim_real=0000 X:5=5,12=5", "apir=1000"};
const std::initializer_list<Regra> RegrasAG = {
    {"010", 0, "X:1=0",
     "X:1=0.01|X:8=0.01,9=0.01|X:15=0.01,16=0.01|X:22=0.01,23=0.01|X:29=0.01,30=0.01"},
    {"020", 2, "X:2=0", "X:2=0.01|X:3=0.01|X:4=0.01"},
    {"030", 9, "X:8=5", "X:9=0.01|X:10=0.01|X:11=0.01"},
    {"040", 16, "X:15=5", "X:16=0.01|X:17=0.01|X:18=0.01"},
    {"050", 23, "X:22=5", "X:23=0.01|X:24=0.01|X:25=0.01"},
};
// Rule 070 adds eight lines of 0.01, so 33 fires at 0.09 and is quiet at 0.08.
const std::initializer_list<Regra> RegrasA = {
    {"060", 30, "X:29=5", "X:30=0.01"},
    {"070", 33, "X:6=0.01,7=0.01,13=0.01,14=0.01,20=0.01,21=0.01,27=0.01,28=0.01,33=0.09",
     "X:33=0.08"},
    {"075", 33, "trib=4 X:6=5,33=5", "apir=2000"},
    {"080", 34, "X:34=0.04,35-39=0.01", "X:34=0.05"},
};
const std::initializer_list<Regra> RegrasG = {
    {"060", 30, "X:29=5", "X:30=0.01|X:31=0.01|X:32=0.01"},
    {"070", 37,
     "X:6=0.01,7=0.01,13=0.01,14=0.01,20=0.01,21=0.01,27=0.01,28=0.01,34=0.01,35=0.01,37=0.11",
     "X:37=0.10"},
    {"075", 37, "trib=4 X:34=5,37=5", "apir=1000"},
    {"080", 38, "X:38=0.05,39-44=0.01", "X:38=0.06"},
};
const std::initializer_list<Regra> RegrasH = {
    {"010", 0, "X:1=0",
     "X:1=0.01|X:4=0.01,5=0.01|X:7=0.01,8=0.01|X:10=0.01,11=0.01|X:13=0.01,14=0.01|"
     "X:16=0.01,17=0.01|X:19=0.01,20=0.01|X:22=0.01,23=0.01|X:25=0.01,26=0.01"},
    {"020", 2, "X:2=0", "X:2=0.01"},
    {"030", 5, "X:4=5", "X:5=0.01"},
    {"040", 8, "X:7=5", "X:8=0.01"},
    {"050", 11, "X:10=5", "X:11=0.01"},
    {"060", 14, "X:13=5", "X:14=0.01"},
    {"070", 17, "X:16=5", "X:17=0.01"},
    {"080", 20, "X:19=5", "X:20=0.01"},
    {"090", 23, "X:22=5", "X:23=0.01"},
    {"100", 26, "X:25=5", "X:26=0.01"},
    {"110", 29, "X:3=0.01,6=0.01,9=0.01,12=0.01,15=0.01,18=0.01,21=0.01,24=0.01,27=0.01,29=0.10",
     "X:29=0.09"},
    {"115", 29, "trib=4 X:3=5,29=5", "apir=1000"},
};
// Sheet 23H sums lines 31 to 36 against line 30, sheet 27H lines 31 to 35.
const Regra Regra120H23 = {"120", 30, "X:30=0.05,31-36=0.01", "X:30=0.06"};
const Regra Regra120H27 = {"120", 30, "X:30=0.04,31-35=0.01", "X:30=0.05"};

TEST_F(Produtos, RegrasDasFichas23e27) {
    for (const char *familia : {"23", "27"}) {
        SCOPED_TRACE(familia);
        Regras(familia, "CDEJ", BaseCDEJ, RegrasCDEJ);
        Regras(familia, "B", BaseB, RegrasB);
        Regras(familia, "FI", BaseFI, RegrasFI);
        Regras(familia, "AG", BaseA, RegrasAG);
        Regras(familia, "A", BaseA, RegrasA);
        Regras(familia, "G", BaseG, RegrasG);
        Regras(familia, "H", BaseH, RegrasH);
        Regras(familia, "F", BaseFI, {Regra060F});
        Regras(familia, "I", BaseFI, {Regra060I});
        // The QByteArray makes this a comparison of text; two plain char pointers would be
        // compared by address.
        Regras(familia, "H", BaseH, {familia == QByteArray("23") ? Regra120H23 : Regra120H27});
    }
    // The regime rule of 055; on 27F it reads the quarters of the real profit.
    Regras("23", "FI", BaseFI, {Regime055});
    Regras("27", "I", BaseFI, {Regime055});
    Regras("27", "F", BaseFI, {{"055", 12, "trib=9 X:5=5,12=5 trim_real=0000", "trim_real=1000"}});
}

TEST_F(Produtos, TransportesDasFichas23) {
    Transportes("23A", BaseA, {5, 6, 7, 12, 13, 14, 19, 20, 21, 26, 27, 28, 31});
    Transportes("23B", BaseB, {5, 6});
    for (const char *ficha : {"23C", "23D", "23E", "23J"})
        Transportes(ficha, BaseCDEJ, {4, 5});
    for (const char *ficha : {"23F", "23I"})
        Transportes(ficha, BaseFI, {4, 5, 9, 10});
    Transportes("23G", BaseG, {5, 6, 7, 12, 13, 14, 19, 20, 21, 26, 27, 28, 33, 34, 35});
    Transportes("23H", BaseH, {3, 6, 9, 12, 15, 18, 21, 24, 27});
}

TEST_F(Produtos, TransportesDasFichas27) {
    Transportes("27A", BaseA + ParesAG,
                {1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12, 13, 14, 15, 16,
                 17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30, 31});
    Transportes("27B", BaseB, {1, 2, 3, 4, 5, 6});
    for (const char *ficha : {"27C", "27D", "27E"})
        Transportes(ficha, BaseCDEJ, {1, 2, 3, 4, 5});
    Transportes("27J", BaseCDEJ, {1, 4, 5});
    for (const char *ficha : {"27F", "27I"})
        Transportes(ficha, BaseFI, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10});
    Transportes("27G", BaseG + ParesAG,
                {1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12, 13, 14, 15, 16, 17, 18,
                 19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30, 31, 32, 33, 34, 35});
    Transportes("27H", BaseH + ParesH, {1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12, 13, 14,
                                        15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27});
}

} // namespace
