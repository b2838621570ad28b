// Legal limits of sheets 11 (monthly estimate of the income tax), 12 (deductions of the income
// tax, 12A and 12B) and 13 (incentivised revenues).
#include "verification/limitesFichas05a18.h"

#include "store/declaracaoCorrente.h"
#include "store/tabelasDeclaracao.h"

namespace zovi {

using namespace limites;

namespace {
// The month in which the declaration's period starts.
int MesInicial() {
    // Takes the last two characters as the month, so a text ending in "07" gives 7. Text that is
    // no number gives 0.
    return RegDeclaracao.Da_Periodo_Inicial.texto().right(2).toInt();
}

// Limited to the row of MesVerificado, so that month must be set before the call.
Moeda SomaMes(const QString &expressao) {
    return SomaCampoDeclaracao(aTabelasFichas.at(11), expressao, "In_Mes = ?", {MesVerificado});
}
} // namespace

void InicioLimitesFicha11() {
    const TabelaLimites &f11 = TabelaFichaLimites("11");
    int meses = 0;
    // The loop counts with the shared MesVerificado itself and leaves it at 13, so whatever
    // follows must set the month again. The test for at least 1 skips the 0 that an unreadable
    // start date gives.
    for (MesVerificado = MesInicial(); MesVerificado <= 12; ++MesVerificado)
        if (MesVerificado >= 1 && PosicionaMes(f11) && LeValorLinha(f11, 4, 1) > Moeda())
            ++meses;
    if (meses >= 2)
        RegistraFicha("110035");
    // The message is recorded on sheet 53, the empty one, and not on sheet 11.
    if (SomaCampoDeclaracao(aTabelasFichas.at(11), "Linha_07") > Moeda() &&
        TabelaFichaLimites("53").Vazia())
        RegistraFicha("530040", "53");
}

void LimitesFicha11() {
    const TabelaLimites &f11 = TabelaFichaLimites("11");
    const auto L = [&](int linha) { return LeValorLinha(f11, linha, 1); };
    const int mes = MesVerificado;
    const Lugar lugar = NoPeriodo(mes);
    const Moeda zero;
    if (LeCampoPeriodo(f11, "IN_FORMA_CALC", 1).toString().trimmed() == "0" && L(1) < zero)
        Registra("110030", lugar);
    const Moeda deducoes = SomaMes("Linha_07+Linha_08+Linha_09+Linha_10+Linha_11+Linha_12");
    if (deducoes > zero && SomaMes("Linha_02+Linha_03+Linha_04-(Linha_05+Linha_06)") < deducoes)
        Registra("110060", lugar);
    if (L(13) > zero && L(13) < L(14))
        Registra("110080", lugar);
    if (L(13) <= zero && L(14) > zero)
        Registra("110090", lugar);
    if (L(15) > zero && L(15) < L(16))
        Registra("110100", lugar);
    if (L(15) <= zero && L(16) > zero)
        Registra("110110", lugar);
    if (L(2) + L(3) + L(4) < L(5))
        Registra("110040", lugar);
    if (mes == MesInicial() && L(4) > zero)
        Registra("110033", lugar);
    // Positions 14, 15 and 16 are set only when the sheet's value is below the carried one, though
    // any difference gives a message.
    ConfereTransportes(f11, 1, mes, lugar, {Transportada{2, 14}, {3, 15}, {6, 16}});
}

void InicioLimitesFicha12() {
    const QString numero = NumeroFichaVerificada;
    // Needed because the code below treats every form other than 12A as 12B.
    if (numero != "12A" && numero != "12B")
        return;
    const bool a = numero == "12A";
    if (SomaCampoDeclaracao(aTabelasFichas.at(12), a ? "Linha_13" : "Linha_08") > Moeda() &&
        TabelaFichaLimites("53").Vazia())
        RegistraFicha(a ? "530050" : "530060", "53");
}

namespace {
// Shares of the tax that each incentive may deduct.
constexpr double Taxa4 = 0.04, Taxa8 = 0.08, Taxa3 = 0.03, Taxa1 = 0.01;

Moeda SomaTrimestre12(const QString &expressao) {
    return SomaTrimestre(12, expressao, TrimestreVerificado);
}

// Checks each incentive alone and then in pairs, next the lines limited by what remains of the
// tax, and last the links with sheets 08, 09 and 10 and the carried values.
void Limites12A(const TabelaLimites &f12, const Lugar &lugar) {
    const auto L = [&](int linha) { return LeValorLinha(f12, linha, 1); };
    const TabelaLimites &f10 = TabelaFichaLimites("10");
    const TabelaLimites &f09 = TabelaFichaLimites("09");
    const Moeda zero;
    const Moeda imposto = L(1) + L(2);
    const auto achado = [&](const char *codigo, int pf) {
        Registra(codigo, lugar);
        MarcaParametroFiscal(pf);
    };
    // The default slack of 1 applies: on a tax of 10000 the limit is 400 + 1, so 401 passes and
    // 401.01 does not.
    if (AcimaDaTaxa(L(4), Taxa4, imposto))
        achado("120510", 21);
    // Asked only when both lines are used, since otherwise it would repeat a single check. On a
    // tax of 10000, 300 and 200 each pass alone, but together 500 exceeds 401.
    if (L(4) > zero && L(7) > zero && AcimaDaTaxa(L(4) + L(7), Taxa4, imposto))
        achado("120520", 22);
    if (AcimaDaTaxa(L(5), Taxa4, imposto))
        achado("120530", 23);
    if (L(5) > zero && L(6) > zero && AcimaDaTaxa(L(5) + L(6), Taxa8, imposto))
        achado("120540", 24);
    if (AcimaDaTaxa(L(6), Taxa8, L(1)))
        achado("120550", 25);
    if (AcimaDaTaxa(L(7), Taxa3, imposto))
        achado("120560", 26);
    if (AcimaDaTaxa(L(8), Taxa1, imposto))
        achado("120570", 27);
    const Moeda um = Moeda::DeInteiro(1);
    if (L(9) > zero &&
        L(9) > SomaTrimestre12("Linha_01+Linha_03-Linha_04-Linha_05-Linha_06-Linha_07-"
                               "Linha_08") +
                   um)
        achado("120575", 28);
    if (L(10) > zero &&
        L(10) > SomaTrimestre12("Linha_01+Linha_02+Linha_03-Linha_04-Linha_05-Linha_06-"
                                "Linha_07-Linha_08-Linha_09") +
                    um)
        achado("120580", 29);
    const bool exploracao =
        RegDeclaracao.In_Qualificacao_PJ == "1" && RegDeclaracao.In_Lucro_Exploracao == "1";
    if (exploracao && L(10) > LeValorLinha(f10, 31, 1))
        achado("120590", 30);
    if (exploracao && L(11) > LeValorLinha(f10, 32, 1))
        achado("120600", 31);
    if (L(23).EhZero() && LeValorLinha(f09, 50, 1) > zero)
        Registra("120050", lugar);
    const Moeda deducoes = SomaTrimestre12("Linha_04+Linha_05+Linha_06+Linha_07+Linha_08+"
                                           "Linha_09+Linha_10+Linha_11+Linha_12+Linha_19");
    if (deducoes > zero && SomaTrimestre12("Linha_01+Linha_02+Linha_03") < deducoes)
        Registra("120030", lugar);
    if (RegDeclaracao.In_Lucro_Exploracao == "1" &&
        SomaTrimestre(8, "Linha_32+Linha_33+Linha_34+Linha_35+Linha_36+Linha_37",
                      TrimestreVerificado) > zero) {
        if (L(1) < Transportado(1, 1, TrimestreVerificado))
            Registra("120010", lugar, 1);
        if (L(3) < Transportado(3, 1, TrimestreVerificado))
            Registra("120020", lugar, 3);
    }
    ConfereTransportes(f12, 1, TrimestreVerificado, lugar, {Transportada{1, 17}, {2, 18}, {3, 19}});
}

void Limites12B(const TabelaLimites &f12, const Lugar &lugar) {
    const auto L = [&](int linha) { return LeValorLinha(f12, linha, 1); };
    const TabelaLimites &f09 = TabelaFichaLimites("09");
    const Moeda zero;
    const Moeda imposto = L(1);
    const auto achado = [&](const char *codigo, int pf) {
        Registra(codigo, lugar);
        MarcaParametroFiscal(pf);
    };
    if (AcimaDaTaxa(L(3), Taxa4, imposto))
        achado("121510", 21);
    if (L(3) > zero && L(5) > zero && AcimaDaTaxa(L(3) + L(5), Taxa4, imposto))
        achado("121520", 22);
    if (AcimaDaTaxa(L(4), Taxa4, imposto))
        achado("121530", 23);
    if (AcimaDaTaxa(L(5), Taxa3, imposto))
        achado("121560", 26);
    if (AcimaDaTaxa(L(6), Taxa1, imposto))
        achado("121570", 27);
    const Moeda deducoes = SomaTrimestre12("Linha_03+Linha_04+Linha_05+Linha_06+Linha_07");
    if (deducoes > zero && SomaTrimestre12("Linha_01+Linha_02") < deducoes)
        Registra("121030", lugar);
    if (L(16).EhZero()) {
        const QString qualificacao = RegDeclaracao.In_Qualificacao_PJ;
        if (qualificacao == "2" && LeValorLinha(f09, 38, 1) > zero)
            Registra("121050", lugar);
        else if (qualificacao == "3" && LeValorLinha(f09, 39, 1) > zero)
            Registra("121055", lugar);
    }
    ConfereTransportes(f12, 1, TrimestreVerificado, lugar, {Transportada{1, 17}, {2, 19}});
}
} // namespace

void LimitesFicha12() {
    const TabelaLimites &f12 = TabelaFichaLimites("12");
    const Lugar lugar = NoPeriodo(TrimestreVerificado);
    if (NumeroFichaVerificada == "12A")
        Limites12A(f12, lugar);
    else if (NumeroFichaVerificada == "12B")
        Limites12B(f12, lugar);
}

void LimitesFicha13() {
    if (NumeroFichaVerificada != "13")
        return;
    const TabelaLimites &f13 = TabelaFichaLimites("13");
    const Lugar lugar = NoPeriodo(TrimestreVerificado);
    // The compared lines repeat every eight lines, from 5 to 69.
    ConfereTransportes(f13, 1, TrimestreVerificado, lugar, {5, 13, 21, 29, 37, 45, 53, 61, 69});
    if (LeValorLinha(f13, 29, 1) > Moeda())
        Registra("130010", lugar);
}

} // namespace zovi
