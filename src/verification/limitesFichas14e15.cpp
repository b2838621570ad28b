// Legal limits of sheets 14 (presumed profit, 14A and 14B) and 15 (arbitrated profit).
#include "verification/limitesFichas05a18.h"

#include "store/declaracaoCorrente.h"
#include "store/tabelasDeclaracao.h"

namespace zovi {

using namespace limites;

namespace {
const QString NaturezaSemLimite = "2143";
const QString AtividadeSemLimite = "65242";

// Quarters 1 to 4 with a row in which the line is above 0.
int TrimestresComValor(const TabelaLimites &tabela, int linha) {
    int trimestres = 0;
    for (TrimestreVerificado = 1; TrimestreVerificado <= 4; ++TrimestreVerificado)
        if (PosicionaTrimestre(tabela) && LeValorLinha(tabela, linha, 1) > Moeda())
            ++trimestres;
    return trimestres;
}

// Summed over the whole of sheet 43, so it can be compared only with yearly totals.
Moeda LucrosDisponibilizados() {
    return SomaCampoDeclaracao(aTabelasFichas.at(43), "Va_Lucros_Disponibilizados");
}
} // namespace

// Every form other than 14A is read with the line numbers of 14B.
void InicioLimitesFicha14() {
    const bool a = NumeroFichaVerificada == "14A";
    if (SomaCampoDeclaracao(aTabelasFichas.at(14), a ? "Linha_25" : "Linha_60") > Moeda() &&
        TabelaFichaLimites("53").Vazia())
        RegistraFicha(a ? "530070" : "530080", "53");
    if (TrimestresComValor(TabelaFichaLimites("14"), a ? 24 : 56) >= 2)
        RegistraFicha(a ? "140055" : "141055");
}

// Forms 14A and 14B share the rules but not the line numbers, so a and b choose the lines and
// codes. The first part checks totals and carried values, the second the legal limits with their
// fiscal parameters.
void LimitesFicha14() {
    const TabelaLimites &f14 = TabelaFichaLimites("14");
    const auto L = [&](int linha) { return LeValorLinha(f14, linha, 1); };
    const auto T = [](int linha) { return Transportado(linha, 1, TrimestreVerificado); };
    const auto S = [](const QString &expressao) {
        return SomaTrimestre(14, expressao, TrimestreVerificado);
    };
    const auto S13 = [](const QString &expressao) {
        return SomaTrimestre(13, expressao, TrimestreVerificado);
    };
    const QString numero = NumeroFichaVerificada;
    const bool a = numero == "14A", b = numero == "14B";
    const int q = TrimestreVerificado;
    const Lugar lugar = NoPeriodo(q);
    const Moeda zero;
    // Messages without a fiscal parameter leave pf at 0; the legal limits further down pass their
    // own number.
    const auto achado = [&](const char *codigo, int pf = 0) {
        Registra(codigo, lugar);
        MarcaParametroFiscal(pf);
    };
    // The four revenue lines are the same on both forms, but the further line that must also be
    // zero is 21 on 14A and 22 on 14B.
    const Moeda receitas = L(17) + L(18) + L(19) + L(20);
    if (a && receitas.EhZero() && L(21).EhZero())
        achado("140040");
    if (b && receitas.EhZero() && L(22).EhZero())
        achado("141040");
    if (L(8) > zero && ArbitramentoAnterior())
        achado(a ? "140020" : "141020");
    if (a && S("Linha_22 + Linha_23 + Linha_24") <
                 S("Linha_25 + Linha_26 + Linha_27 + Linha_28 + Linha_29 + Linha_30"))
        achado("140060");
    if (b && S("Linha_54 + Linha_55 + Linha_56") <
                 S("Linha_57 + Linha_58 + Linha_59 + Linha_60 + Linha_61 + Linha_62 + Linha_63 + "
                   "Linha_64 + Linha_65"))
        achado("141060");
    // The first quarter of the declared period, which need not be quarter 1.
    const bool primeiro = q == PrimeiroTrimestrePeriodo();
    if (a && L(24) > zero && primeiro)
        achado("140050");
    if (b && L(56) > zero && primeiro)
        achado("141050");
    if (b && L(58) > zero && L(53).EhZero())
        achado("141070");
    if (b && S13("Linha_08 + Linha_16 + Linha_24 + Linha_32 + Linha_40 + Linha_48") > zero) {
        if (L(54) < T(54))
            achado("141043");
        if (L(55) < T(55))
            achado("141047");
    }
    if (a)
        ConfereTransportes(f14, 1, q, lugar, {Transportada{5, 24}, {22, 27}, {23, 28}});
    if (b) {
        ConfereTransportes(f14, 1, q, lugar,
                           {Transportada{1, 20}, {2, 21}, {3, 22}, {4, 23}, {5, 24}, {10, 25}});
        ConfereTransportes(
            f14, 1, q, lugar,
            {24, 25, 26, 29, 30, 31, 34, 35, 36, 39, 40, 41, 44, 45, 46, 49, 50, 51});
        ConfereTransportes(f14, 1, q, lugar, {Transportada{54, 27}, {55, 28}});
        if (L(21) > T(21))
            MarcaParametroValor(26);
        ConfereTransportes(f14, 1, q, lugar, {21, 23, 28, 33, 38, 43, 48});
        if (L(11) < S13("Linha_06+Linha_14+Linha_22+Linha_30+Linha_38+Linha_46+Linha_54+"
                        "Linha_62+Linha_70"))
            achado("141510", 32);
    }
    if (!a && !b)
        return;
    // Both sides are totals of the whole declaration, so the outcome does not depend on the
    // quarter under examination.
    if (RegDeclaracao.In_Forma_Tributacao == "2" &&
        SomaCampoDeclaracao(aTabelasFichas.at(14), "Linha_13") < LucrosDisponibilizados())
        achado(a ? "140520" : "141520", 33);
    if (L(16) < L(18))
        achado(a ? "140530" : "141530", 34);
    if (RegDeclaracao.Co_Natureza_Juridica.semBrancos() != NaturezaSemLimite &&
        RegDeclaracao.Co_Atividade_Economica.texto().left(5) != AtividadeSemLimite && L(19) > zero)
        achado(a ? "140540" : "141540", 35);
    if (!b)
        return;
    const Moeda um = Moeda::DeInteiro(1);
    if (L(57) > zero && L(57) > L(54) + L(55) + um)
        achado("141545", 36);
    if (L(58) > zero && L(58) > L(54) + L(55) + L(56) - L(57) + um)
        achado("141550", 37);
    // Either flag is enough to apply the two incentive limits.
    const bool incentivo =
        RegDeclaracao.In_Lucro_Exploracao == "1" || RegDeclaracao.In_Isencao_Reducao == "1";
    if (incentivo && L(53) < L(58))
        achado("141560", 38);
    if (incentivo && L(59) > zero && L(59) > L(54) - L(57) - L(58))
        achado("141570", 39);
}

void InicioLimitesFicha15() {
    const QString tabela = aTabelasFichas.at(15);
    if (SomaCampoDeclaracao(tabela, "Linha_27") > Moeda() && TabelaFichaLimites("53").Vazia())
        RegistraFicha("530090", "53");
    const TabelaLimites &f15 = TabelaFichaLimites("15");
    int trimestres = 0;
    for (TrimestreVerificado = 1; TrimestreVerificado <= 4; ++TrimestreVerificado)
        if (PosicionaTrimestre(f15)) {
            // Updates the shared label for each quarter found, so after the loop it keeps that of
            // the last one.
            RotuloPeriodoVerificado = RotuloPeriodo(Periodicidade::Trimestral);
            if (LeValorLinha(f15, 26, 1) > Moeda())
                ++trimestres;
        }
    if (trimestres >= 2)
        RegistraFicha("150055");
    // Made once here for taxation "3", while sheet 14 makes its like comparison for "2" among the
    // quarterly checks.
    if (RegDeclaracao.In_Forma_Tributacao == "3" &&
        SomaCampoDeclaracao(tabela, "Linha_14") < LucrosDisponibilizados()) {
        RegistraFicha("150520");
        MarcaParametroFiscal(40);
    }
}

void LimitesFicha15() {
    const TabelaLimites &f15 = TabelaFichaLimites("15");
    const auto L = [&](int linha) { return LeValorLinha(f15, linha, 1); };
    const auto S = [](const QString &expressao) {
        return SomaTrimestre(15, expressao, TrimestreVerificado);
    };
    const int q = TrimestreVerificado;
    const Lugar lugar = NoPeriodo(q);
    const Moeda zero;
    if (L(9) > zero && ArbitramentoAnterior())
        Registra("150020", lugar);
    // One nonzero line among 18 to 22 is enough to avoid the message.
    if (L(18).EhZero() && L(19).EhZero() && L(20).EhZero() && L(21).EhZero() && L(22).EhZero())
        Registra("150040", lugar);
    // Both sums come from the rows of the quarter, and equal amounts pass.
    if (S("Linha_24 + Linha_25 + Linha_26") <
        S("Linha_27 + Linha_28 + Linha_29 + Linha_30 + Linha_31 + Linha_32"))
        Registra("150060", lugar);
    if (L(21) < L(22))
        Registra("150070", lugar);
    if (L(26) > zero && q == PrimeiroTrimestrePeriodo())
        Registra("150050", lugar);
    ConfereTransportes(f15, 1, q, lugar, {Transportada{6, 29}, {24, 30}, {25, 31}});
    if (L(17) < L(19)) {
        Registra("150530", lugar);
        MarcaParametroFiscal(41);
    }
}

} // namespace zovi
