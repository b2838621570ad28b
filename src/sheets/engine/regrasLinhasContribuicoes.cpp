// Line rules of the non-cumulative PIS/Pasep and Cofins sheets (20 to 26A). Sheets 20, 21, 24
// and 25 have two value columns per month: the rules run for value column 1's grid column.
#include "sheets/engine/captacaoLinhas.h"
#include "sheets/engine/estadoFicha.h"
#include "sheets/engine/regrasComuns.h"
#include "sheets/engine/regrasLinhas.h"
#include "store/declaracaoCorrente.h"

namespace zovi {

using namespace regras;

namespace {

// Month from which the lines of the law of that year apply (August, after July's change).
constexpr int UltimoMesSemLinhasNovas = 7;
// Month after which the lines of the non-cumulative regime apply (from May).
constexpr int UltimoMesAntesDaLei = 4;

void DigitavelNasDuasColunas(FichaEmMontagem &montagem, int item, int c, bool aplica) {
    for (const int n : {1, 2})
        aplica ? Digitavel(montagem, item, c, n) : NaoAplicavel(montagem, item, c, n);
}

// Recomputes both value columns of the month.
void RecalculaMes(FichaEmMontagem &montagem, const QString &ficha, int c, bool semCalculo) {
    Recalcula(montagem, ficha, c, semCalculo);
    Recalcula(montagem, ficha, c + 1, semCalculo);
}

// Sheets 20 and 24: line 28 carries the previous month's balance in both value columns (the
// export credits' balance as much as the domestic one), except in the first month of real
// profit, where it is typed. Sheet 24 starts its search at February.
// `saldo` is the sheet's coded formula of item 28 ("#F", the sheet in five places, "I28").
void RegrasCredito(FichaEmMontagem &montagem, const QString &ficha, int mes, int c, bool semCalculo,
                   int inicioBusca, const QString &saldo) {
    if (!IniciaRegras(montagem, c) || c % 2 == 1)
        return;
    const int primeiro = RegDeclaracao.In_Meses_Real.texto().indexOf('1', inicioBusca - 1) + 1;
    if (mes != primeiro) {
        Formula(montagem, 28, c, saldo);
        Formula(montagem, 28, c, saldo, 2);
    } else {
        DigitavelNasDuasColunas(montagem, 28, c, true);
    }
    for (const int item : {16, 17, 21})
        DigitavelNasDuasColunas(montagem, item, c, mes > UltimoMesAntesDaLei);
    RecalculaMes(montagem, ficha, c, semCalculo);
}

} // namespace

void Regras_Linhas_Ficha20(FichaEmMontagem &montagem, const QString &ficha, int mes, int c,
                           bool semCalculo) {
    RegrasCredito(montagem, ficha, mes, c, semCalculo, 1, QStringLiteral("#F20   I28"));
}

void Regras_Linhas_Ficha24(FichaEmMontagem &montagem, const QString &ficha, int mes, int c,
                           bool semCalculo) {
    RegrasCredito(montagem, ficha, mes, c, semCalculo, 2, QStringLiteral("#F24   I28"));
}

void Regras_Linhas_Ficha21(FichaEmMontagem &montagem, const QString &ficha, int mes, int c,
                           bool semCalculo) {
    if (!IniciaRegras(montagem, c) || c % 2 == 1)
        return;
    DigitavelNasDuasColunas(montagem, 44, c, mes > UltimoMesSemLinhasNovas);
    RecalculaMes(montagem, ficha, c, semCalculo);
}

void Regras_Linhas_Ficha22A(FichaEmMontagem &montagem, const QString &ficha, int mes, int c,
                            bool semCalculo) {
    if (!IniciaRegras(montagem, c))
        return;
    mes > UltimoMesSemLinhasNovas ? Digitavel(montagem, 40, c) : NaoAplicavel(montagem, 40, c);
    Recalcula(montagem, ficha, c, semCalculo);
}

void Regras_Linhas_Ficha26A(FichaEmMontagem &montagem, const QString &ficha, int mes, int c,
                            bool semCalculo) {
    if (!IniciaRegras(montagem, c))
        return;
    mes > UltimoMesSemLinhasNovas ? Digitavel(montagem, 38, c) : NaoAplicavel(montagem, 38, c);
    Recalcula(montagem, ficha, c, semCalculo);
}

void Regras_Linhas_Ficha25(FichaEmMontagem &montagem, const QString &ficha, int mes, int c,
                           bool semCalculo) {
    if (!IniciaRegras(montagem, c) || c % 2 == 1)
        return;
    const bool forma7 = RegDeclaracao.In_Forma_Tributacao == "7";
    if (mes == 1) {
        // January has no value column 1: its lines keep their symbols for value column 2.
        const int ultimoItem = int(montagem.aItemLinha.size()) - 1;
        for (int item = 1; item <= ultimoItem; ++item) {
            const int linha = montagem.LinhaDoItem(item);
            const QString simbolo = montagem.LinhasFicha[linha].simbolo;
            NaoAplicavel(montagem, item, c);
            const QString mantido = item == 10 ? " " : simbolo;
            montagem.LinhasFicha[linha].simbolo = mantido;
            montagem.ArrayGrid(linha, 1) = mantido;
        }
        if (forma7)
            Digitavel(montagem, 12, c, 2);
        Digitavel(montagem, 19, c, 2);
        NaoAplicavel(montagem, 42, c, 2);
    } else {
        static TextosDoItem doMesmoItem21(u"F21   I", u"C1");
        static TextosDoItem codificada25(u"#F25   I");
        for (const int item :
             {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 13, 15, 16, 17, 18, 21, 22, 24, 25})
            Transportado(montagem, item, c, doMesmoItem21(item));
        const auto comoItem19 = [&](int item) {
            Transportado(montagem, item, c, doMesmoItem21(item));
            HabilitaLinha(montagem, CaptacaoTransporte, item, c + 1, {}, codificada25(item), 2,
                          MascaraValor);
        };
        if (forma7)
            DigitavelNasDuasColunas(montagem, 12, c, true);
        else
            comoItem19(12);
        comoItem19(19);
        Total(montagem, 26, c,
              QStringLiteral(
                  "01+02+03+04+05+06+07+08+09-(10+11+12+13+14+15+16+17+18+19+20+21+22+23+24+25)"));
        Formula(montagem, 27, c, QStringLiteral("#F25   I27"));
        Digitaveis(montagem, {28, 35, 36, 37, 38, 39, 40, 41, 43, 45, 46, 47}, c);
        Total(montagem, 29, c, QStringLiteral("27-28"));
        Total(montagem, 34, c, QStringLiteral("#F25   I34"));
        DigitavelNasDuasColunas(montagem, 42, c, mes > UltimoMesSemLinhasNovas);
        Total(montagem, 44, c, QStringLiteral("34-(35+36+37+38+39+40+41+42+43)"));
    }
    RecalculaMes(montagem, ficha, c, semCalculo);
}

} // namespace zovi
