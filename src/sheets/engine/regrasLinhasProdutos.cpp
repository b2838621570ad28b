// Line rules of the products with differentiated PIS/Pasep (23x) and Cofins (27x) rates: the
// rates by unit or on revenue changed during the year, so lines apply from a given month and
// their rates change by month. Sheet 27x takes the revenue and quantity lines that 23x types.
#include "sheets/engine/regrasComuns.h"
#include "sheets/engine/regrasLinhas.h"

#include <QList>

#include <iterator>
#include <map>

namespace zovi {

using namespace regras;

namespace {

// Month after which the lines of the law of that year apply (from May, or August on 23J).
constexpr int UltimoMesAntesDaLei = 4;
constexpr int UltimoMesAntesDaLei23J = 7;

// The sources of 27x's lines: the same item of sheet 23x, value column 1: "F23", the sheet's
// letter (a blank when the code has none), "  I", the item, "C1". Made once for each letter and
// item, for the run (a rule's run holds its letter's while it lasts).
std::map<char16_t, TextosDoItem> FontesPorLetra;

TextosDoItem &FontesDe23(const QString &ficha27) {
    const QChar letra = ficha27.size() > 2 ? ficha27[2] : QChar(u' ');
    auto it = FontesPorLetra.find(letra.unicode());
    if (it == FontesPorLetra.end()) {
        const QChar antes[] = {u'F', u'2', u'3', letra, u' ', u' ', u'I'};
        it =
            FontesPorLetra
                .emplace(letra.unicode(), TextosDoItem(QStringView(antes, std::size(antes)), u"C1"))
                .first;
    }
    return it->second;
}

// The coded formulas of 23G's and 27G's lines ("#F23G  I" or "#F27G  I", the item), made once
// for each item, for the run.
struct FormulasCodificadas {
    TextosDoItem pis{u"#F23G  I"};
    TextosDoItem cofins{u"#F27G  I"};
} CodificadasG;

// One run of a 23x or 27x sheet's rules: which of the two it is, and 27x's sources.
class Produtos {
public:
    Produtos(FichaEmMontagem &montagem, const QString &ficha)
        : montagem(montagem), pis(ficha.startsWith(u"23")),
          fontes(pis ? nullptr : &FontesDe23(ficha)) {}

    // A line that 23x types: typed on 23x, transported from 23x on 27x, with the same mask.
    void LinhaDeEntrada(int item, int c, int mascara = MascaraValor) const {
        if (pis)
            Digitavel(montagem, item, c, 1, mascara);
        else
            Transportado(montagem, item, c, (*fontes)(item), mascara);
    }

    // The formula of a line, on 23x or on 27x. The rules give literal texts: the same storage
    // at every run, which the line and the formulas compiled keep recognising without
    // comparing.
    void FormulaPor(int item, int c, const QString &f23, const QString &f27) const {
        Formula(montagem, item, c, pis ? f23 : f27);
    }

    FichaEmMontagem &montagem;
    const bool pis;

private:
    TextosDoItem *const fontes;
};

// Sheets with three lines: a revenue or base line, its rate line and a deduction line.
struct TresLinhas {
    int mesLimite;
    QList<int> digitaveis;
    int itemFormula;
    QString formula;
    int itemTransportado = 0; // 27x: the base line, transported from 23x
};

void RegrasTresLinhas(FichaEmMontagem &montagem, const QString &ficha, int mes, int c,
                      bool semCalculo, const TresLinhas &r) {
    if (!IniciaRegras(montagem, c))
        return;
    QList<int> itens = r.digitaveis;
    itens.append(r.itemFormula);
    if (r.itemTransportado)
        itens.append(r.itemTransportado);
    if (mes > r.mesLimite) {
        for (const int item : r.digitaveis)
            Digitavel(montagem, item, c);
        Formula(montagem, r.itemFormula, c, r.formula);
        if (r.itemTransportado)
            Transportado(montagem, r.itemTransportado, c, FontesDe23(ficha)(r.itemTransportado));
    } else {
        for (const int item : itens)
            NaoAplicavel(montagem, item, c);
    }
    Recalcula(montagem, ficha, c, semCalculo);
}

void RegrasA(FichaEmMontagem &montagem, const QString &ficha, int mes, int c, bool semCalculo) {
    if (!IniciaRegras(montagem, c))
        return;
    const Produtos p(montagem, ficha);
    struct Taxa {
        int item;
        QString pis;
        QString cofins;
    };
    static const Taxa taxas[] = {
        {6, "03%0.0508", "03%0.2344"}, {7, "04%46.58", "04%215.02"}, {13, "10%0.0421", "10%0.1942"},
        {14, "11%26.36", "11%121.64"}, {20, "17%0.102", "17%0.474"}, {21, "18%29.85", "18%137.85"},
        {27, "24%0.05", "24%0.232"},   {28, "25%12.69", "25%58.51"},
    };
    if (mes > UltimoMesAntesDaLei) {
        for (const int item : {3, 10, 17, 24})
            p.LinhaDeEntrada(item, c);
        for (const int item : {4, 11, 18, 25})
            p.LinhaDeEntrada(item, c, MascaraQuantidade);
        for (const Taxa &t : taxas)
            p.FormulaPor(t.item, c, t.pis, t.cofins);
        Digitavel(montagem, 33, c);
    } else {
        for (const int item : {3, 10, 17, 24, 4, 11, 18, 25, 6, 7, 13, 14, 20, 21, 27, 28, 33})
            NaoAplicavel(montagem, item, c);
    }
    Recalcula(montagem, ficha, c, semCalculo);
}

void RegrasG(FichaEmMontagem &montagem, const QString &ficha, int mes, int c, bool semCalculo) {
    if (!IniciaRegras(montagem, c))
        return;
    const Produtos p(montagem, ficha);
    TextosDoItem &codificada = p.pis ? CodificadasG.pis : CodificadasG.cofins;
    if (mes == 2 || mes == 3) {
        for (const int item : {2,  3,  5,  6,  9,  10, 12, 13, 16, 17, 19, 20, 22, 23,
                               24, 25, 26, 27, 28, 29, 30, 31, 32, 33, 34, 35, 37})
            NaoAplicavel(montagem, item, c);
    } else if (mes == 4) {
        for (const int item : {2, 9, 16})
            p.LinhaDeEntrada(item, c);
        for (const int item : {5, 12, 19})
            Formula(montagem, item, c, codificada(item));
        for (const int item :
             {3, 6, 10, 13, 17, 20, 22, 23, 24, 25, 26, 27, 28, 29, 30, 31, 32, 33, 34, 35, 37})
            NaoAplicavel(montagem, item, c);
    } else {
        for (const int item : {2, 3, 9, 10, 16, 17, 22, 23, 24})
            p.LinhaDeEntrada(item, c);
        p.LinhaDeEntrada(25, c, MascaraQuantidade);
        for (const int item : {5, 12, 19})
            Formula(montagem, item, c, codificada(item));
        p.FormulaPor(6, c, QStringLiteral("03%0.025"), QStringLiteral("03%0.119"));
        p.FormulaPor(13, c, QStringLiteral("10%0.025"), QStringLiteral("10%0.119"));
        p.FormulaPor(20, c, QStringLiteral("17%0.025"), QStringLiteral("17%0.119"));
        p.FormulaPor(26, c, QStringLiteral("23%0.025"), QStringLiteral("23%0.119"));
        p.FormulaPor(27, c, QStringLiteral("24%0.025"), QStringLiteral("24%0.119"));
        p.FormulaPor(28, c, QStringLiteral("25%0.0117"), QStringLiteral("25%0.0539"));
        Digitavel(montagem, 37, c);
        if (mes >= 5 && mes <= 7) {
            for (const int item : {29, 30, 31, 32, 33, 34, 35})
                NaoAplicavel(montagem, item, c);
        } else {
            for (const int item : {29, 30, 31})
                p.LinhaDeEntrada(item, c);
            p.LinhaDeEntrada(32, c, MascaraQuantidade);
            p.FormulaPor(33, c, QStringLiteral("30%0.025"), QStringLiteral("30%0.119"));
            p.FormulaPor(34, c, QStringLiteral("31%0.025"), QStringLiteral("31%0.119"));
            p.FormulaPor(35, c, QStringLiteral("32%0.0021"), QStringLiteral("32%0.0098"));
        }
    }
    Recalcula(montagem, ficha, c, semCalculo);
}

void RegrasH(FichaEmMontagem &montagem, const QString &ficha, int mes, int c, bool semCalculo) {
    if (!IniciaRegras(montagem, c))
        return;
    const Produtos p(montagem, ficha);
    if (mes == 4) {
        for (int item = 10; item <= 27; ++item)
            NaoAplicavel(montagem, item, c);
        NaoAplicavel(montagem, 29, c);
    } else if (mes >= 5 && mes <= 7) {
        p.LinhaDeEntrada(22, c);
        p.LinhaDeEntrada(23, c, MascaraQuantidade);
        p.FormulaPor(24, c, QStringLiteral("23%0.0162"), QStringLiteral("23%0.0748"));
        Digitavel(montagem, 29, c);
        for (int item = 10; item <= 21; ++item)
            NaoAplicavel(montagem, item, c);
        for (const int item : {25, 26, 27})
            NaoAplicavel(montagem, item, c);
    } else {
        // Every "Quantidade Vendida" line carries the quantity mask.
        for (const int item : {10, 13, 16, 19, 22, 25})
            p.LinhaDeEntrada(item, c);
        for (const int item : {11, 14, 17, 20, 23, 26})
            p.LinhaDeEntrada(item, c, MascaraQuantidade);
        p.FormulaPor(12, c, QStringLiteral("11%0.0046"), QStringLiteral("11%0.0212"));
        p.FormulaPor(15, c, QStringLiteral("14%0.0056"), QStringLiteral("14%0.0259"));
        p.FormulaPor(18, c, QStringLiteral("17%0.014"), QStringLiteral("17%0.0647"));
        p.FormulaPor(21, c, QStringLiteral("20%0.0234"), QStringLiteral("20%0.1078"));
        p.FormulaPor(24, c, QStringLiteral("23%0.0162"), QStringLiteral("23%0.0748"));
        p.FormulaPor(27, c, QStringLiteral("26%0.1617"), QStringLiteral("26%0.748"));
        Digitavel(montagem, 29, c);
    }
    Recalcula(montagem, ficha, c, semCalculo);
}

} // namespace

void Regras_Linhas_Ficha23A(FichaEmMontagem &montagem, const QString &ficha, int mes, int c,
                            bool semCalculo) {
    RegrasA(montagem, ficha, mes, c, semCalculo);
}
void Regras_Linhas_Ficha27A(FichaEmMontagem &montagem, const QString &ficha, int mes, int c,
                            bool semCalculo) {
    RegrasA(montagem, ficha, mes, c, semCalculo);
}

void Regras_Linhas_Ficha23B(FichaEmMontagem &montagem, const QString &ficha, int mes, int c,
                            bool semCalculo) {
    RegrasTresLinhas(montagem, ficha, mes, c, semCalculo,
                     {UltimoMesAntesDaLei, {4, 7}, 6, QStringLiteral("04%0.021")});
}
void Regras_Linhas_Ficha23C(FichaEmMontagem &montagem, const QString &ficha, int mes, int c,
                            bool semCalculo) {
    RegrasTresLinhas(montagem, ficha, mes, c, semCalculo,
                     {UltimoMesAntesDaLei, {3, 6}, 5, QStringLiteral("03%0.022")});
}
void Regras_Linhas_Ficha23D(FichaEmMontagem &montagem, const QString &ficha, int mes, int c,
                            bool semCalculo) {
    RegrasTresLinhas(montagem, ficha, mes, c, semCalculo,
                     {UltimoMesAntesDaLei, {3, 6}, 5, QStringLiteral("03%0.02")});
}
void Regras_Linhas_Ficha23E(FichaEmMontagem &montagem, const QString &ficha, int mes, int c,
                            bool semCalculo) {
    RegrasTresLinhas(montagem, ficha, mes, c, semCalculo,
                     {UltimoMesAntesDaLei, {3, 6}, 5, QStringLiteral("03%0.02")});
}
void Regras_Linhas_Ficha23J(FichaEmMontagem &montagem, const QString &ficha, int mes, int c,
                            bool semCalculo) {
    RegrasTresLinhas(montagem, ficha, mes, c, semCalculo,
                     {UltimoMesAntesDaLei23J, {3, 6}, 5, QStringLiteral("03%0.008")});
}
void Regras_Linhas_Ficha27B(FichaEmMontagem &montagem, const QString &ficha, int mes, int c,
                            bool semCalculo) {
    RegrasTresLinhas(montagem, ficha, mes, c, semCalculo,
                     {UltimoMesAntesDaLei, {7}, 6, QStringLiteral("04%0.099"), 4});
}
void Regras_Linhas_Ficha27C(FichaEmMontagem &montagem, const QString &ficha, int mes, int c,
                            bool semCalculo) {
    RegrasTresLinhas(montagem, ficha, mes, c, semCalculo,
                     {UltimoMesAntesDaLei, {6}, 5, QStringLiteral("03%0.103"), 3});
}
void Regras_Linhas_Ficha27D(FichaEmMontagem &montagem, const QString &ficha, int mes, int c,
                            bool semCalculo) {
    RegrasTresLinhas(montagem, ficha, mes, c, semCalculo,
                     {UltimoMesAntesDaLei, {6}, 5, QStringLiteral("03%0.096"), 3});
}
void Regras_Linhas_Ficha27E(FichaEmMontagem &montagem, const QString &ficha, int mes, int c,
                            bool semCalculo) {
    RegrasTresLinhas(montagem, ficha, mes, c, semCalculo,
                     {UltimoMesAntesDaLei, {6}, 5, QStringLiteral("03%0.095"), 3});
}

void Regras_Linhas_Ficha23G(FichaEmMontagem &montagem, const QString &ficha, int mes, int c,
                            bool semCalculo) {
    RegrasG(montagem, ficha, mes, c, semCalculo);
}
void Regras_Linhas_Ficha27G(FichaEmMontagem &montagem, const QString &ficha, int mes, int c,
                            bool semCalculo) {
    RegrasG(montagem, ficha, mes, c, semCalculo);
}

void Regras_Linhas_Ficha23H(FichaEmMontagem &montagem, const QString &ficha, int mes, int c,
                            bool semCalculo) {
    RegrasH(montagem, ficha, mes, c, semCalculo);
}
void Regras_Linhas_Ficha27H(FichaEmMontagem &montagem, const QString &ficha, int mes, int c,
                            bool semCalculo) {
    RegrasH(montagem, ficha, mes, c, semCalculo);
}

} // namespace zovi
