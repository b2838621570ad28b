// Line rules of the income-tax and social-contribution sheets (04A to 18A).
#include "sheets/engine/captacaoLinhas.h"
#include "sheets/engine/estadoFicha.h"
#include "sheets/engine/regrasComuns.h"
#include "sheets/engine/regrasLinhas.h"
#include "store/declaracaoCorrente.h"
#include "store/dicionarioFichas.h"
#include "store/perfilFicha.h"
#include "store/periodosFicha.h"

namespace zovi {

using namespace regras;

namespace {

// The test is on the exact text "0", so an empty field also counts as a special situation. The
// rules below use it to choose between a line that is calculated or bound to a period and one that
// is typed.
bool Normal() {
    return RegDeclaracao.In_Situacao_Declaracao == "0";
}

// The regime of the quarter in In_Trimestres_Apuracao_IR_CSLL: "1" real profit with monthly
// estimates, "2" by quarter, "3" presumed, "4" arbitrated.
QString Regime(int trimestre) {
    return Caractere(RegDeclaracao.In_Trimestres_Apuracao_IR_CSLL, trimestre);
}

// Whether an estimate quarter borders an arbitrated one: its adjustment line then applies.
bool VizinhoDeArbitramento(int q) {
    // R counts quarters from 1, and a position past the end of the text gives an empty string,
    // which equals neither "1" nor "4". Quarters 3 and 4 also look two quarters back, but only
    // across an estimate quarter. With "4111", quarter 2 is true by its neighbour and quarter 3 is
    // true through quarter 2, while quarter 4 is false because the arbitrated quarter is three
    // back.
    const QString r = RegDeclaracao.In_Trimestres_Apuracao_IR_CSLL;
    const auto R = [&r](int k) { return r.mid(k - 1, 1); };
    if (Regime(q) != "1")
        return false;
    switch (q) {
    case 1:
        return R(2) == "4";
    case 2:
        return R(1) == "4" || R(3) == "4";
    case 3:
        return R(2) == "4" || R(4) == "4" || (R(1) == "4" && R(2) == "1");
    case 4:
        return R(3) == "4" || (R(2) == "4" && R(3) == "1");
    default:
        return false;
    }
}

// Lines 41 and 52 of 04A, set field by field in both value columns, symbol untouched.
void LinhaAjuste04A(FichaEmMontagem &montagem, int item, int c, bool aplica) {
    // The state of the line is set for both value columns on every call, whatever c is. Only the
    // cells cleared or zeroed at the end depend on c. The row number goes to the Move functions
    // and the item number to the others, so the two must not be swapped.
    const int linha = montagem.LinhaDoItem(item);
    for (const int n : {1, 2}) {
        if (aplica) {
            CamposDigitavel(montagem, item, n, n == 1 ? "4" : "1");
            (n == 1 ? Move_Protegida_Digitavel_Col1 : Move_Protegida_Digitavel_Col2)(montagem,
                                                                                     linha);
        } else {
            CamposNaoAplicavel(montagem, item, n);
            (n == 1 ? Move_Digitavel_Protegida_Col1 : Move_Digitavel_Protegida_Col2)(montagem,
                                                                                     linha);
        }
    }
    // An even c is the first column of a pair and takes the next one with it, while an odd c
    // stands alone: 4 handles columns 4 and 5, 5 handles only column 5.
    const QList<int> colunas = c % 2 == 0 ? QList<int>{c, c + 1} : QList<int>{c};
    for (const int coluna : colunas)
        aplica ? ZeraCelulaVazia(montagem, item, coluna) : EsvaziaCelula(montagem, item, coluna);
}

void DefineFormulaDuasColunas(FichaEmMontagem &montagem, int item, const QString &formula) {
    DefineFormula(montagem, item, 1, formula);
    DefineFormula(montagem, item, 2, formula);
}

// Typed or not applicable by the test, in value column 1.
void DigitavelSe(FichaEmMontagem &montagem, bool teste, int item, int c) {
    teste ? Digitavel(montagem, item, c) : NaoAplicavel(montagem, item, c);
}

} // namespace

// Sets the adjustment lines first and then the totals that add them, so that a total names an
// adjustment line only while that line applies. The quarter matters only under taxation form "9";
// under form "4" annual assessment is enough.
void Regras_Linhas_Ficha04A(FichaEmMontagem &montagem, const QString &ficha, int trimestre, int c,
                            bool semCalculo) {
    if (!IniciaRegras(montagem, c))
        return;
    const TypeDeclaracao &d = RegDeclaracao;
    const bool ajuste = (d.In_Forma_Tributacao == "4" && d.In_Forma_Apuracao == "1") ||
                        (d.In_Forma_Tributacao == "9" && VizinhoDeArbitramento(trimestre));
    LinhaAjuste04A(montagem, 41, c, ajuste);
    DefineFormulaDuasColunas(montagem, 42, ajuste ? "18+23+39+40+41" : "18+23+39+40");
    const bool rural = d.In_AtivRural == "1";
    if (rural) {
        LinhaAjuste04A(montagem, 52, c, ajuste);
        DefineFormulaDuasColunas(
            montagem, 53, ajuste ? "43+44+45+46+47+48-49-50-51+52" : "43+44+45+46+47+48-49-50-51");
    }
    if (!(ajuste && rural))
        Recalcula(montagem, ficha, c, semCalculo);
}

// Serves two kinds of monthly estimate sheet, told apart by the sheet's column profile and not by
// its code. Here m is the month and c the grid column. The rules depend on three things: the
// situation, whether the month is on the balance basis, and whether it is the sheet's first month.
void Regras_Linhas_Ficha11_16(FichaEmMontagem &montagem, const QString &ficha, int m, int c,
                              bool semCalculo) {
    if (!IniciaRegras(montagem, c))
        return;
    const bool normal = Normal();
    // The position of the first '1' is turned into a month counted from 1: "001100000000" gives 3.
    // With no '1' the result is 0, which equals no month. The calculation basis on the next line
    // is indexed by m itself, not by m - 1.
    const int primeiro = MesesDaFicha(ficha).indexOf('1') + 1;
    const bool balanco = montagem.aFormaCalculoMensal.at(m) == "1";
    if (ColunasDoCodigo(ficha).estimativa == Estimativa::CSLL) {
        if (normal) {
            DigitavelSe(montagem, m > 7, 11, c);
            DigitavelSe(montagem, m > 9, 4, c);
        }
        if (!balanco || m == primeiro) {
            NaoAplicavel(montagem, 5, c);
            // Also when the line state that another month left has the line n/a already.
            EsvaziaCelula(montagem, 5, c);
        } else if (normal) {
            Formula(montagem, 5, c, QStringLiteral("#F16   I05"));
        } else {
            Digitavel(montagem, 5, c);
        }
    } else {
        const bool linha12 = !normal || m > 7;
        DigitavelSe(montagem, linha12, 12, c);

        // Line 6, the reduction by the previous balance, applies from the second month on the
        // balance basis: a formula, or typed in a special situation.
        const bool reducao = balanco && m != primeiro;
        const int linha6 = montagem.LinhaDoItem(6);
        LinhaFicha &l6 = montagem.LinhasFicha[linha6];
        if (reducao) {
            ZeraCelulaVazia(montagem, 6, c);
            l6.simbolo = aSimbolos.value(normal ? 3 : 0);
            CamposDigitavel(montagem, 6, 1, "1");
            // Set after CamposDigitavel, so that the capture mode chosen for the situation is the
            // one that remains.
            l6.Coluna(1).captacao = normal ? CaptacaoFormula : CaptacaoDigitavel;
            DefineFormula(montagem, 6, 1, QStringLiteral("#F11   I06"));
            if (normal) {
                Inclui_Lista_Formula_Col1(montagem, linha6);
                Move_Protegida_Calculada_Col1(montagem, linha6);
            } else {
                Move_Protegida_Digitavel_Col1(montagem, linha6);
            }
        } else {
            EsvaziaCelula(montagem, 6, c);
            l6.simbolo = aSimbolos.value(0);
            CamposNaoAplicavel(montagem, 6, 1);
            DefineFormula(montagem, 6, 1, {});
            // The row leaves the formula list in both situations, but the list it is moved out of
            // afterwards depends on the situation, mirroring the branch that opened it.
            Retira_Lista_Formula_Col1(montagem, linha6);
            if (normal)
                Move_Calculada_Protegida_Col1(montagem, linha6);
            else
                Move_Digitavel_Protegida_Col1(montagem, linha6);
        }
        // The grid holds its own copy of the symbol in column 1, so it is written again after
        // either branch has changed the line.
        montagem.ArrayGrid(linha6, 1) = l6.simbolo;

        const int linha11 = montagem.LinhaDoItem(11);
        if (balanco) {
            ZeraCelulaVazia(montagem, 11, c);
            CamposDigitavel(montagem, 11, 1, "1");
            Move_Protegida_Digitavel_Col1(montagem, linha11);
        } else {
            EsvaziaCelula(montagem, 11, c);
            CamposNaoAplicavel(montagem, 11, 1);
            Move_Digitavel_Protegida_Col1(montagem, linha11);
        }

        QString formula13;
        if (reducao)
            formula13 =
                linha12 ? "02+03+04-(05+06+07+08+09+10+11+12)" : "02+03+04-(05+06+07+08+09+10+11)";
        else if (balanco)
            formula13 =
                linha12 ? "02+03+04-(05+07+08+09+10+11+12)" : "02+03+04-(05+07+08+09+10+11)";
        else
            formula13 = linha12 ? "02+03+04-(05+07+08+09+10+12)" : "02+03+04-(05+07+08+09+10)";
        DefineFormula(montagem, 13, 1, formula13);
    }
    Recalcula(montagem, ficha, c, semCalculo);
}

void Regras_Linhas_Ficha12A(FichaEmMontagem &montagem, const QString &ficha, int q, int c,
                            bool semCalculo) {
    if (!IniciaRegras(montagem, c))
        return;
    const TypeDeclaracao &d = RegDeclaracao;
    if (Normal() && d.In_Forma_Apuracao == "2") {
        DigitavelSe(montagem, q > 2, 19, c);
        Recalcula(montagem, ficha, c, semCalculo);
    }
    // Lines 17 and 18 apply under annual assessment, and to the estimate quarters of forms 8
    // and 9.
    const bool formaMista = d.In_Forma_Tributacao == "8" || d.In_Forma_Tributacao == "9";
    const bool semAjuste = d.In_Forma_Apuracao != "1" && (!formaMista || Regime(q).toInt() != 1);
    for (const int item : {17, 18}) {
        const int linha = montagem.LinhaDoItem(item);
        if (semAjuste) {
            EsvaziaCelula(montagem, item, c);
            CamposNaoAplicavel(montagem, item, 1);
            Move_Digitavel_Protegida_Col1(montagem, linha);
        } else {
            ZeraCelulaVazia(montagem, item, c);
            CamposDigitavel(montagem, item, 1, "1");
            Move_Protegida_Digitavel_Col1(montagem, linha);
        }
    }
    DefineFormula(montagem, 20, 1,
                  QStringLiteral("01+02+03-(04+05+06+07+08+09+10+11+12+13+14+15+16+17+18+19)"));
    if (semAjuste)
        Recalcula(montagem, ficha, c, semCalculo);
}

void Regras_Linhas_Ficha14A(FichaEmMontagem &montagem, const QString &ficha, int q, int c,
                            bool semCalculo) {
    if (!IniciaRegras(montagem, c))
        return;
    // Outside the normal situation or assessment form "2" the column is neither changed nor
    // recalculated.
    if (!Normal() || RegDeclaracao.In_Forma_Apuracao != "2")
        return;
    DigitavelSe(montagem, q > 2, 30, c);
    Recalcula(montagem, ficha, c, semCalculo);
}

void Regras_Linhas_Ficha14B(FichaEmMontagem &montagem, const QString &ficha, int q, int c,
                            bool semCalculo) {
    if (!IniciaRegras(montagem, c))
        return;
    if (!Normal() || RegDeclaracao.In_Forma_Apuracao != "2")
        return;
    DigitavelSe(montagem, q > 2, 65, c);
    Recalcula(montagem, ficha, c, semCalculo);
}

void Regras_Linhas_Ficha15(FichaEmMontagem &montagem, const QString &ficha, int q, int c,
                           bool semCalculo) {
    if (!IniciaRegras(montagem, c))
        return;
    if (!Normal())
        return;
    // Depends on the situation and quarter alone; the assessment form is not consulted here.
    DigitavelSe(montagem, q > 2, 32, c);
    Recalcula(montagem, ficha, c, semCalculo);
}

void Regras_Linhas_Ficha17(FichaEmMontagem &montagem, const QString &ficha, int q, int c,
                           bool semCalculo) {
    if (!IniciaRegras(montagem, c))
        return;
    const TypeDeclaracao &d = RegDeclaracao;
    if (ficha == "17") {
        if (Normal()) {
            if (q <= 2) {
                NaoAplicaveis(montagem, {38, 41, 50}, c);
            } else if (q == 3) {
                NaoAplicaveis(montagem, {38, 41}, c);
                Digitavel(montagem, 50, c);
            } else {
                Digitaveis(montagem, {38, 41}, c);
            }
            Recalcula(montagem, ficha, c, semCalculo);
        }
        if (d.In_Qualificacao_PJ == "1" || d.In_Qualificacao_PJ == "4") {
            Digitaveis(montagem, {17, 27}, c);
            Recalcula(montagem, ficha, c, semCalculo);
        }
    } else if (Normal() && c % 2 == 0) {
        // On sheets other than 17 only even grid columns, the first of each pair, take the quarter
        // rules.
        if (q <= 2) {
            NaoAplicaveis(montagem, {38, 41, 50}, c);
        } else if (q == 3) {
            NaoAplicaveis(montagem, {38, 41}, c);
            Digitavel(montagem, 50, c);
        } else {
            Digitaveis(montagem, {38, 41, 50}, c);
        }
        Recalcula(montagem, ficha, c, semCalculo);
    }
    const QString regime = Regime(q);
    if (regime == "1" || d.In_Forma_Apuracao == "1") {
        Digitaveis(montagem, {43, 44}, c);
    } else if (regime == "2" || d.In_Forma_Apuracao == "2") {
        NaoAplicaveis(montagem, {43, 44}, c);
        Recalcula(montagem, ficha, c, semCalculo);
        // The compensations between the columns of 17R need a second pass.
        if (ficha == "17R")
            Recalcula(montagem, ficha, c, semCalculo);
    }
}

void Regras_Linhas_Ficha18A(FichaEmMontagem &montagem, const QString &ficha, int q, int c,
                            bool semCalculo) {
    if (!IniciaRegras(montagem, c))
        return;
    const bool arbitrado = Caractere(RegDeclaracao.In_Trimestres_Arbitramento, q) == "1";
    const bool presumido = Caractere(RegDeclaracao.In_Trimestres_Presumido, q) == "1";
    if (!Normal()) {
        DigitavelSe(montagem, !arbitrado, 17, c);
    } else {
        // Arbitration is tested first, so it wins if a quarter carries both marks. A quarter with
        // neither mark leaves at once, with no line changed and no recalculation.
        if (arbitrado)
            NaoAplicavel(montagem, 17, c);
        else if (!presumido)
            return;
        else
            Digitavel(montagem, 17, c);
        if (q <= 2) {
            NaoAplicaveis(montagem, {15, 23}, c);
        } else if (q == 3) {
            NaoAplicavel(montagem, 15, c);
            Digitavel(montagem, 23, c);
        } else {
            Digitaveis(montagem, {15, 23}, c);
        }
    }
    Recalcula(montagem, ficha, c, semCalculo);
}

} // namespace zovi
