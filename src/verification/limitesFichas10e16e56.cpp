// Legal limits of sheets 10 (exemption and reduction), 16 (monthly estimate of the social
// contribution) and 56 (general information).
#include "verification/limitesFichas05a18.h"

#include "store/declaracaoCorrente.h"
#include "store/estadoPrograma.h"
#include "store/tabelasDeclaracao.h"

namespace zovi {

using namespace limites;

void LimitesFicha10() {
    const TabelaLimites &f10 = TabelaFichaLimites("10");
    const TabelaLimites &f12 = TabelaFichaLimites("12");
    const int q = TrimestreVerificado;
    const Lugar lugar = NoPeriodo(q);
    const Moeda zero;
    if (LeValorLinha(f12, 10, 1) > zero && LeValorLinha(f10, 31, 1).EhZero())
        Registra("100010", lugar);
    if (LeValorLinha(f12, 11, 1) > zero && LeValorLinha(f10, 32, 1).EhZero())
        Registra("100020", lugar);
    ConfereTransportes(f10, 1, q, lugar,
                       {2, 3, 5, 7, 8, 10, 12, 13, 15, 17, 18, 20, 22, 23, 25, 27, 28, 30});
    ConfereTransportes(f10, 1, q, lugar, {1, 6, 11, 16, 21, 26});
}

namespace {
constexpr double TaxaBaseCSLL = 0.3;

// Trimmed because callers compare the result with exactly "0" or "1".
QString FormaCalculo(const TabelaLimites &tabela) {
    return LeCampoPeriodo(tabela, "In_Forma_Calc", 1).toString().trimmed();
}

// Entities whose estimate base may be reduced at most to 30 % (check 4a reads the entity type as
// a number, check 7 as text).
bool GrupoA(bool tipoNumerico) {
    const QString qualificacao = RegDeclaracao.In_Qualificacao_PJ;
    const QString tipo = RegDeclaracao.In_Tipo_Entidade_Imunes_Isentas.texto();
    // The two readings differ on unpadded text: "6" passes as a number, but the text comparison
    // accepts only "06".
    const bool tipoA = tipoNumerico ? (tipo.trimmed().toInt() == 6 || tipo.trimmed().toInt() == 11)
                                    : (tipo == "06" || tipo == "11");
    return qualificacao == "2" || qualificacao == "3" || qualificacao == "4" ||
           (RegDeclaracao.In_Forma_Tributacao == "7" && tipoA);
}

bool GrupoB() {
    const QString tributacao = RegDeclaracao.In_Forma_Tributacao;
    const int tipo = RegDeclaracao.In_Tipo_Entidade_Imunes_Isentas.texto().trimmed().toInt();
    return RegDeclaracao.In_Qualificacao_PJ == "4" || tributacao == "6" ||
           (tributacao == "7" && tipo != 6 && tipo != 11);
}
} // namespace

// Most checks need the year under examination to be the calendar year. The comparison of the
// calculation form with sheet 11 stands outside that condition and runs for other years too.
void LimitesFicha16() {
    const TabelaLimites &f16 = TabelaFichaLimites("16");
    const auto L = [&](int linha) { return LeValorLinha(f16, linha, 1); };
    const int mes = MesVerificado;
    const Lugar lugar = NoPeriodo(mes);
    const Moeda zero;
    const QString forma = FormaCalculo(f16);
    const bool normal = AnoVerificado == AnoCalendario;

    if (normal) {
        if (forma == "0" && L(1) < zero)
            Registra("160040", lugar);
        if (L(12) > zero && L(12) < L(13))
            Registra("160110", lugar);
        if (L(12) <= zero && L(13) > zero)
            Registra("160120", lugar);
        if (L(14) > zero && L(14) < L(15))
            Registra("160130", lugar);
        if (L(14) <= zero && L(15) > zero)
            Registra("160140", lugar);
        if (GrupoA(true) && AcimaDaTaxa(L(3), TaxaBaseCSLL, L(2), 0))
            Registra("160070", lugar);
        if (GrupoB() && L(3) > zero)
            Registra("160080", lugar);
        const QString tabela = aTabelasFichas.at(16);
        // Both sums are taken from the table rows of the month, and the comparison is made only
        // when there is something to deduct.
        const Moeda deducoes =
            SomaCampoDeclaracao(tabela,
                                "Linha_06 + Linha_07 + Linha_08 + Linha_09 + Linha_10 "
                                "+ Linha_11",
                                "In_Mes = ?", {mes});
        const Moeda devida = SomaCampoDeclaracao(
            tabela, "Linha_02 - Linha_03 - Linha_04 - Linha_05", "In_Mes = ?", {mes});
        if (deducoes > zero && devida < deducoes)
            Registra("160100", lugar);
    }
    // Only a clear contradiction of "0" against "1" is reported; a blank or other value on either
    // sheet passes.
    const QString forma11 = FormaCalculo(TabelaFichaLimites("11"));
    if ((forma == "0" && forma11 == "1") || (forma == "1" && forma11 == "0"))
        Registra("160010", lugar);
    // The carried values and the remaining check belong to the calendar year only.
    if (!normal)
        return;
    // Under form "0" even a reduction within 30 % is reported for GrupoA, here with the entity
    // type read as text.
    if (forma == "0" && L(3) > zero && GrupoA(false))
        Registra("160045", lugar);
    ConfereTransportes(f16, 1, mes, lugar, {Transportada{2, 32}});
    // The text has one character per month, so "000111111111" gives index 3 and month 4. Without
    // any '1' the index is -1 and the result 0, which equals no month.
    const int primeiroMes = int(RegDeclaracao.In_Meses_Periodo.texto().indexOf('1')) + 1;
    if (forma == "1" && mes != primeiroMes)
        ConfereTransportes(f16, 1, mes, lugar, {Transportada{5, 33, Quando::Acima}});
}

// Needs to know which form of sheet 12 is in use, because the same incentive stands on different
// lines of 12A and 12B. With neither form, the incentive questions are skipped.
void LimitesFicha56() {
    const TabelaLimites &f56 = TabelaFichaLimites("56");
    const auto L = [&](int linha, int coluna = 1) { return LeValorLinha(f56, linha, coluna); };
    const QString numero = NumeroFichaVerificada;
    const QString tabela12 = aTabelasFichas.at(12);
    const QString numero12 = Obtem_NumeroFicha("12");
    const Moeda zero;
    if (AnoVerificado == AnoCalendario) {
        if (numero == "56A") {
            // Lines 2 and 3 answer whether the declaration has the incentives of sheet 12.
            const bool a = numero12 == "12A", b = numero12 == "12B";
            if (L(2).EhZero() && (a || b) &&
                SomaCampoDeclaracao(tabela12, a ? "Linha_07" : "Linha_05") > zero)
                RegistraFicha(a ? "560010" : "560011");
            if (L(3).EhZero() && (a || b) &&
                SomaCampoDeclaracao(tabela12, a ? "Linha_08" : "Linha_06") > zero)
                RegistraFicha(a ? "560020" : "560021");
        } else if (numero == "56B") {
            if (L(1).EhZero())
                Registra("561010", NoRotulo("Ano Imediatamente Anterior"));
            // The same line and code as the previous check, but for column 2; only the label tells
            // the two messages apart.
            if (L(1, 2).EhZero())
                Registra("561010", NoRotulo("Ano da Declaração"));
            // The bookkeeping field is required only under taxation "2" and "5", where zero counts
            // as not answered.
            const QString tributacao = RegDeclaracao.In_Forma_Tributacao;
            if ((tributacao == "2" || tributacao == "5") &&
                Moeda::DeVariant(LeCampoPeriodo(f56, "In_Escrituracao", 1)).EhZero())
                RegistraFicha("561040");
        }
    }
    if (numero == "56A") {
        Moeda total;
        for (int linha = 1; linha <= 15; ++linha)
            total += L(linha);
        if (total.EhZero())
            RegistraFicha("560005");
    }
}

} // namespace zovi
