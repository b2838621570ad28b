/*
 * Tests the percentages and amounts of sheet 36 for a quarter, and the totals of sheets 38A and
 * 38B, recording a finding for each rule that fails. LimitesFicha36 and LimitesFicha38 run small
 * independent checks, so one call can record several codes. Quarter, sheet and label come from the
 * shared state of the run, which must be positioned first; sheet 38 is also compared with stored
 * records by queries over the whole declaration.
 */
#include "verification/limitesFichas20a58.h"

#include "store/declaracaoCorrente.h"
#include "store/pendencias.h"
#include "store/tabelasDeclaracao.h"

namespace zovi {

namespace {
// Ceilings of the percentages of sheet 36.
const Moeda Cem = Moeda::DeInteiro(100);
const Moeda LimiteLegal = Moeda::DeInteiro(12);
const Moeda LimiteEspiritoSanto = Moeda::DeInteiro(17);
// Line 6 enters the 20 % share as 5/3 of itself.
constexpr double FatorLinha06 = 1.6666666666666667;
constexpr double VintePorCento = 0.2;

// In the tests below column 1 is compared with percentages and column 2 holds the amounts they are
// measured on.
Moeda Q(int linha, int coluna) {
    return LeValorLinha(TabelaFichaLimites("36"), linha, coluna);
}
Moeda W(int linha) {
    return LeValorLinha(TabelaFichaLimites("38"), linha, 1);
}

void GravaPendenciaTrimestre(const QString &codigo, int linha) {
    GravaPendencia(codigo, FichaVerificada, RotuloPeriodoVerificado, linha, TrimestreVerificado);
}

void LimiteFicha36Base() {
    const Moeda aplicado = SomaLinhasPeriodo(TabelaFichaLimites("36"), {4, 5, 7}, 1);
    if (aplicado.ParaDouble() > 0 && Q(3, 2).ParaDouble() == 0)
        GravaPendenciaTrimestre("360010", 3);
}

// Each line records at most one code: the ceiling of 100 % first.
void LimiteFicha36Linha04() {
    // A value of 120 gives 360020, 15 gives 360030 and 12 passes.
    if (Q(4, 1) > Cem)
        GravaPendenciaTrimestre("360020", 4);
    else if (Q(4, 1) > LimiteLegal)
        GravaPendenciaTrimestre("360030", 4);
}

void LimiteFicha36Linha05() {
    if (Q(5, 1) > Cem)
        GravaPendenciaTrimestre("360020", 5);
    else if (Q(5, 1) > LimiteLegal)
        GravaPendenciaTrimestre("360040", 5);
}

void LimiteFicha36Linha07() {
    const bool espiritoSanto = RegDeclaracao.Co_UF_Logradouro == "ES";
    // Outside ES a positive percentage up to 100 gives 360050. In ES it is accepted up to 17, and
    // above that gives 360060.
    if (Q(7, 1) > Cem)
        GravaPendenciaTrimestre("360020", 7);
    else if (!espiritoSanto && Q(7, 1).ParaDouble() > 0)
        GravaPendenciaTrimestre("360050", 7);
    else if (espiritoSanto && Q(7, 1) > LimiteEspiritoSanto)
        GravaPendenciaTrimestre("360060", 7);
}

void LimiteFicha36Linhas04e05() {
    if (Q(4, 1) + Q(5, 1) > LimiteLegal)
        GravaPendenciaTrimestre("360070", 0);
}

void LimiteFicha36Vinte() {
    if (Q(6, 2).ParaDouble() <= 0 || Q(7, 2).ParaDouble() <= 0)
        return;
    const Moeda aplicado = Moeda::DeDouble(Q(6, 2).ParaDouble() * FatorLinha06) + Q(7, 2);
    if (aplicado > Moeda::DeDouble(Q(3, 2).ParaDouble() * VintePorCento))
        GravaPendenciaTrimestre("360080", 0);
}

// The total of sheet 38A's lines against the records of sheet 39 or 41.
bool ResumoDifereDosRegistros(const std::vector<int> &linhas, const QString &fichaRegistros) {
    // Both sums are made by the database over the declaration's rows, not just the quarter
    // examined. The same records table serves sheets 39 and 41, told apart by In_Ficha.
    return SomaCampoDeclaracao(aTabelasFichas[38], ExpressaoLinhas(linhas)) !=
           SomaCampoDeclaracao(aTabelasFichas[39], "Va_Total + Va_Juros", "In_Ficha = ?",
                               {fichaRegistros});
}

void LimiteFicha38Ficha39() {
    if (NumeroFichaVerificada == "38A" &&
        ResumoDifereDosRegistros({1, 2, 4, 5, 7, 8, 10, 11}, "39"))
        GravaPendencia("380010", FichaVerificada);
}

void LimiteFicha38Ficha41() {
    if (NumeroFichaVerificada == "38A" &&
        ResumoDifereDosRegistros({15, 16, 18, 19, 21, 22, 24, 25}, "41"))
        GravaPendencia("380020", FichaVerificada);
}

// Adds line by line through W, so a null line counts as zero and does not cancel the others as it
// would in SomaLinhasPeriodo.
Moeda SomaW(int ultima) {
    Moeda total;
    for (int linha = 1; linha <= ultima; ++linha)
        total += W(linha);
    return total;
}
} // namespace

void LimitesFicha36() {
    LimiteFicha36Base();
    LimiteFicha36Linha04();
    LimiteFicha36Linha05();
    LimiteFicha36Linha07();
    LimiteFicha36Linhas04e05();
    LimiteFicha36Vinte();
}

void LimitesFicha38() {
    LimiteFicha38Ficha39();
    LimiteFicha38Ficha41();
    LimiteFicha38Vazia();
}

void LimiteFicha38Vazia() {
    if (NumeroFichaVerificada == "38A" && SomaW(31).ParaDouble() == 0)
        GravaPendencia("380005", FichaVerificada);
    else if (NumeroFichaVerificada == "38B" && SomaW(11).ParaDouble() == 0)
        GravaPendencia("381005", FichaVerificada);
}

} // namespace zovi
