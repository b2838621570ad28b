// Legal limits of sheets 17 (social contribution on the real profit, general and rural sets) and
// 18 (social contribution on the presumed or arbitrated profit, 18A and 18B).
#include "verification/limitesFichas05a18.h"

#include "store/declaracaoCorrente.h"
#include "store/tabelasDeclaracao.h"

namespace zovi {

using namespace limites;

namespace {
constexpr double TaxaCompensacao17 = 0.3;
// Carried lines after the base, each with its ParametroValor pair from 59 on.
constexpr int LinhasDeducao17[] = {20, 21, 22, 24, 25, 26};

// Lines of sheet 17 and of sheets 04 and 05 for the quarter examined.
struct Leitor17 {
    const TabelaLimites &f17 = TabelaFichaLimites("17");
    const TabelaLimites &f05 = TabelaFichaLimites("05");
    const TabelaLimites &f04 = TabelaFichaLimites("04");
    // Column 1 is the general activity and column 2 the rural one, matching the places of the
    // findings in Rurais17, so the default reads the general column.
    Moeda L(int n, int c = 1) const { return LeValorLinha(f17, n, c); }
    Moeda L05(int n) const { return LeValorLinha(f05, n, 1); }
    Moeda L04(int n, int c) const { return LeValorLinha(f04, n, c); }
    // Reads column 2 summed over the quarter's rows of sheet 05, whereas L05 takes one line of
    // column 1; BaseAbaixoDaFicha05 adds the two readings.
    static Moeda S05(const QString &expressao) {
        return SomaTrimestre(5, expressao, TrimestreVerificado, 2);
    }
    // Sum of the compensated lines over the quarter's rows (of the column, when above 0).
    static Moeda Compensacoes(int coluna = 0) {
        return SomaTrimestre(17, "Linha_40 + Linha_41 + Linha_42 + Linha_45 + Linha_50",
                             TrimestreVerificado, coluna);
    }
};

// Runs the period-start check of the quarter: true when it runs and the period does not start
// on 1 January.
bool InicioDoPeriodo17() {
    const QString apuracao = RegDeclaracao.In_Forma_Apuracao;
    const QString arbitrados = RegDeclaracao.In_Trimestres_Arbitramento.texto();
    // Form "1" runs the check on each call. Form "2" runs it once after InicioLimitesFicha17, in
    // the first quarter examined whose character in In_Trimestres_Arbitramento is '0': with
    // "1000", quarter 1 is passed over and quarter 2, at position 1, runs it.
    const bool roda =
        apuracao == "1" || (apuracao == "2" && arbitrados.mid(TrimestreVerificado - 1, 1) == "0" &&
                            !InicioPeriodo17Verificado);
    if (!roda)
        return false;
    // Set before the date is looked at, so a quarter that starts on 1 January uses up the single
    // run of form "2" as well.
    InicioPeriodo17Verificado = true;
    return PeriodoIniciaDepoisDeJaneiro();
}

// Findings without a fiscal parameter of their own leave pf at 0, and MarcaParametroFiscal is
// called for them too.
void Achado(const QString &codigo, const Lugar &lugar, int pf = 0) {
    Registra(codigo, lugar);
    MarcaParametroFiscal(pf);
}

// The base of the contribution against the income statement lines of sheet 05 and 04.
bool BaseAbaixoDaFicha05(const Leitor17 &l, const QString &forma05) {
    const Moeda um = Moeda::DeInteiro(1);
    if (forma05 == "05A")
        return l.L(3) <
               l.L05(9) + Leitor17::S05("Linha_07+Linha_08+Linha_15+Linha_16+Linha_20") - um;
    if (forma05 == "05B")
        return l.L(3) <
               l.L05(10) + Leitor17::S05("Linha_08+Linha_09+Linha_17+Linha_18+Linha_22") - um;
    if (forma05 == "05C")
        return l.L(3) < l.L05(14) + Leitor17::S05("Linha_05+Linha_12+Linha_13") - um;
    // Another form of sheet 05 has no lines to compare with and gives no finding.
    return false;
}

// G4 and R4: the compensation of negative bases, limited to 30 % of line 39 without slack.
void CompensacaoDaBase(const Leitor17 &l, const QString &prefixo, const Lugar &P) {
    if (RegDeclaracao.In_Qualificacao_PJ != "1" &&
        AcimaDaTaxa(l.L(40), TaxaCompensacao17, l.L(39), 0))
        Achado(prefixo + "570", P, 48);
    if (RegDeclaracao.In_Qualificacao_PJ == "1" && l.L(40) > Moeda())
        Achado(prefixo + "575", P, 49);
}

void Gerais17(const Leitor17 &l, const QString &forma05) {
    const int q = TrimestreVerificado;
    const Lugar P = NoPeriodo(q);
    const Lugar G = NoRotulo(RotuloAtividadeGeral);
    const Moeda zero, um = Moeda::DeInteiro(1);
    if (forma05 == "05A" && l.L(2) < l.L04(11, 2) + l.L04(34, 2) + l.L05(23) - um)
        Achado("170505", G, 42);
    if (BaseAbaixoDaFicha05(l, forma05))
        Achado("170530", G, 44);
    if (l.L(33) > zero && l.L(34) + l.L(35) > zero &&
        AcimaDaTaxa(l.L(34) + l.L(35), TaxaCompensacao17, l.L(30)))
        Achado("170545", G, 46);
    CompensacaoDaBase(l, "170", P);
    if (RegDeclaracao.In_Forma_Apuracao == "1" && l.L(24) > zero)
        Achado("170110", G);
    if (RegDeclaracao.In_Forma_Apuracao == "2" && q == 4 && l.L(24) > zero)
        Achado("170120", G);
    const Moeda s = Leitor17::Compensacoes();
    if (s > zero && l.L(39) < s)
        Achado("170100", P);
    if (l.L(33) > zero && l.L(33) < l.L(34))
        Achado("170280", G);
    if (l.L(33) < zero && l.L(34) > zero)
        Achado("170290", G);
    if (InicioDoPeriodo17() && l.L(34) > zero)
        Achado("170300", G);
    ConfereTransportes(l.f17, 1, q, G, {Transportada{37, 74}});
    const QString qualificacao = RegDeclaracao.In_Qualificacao_PJ;
    const bool comLinhas17e27 = qualificacao != "1" && qualificacao != "4";
    ConfereTransportes(l.f17, 1, q, G, {Transportada{1, 34}});
    for (int linha = 5; linha <= 15; ++linha)
        ConfereTransportes(l.f17, 1, q, G, {Transportada{linha, 26 + 2 * linha, Quando::Difere}});
    if (comLinhas17e27)
        ConfereTransportes(l.f17, 1, q, G, {Transportada{17, 58, Quando::Difere}});
    for (int i = 0; i < 6; ++i)
        ConfereTransportes(l.f17, 1, q, G,
                           {Transportada{LinhasDeducao17[i], 59 + 2 * i, Quando::Difere}});
    if (comLinhas17e27)
        ConfereTransportes(l.f17, 1, q, G, {Transportada{27, 71, Quando::Difere}});
}

// Applies the rules of Gerais17 to both columns where they exist for both, and adds the
// compensation between the activities. G marks findings of column 1, R those of column 2.
void Rurais17(const Leitor17 &l, const QString &forma05) {
    const int q = TrimestreVerificado;
    const Lugar P = NoPeriodo(q);
    const Lugar G = NoRotulo(RotuloAtividadeGeral);
    const Lugar R = NoRotulo(RotuloAtividadeRural);
    const Moeda zero, um = Moeda::DeInteiro(1);
    const auto L2 = [&](int n) { return l.L(n, 2); };
    // The floors taken from sheets 04 and 05 are tested only for form 05A here, so the other
    // branches of BaseAbaixoDaFicha05 are not reached from this method.
    if (forma05 == "05A") {
        if (l.L(2) < l.L04(11, 2) + l.L04(34, 2) + l.L05(23) - um)
            Achado("173510", G, 42);
        if (L2(2) < l.L05(46) - um)
            Achado("173515", R, 43);
        if (BaseAbaixoDaFicha05(l, forma05))
            Achado("173520", G, 44);
        if (L2(3) < Leitor17::S05("Linha_35+Linha_41+Linha_42+Linha_44") - um)
            Achado("173525", R, 45);
    }
    if (AcimaDaTaxa(l.L(34) + l.L(35), TaxaCompensacao17, l.L(30)) && l.L(33) > zero)
        Achado("173550", G, 46);
    if (AcimaDaTaxa(L2(34), TaxaCompensacao17, L2(30)) && L2(33) > zero)
        Achado("173555", R, 47);
    CompensacaoDaBase(l, "173", P);
    const QString apuracao = RegDeclaracao.In_Forma_Apuracao;
    const QString codigo24 = apuracao == "1" ? "173110" : apuracao == "2" && q == 4 ? "173120" : "";
    if (!codigo24.isEmpty() && l.L(24) > zero)
        Achado(codigo24, G);
    if (!codigo24.isEmpty() && L2(24) > zero)
        Achado(codigo24, R);
    if (L2(24) > zero)
        Achado("173090", R);
    for (int c = 1; c <= 2; ++c) {
        const Moeda s = Leitor17::Compensacoes(c);
        if (s > zero && l.L(39, c) < s)
            Achado("170100", c == 1 ? G : R);
    }
    {
        // Each activity may absorb the other's negative base: b takes the rural loss c into the
        // general column, d takes the general loss a into the rural one. An amount may exceed
        // neither the base that receives it nor the loss that supplies it. With a = 100, b = 30
        // and c = -20 the receiving side passes, but 20 < 30 gives 173150.
        const Moeda a = l.L(30), b = l.L(32), c = L2(30), d = L2(31);
        if (a >= zero && a < b)
            Achado("173130", G);
        if (b > zero && a < zero)
            Achado("173140", G);
        if (c < zero && -c < b)
            Achado("173150", G);
        if (b > zero && c > zero)
            Achado("173160", G);
        if (c >= zero && c < d)
            Achado("173210", R);
        if (d > zero && c < zero)
            Achado("173220", R);
        if (a < zero && -a < d)
            Achado("173230", R);
        if (a > zero && d > zero)
            Achado("173240", R);
    }
    // R8: lines that the rural activity does not fill.
    const int semRural[] = {5, 6, 11};
    for (int i = 0; i < 3; ++i)
        if (L2(semRural[i]) > zero)
            Registra(QString("1730%1").arg(60 + 10 * i), R, semRural[i]);
    // Asked once for both columns, since under form "2" a second call in the same quarter would
    // return false and the rural test would be lost.
    if (InicioDoPeriodo17()) {
        if (l.L(34) > zero || l.L(35) > zero)
            Achado("173190", G);
        if (L2(34) > zero || L2(35) > zero)
            Achado("173270", R);
    }
    if (l.L(33) >= zero && l.L(33) < l.L(34) + l.L(35))
        Achado("173170", G);
    if (l.L(33) < zero && l.L(34) + l.L(35) > zero)
        Achado("173180", G);
    if (L2(33) >= zero && L2(33) < L2(34) + L2(35))
        Achado("173250", R);
    if (L2(33) < zero && L2(34) + L2(35) > zero)
        Achado("173260", R);
    ConfereTransportes(l.f17, 2, q, R, {Transportada{31, 72, Quando::Acima}});
    ConfereTransportes(l.f17, 1, q, G, {Transportada{32, 73, Quando::Acima}, {37, 74}});
    ConfereTransportes(l.f17, 2, q, R, {Transportada{37, 75}});
    for (int c = 1; c <= 2; ++c) {
        const Lugar &lugar = c == 1 ? G : R;
        const int d = c - 1; // column 2 takes the next position
        ConfereTransportes(l.f17, c, q, lugar, {Transportada{1, 34 + d}});
        for (int linha = 5; linha <= 15; ++linha)
            ConfereTransportes(l.f17, c, q, lugar,
                               {Transportada{linha, 26 + 2 * linha + d, Quando::Difere}});
        for (int i = 0; i < 6; ++i)
            ConfereTransportes(l.f17, c, q, lugar,
                               {Transportada{LinhasDeducao17[i], 59 + 2 * i + d, Quando::Difere}});
    }
}
} // namespace

// Has to run before the first quarter of a run; a mark left from an earlier run would suppress the
// start check of form "2".
void InicioLimitesFicha17() {
    InicioPeriodo17Verificado = false;
}

// Only "0" selects the general set; any other value of In_AtivRural goes to the rural one.
void LimitesFicha17() {
    const Leitor17 leitor;
    const QString forma05 = Obtem_NumeroFicha("05");
    if (RegDeclaracao.In_AtivRural != "0")
        Rurais17(leitor, forma05);
    else
        Gerais17(leitor, forma05);
}

namespace {
constexpr double TaxaDeducao18 = 0.3;
constexpr double TaxaBonus18 = 0.01;
// Lines of 18A: the timely-payment bonus, the contribution due and the deductions from it (line
// 21 is the total to pay, not a deduction).
constexpr int LinhaBonus = 15;
const QString Deducoes18A = "Linha_17 + Linha_18 + Linha_19 + Linha_20 + Linha_22 + Linha_23";
} // namespace

// The sum grows across calls of LimitesFicha18, so it must be cleared before the first quarter of
// a run and not between quarters.
void InicioLimitesFicha18() {
    AcumuladoFicha18 = Moeda();
}

void LimitesFicha18() {
    const TabelaLimites &f18 = TabelaFichaLimites("18");
    const auto L = [&](int linha) { return LeValorLinha(f18, linha, 1); };
    const QString numero = NumeroFichaVerificada;
    const bool a = numero == "18A", b = numero == "18B";
    const int q = TrimestreVerificado;
    const QString quarto = QString::number(q) + "° Trimestre";
    // The label is empty for 18B under form "1"; a sheet number other than 18A or 18B leaves the
    // label as it was.
    if (a)
        RotuloPeriodoVerificado = quarto;
    else if (b)
        RotuloPeriodoVerificado = RegDeclaracao.In_Forma_Apuracao == "1" ? QString() : quarto;
    const Lugar lugar = NoPeriodo(q);
    const bool arbitrado = Marcado(RegDeclaracao.In_Trimestres_Arbitramento, q);
    const bool presumido = Marcado(RegDeclaracao.In_Trimestres_Presumido, q);

    if (a) {
        // An arbitrated quarter takes its base from sheet 15 and wins over the presumed flag when
        // both are set. With neither flag there is no base, and the comparison is skipped.
        Moeda base;
        if (arbitrado)
            base = SomaTrimestre(15, "Linha_11+Linha_13+Linha_17", q, 1);
        else if (presumido)
            base = SomaTrimestre(14, "Linha_10+Linha_12+Linha_16", q, 1);
        if ((arbitrado || presumido) && L(10) < base)
            Achado("180510", lugar, 50);
        if (L(10) < L(12))
            Achado("180530", lugar, 51);
    }
    if (b && L(3).ParaDouble() >
                 Moeda::DeDouble(TaxaDeducao18 * L(2).ParaDouble()).Arredonda(2).ParaDouble())
        Achado("181540", lugar, 52);
    if (a && RegDeclaracao.In_Forma_Tributacao != "3") {
        if (presumido)
            AcumuladoFicha18 +=
                Moeda::DeDouble(SomaTrimestre(18, "Linha_13", q, 1).ParaDouble() * TaxaBonus18);
        if (q == 4) {
            if (L(LinhaBonus) < AcumuladoFicha18) {
                Achado("180540", lugar, 53);
                AcumuladoFicha18 = Moeda();
            }
        }
    }
    if (a) {
        if (L(16) < SomaTrimestre(18, Deducoes18A, q))
            Registra("180050", lugar);
        // The match is exact and without slack, so a difference either way is a finding. This test
        // and the next are independent: a quarter with both flags is compared with sheet 14 and
        // with sheet 15, unlike the base above.
        if (presumido && SomaTrimestre(14, "Linha_01+Linha_02+Linha_03+Linha_04", q) != L(1) + L(2))
            Registra("180060", lugar);
        if (arbitrado &&
            SomaTrimestre(15, "Linha_01+Linha_02+Linha_03+Linha_04+Linha_05", q) != L(1) + L(2))
            Registra("180070", lugar);
        ConfereTransportes(f18, 1, q, lugar, {Transportada{3, 76, Quando::Difere}, {14, 84}});
        ConfereTransportes(f18, 1, q, lugar,
                           {Transportada{4, 77, Quando::Difere},
                            {5, 78, Quando::Difere},
                            {7, 79, Quando::Difere},
                            {8, 80, Quando::Difere},
                            {9, 81, Quando::Difere},
                            {11, 82, Quando::Difere},
                            {12, 83}});
    }
    if (b)
        ConfereTransportes(f18, 1, q, lugar, {Transportada{2, 84}});
}

} // namespace zovi
