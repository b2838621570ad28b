// Legal limits of sheet 09, the real profit, in its general forms 09A, 09B, 09C and the rural
// form of 09A.
#include "verification/limitesFichas05a18.h"

#include "store/declaracaoCorrente.h"
#include "store/estadoPrograma.h"
#include "store/tabelasDeclaracao.h"

namespace zovi {

using namespace limites;

namespace {
constexpr double TaxaCompensacao = 0.3;
const QString NaturezaSemLimite = "2143";
const QString AtividadeSemLimite = "65242";

// Lines in their column on sheet 09 and the sheets it is tied to, for the quarter examined.
struct Leitor09 {
    const TabelaLimites &f09 = TabelaFichaLimites("09");
    const TabelaLimites &f06 = TabelaFichaLimites("06");
    const TabelaLimites &f08 = TabelaFichaLimites("08");
    const TabelaLimites &f04 = TabelaFichaLimites("04");
    Moeda L(int n, int c = 1) const { return LeValorLinha(f09, n, c); }
    Moeda Lq(int n, int q, int c = 1) const { return LeValorLinha(f09, n, c, q); }
    Moeda L06(int n, int c = 1) const { return LeValorLinha(f06, n, c); }
    Moeda L08(int n) const { return LeValorLinha(f08, n, 1); }
    Moeda L04(int n) const { return LeValorLinha(f04, n, 1); }
    // Both columns: general and rural activity.
    Moeda A(int n) const { return L(n) + L(n, 2); }
    Moeda A06(int n) const { return L06(n) + L06(n, 2); }
};

bool Rural() {
    return RegDeclaracao.In_AtivRural == "1";
}
bool TributacaoReal() {
    return RegDeclaracao.In_Forma_Tributacao == "1";
}
bool ExploracaoLucro() {
    return RegDeclaracao.In_Lucro_Exploracao == "1";
}
bool SemLimiteDeAdicoes() {
    return RegDeclaracao.Co_Natureza_Juridica.semBrancos() == NaturezaSemLimite ||
           RegDeclaracao.Co_Atividade_Economica.texto().left(5) == AtividadeSemLimite;
}

// Runs the period-start check of the quarter at most once under quarterly assessment: true when
// it runs and the period does not start on 1 January.
bool InicioDoPeriodo(bool &verificado) {
    const QString apuracao = RegDeclaracao.In_Forma_Apuracao;
    const QString arbitrados = RegDeclaracao.In_Trimestres_Arbitramento.texto();
    const bool roda =
        apuracao == "1" ||
        (apuracao == "2" && arbitrados.mid(TrimestreVerificado - 1, 1) == "0" && !verificado);
    if (!roda)
        return false;
    verificado = true;
    return PeriodoIniciaDepoisDeJaneiro();
}

// The losses of quarters 1 to 3 not compensated in quarters 2 to 4.
void CompensacaoDePrejuizos(const Leitor09 &l) {
    if (!TributacaoReal() || RegDeclaracao.In_Forma_Apuracao != "2" || TrimestreVerificado != 4)
        return;
    const QString numero = NumeroFichaVerificada;
    int compensacao = 0, prejuizo = 0, colunas = 1;
    QString codigo;
    Lugar lugar = NoPeriodo(4);
    if (numero == "09A") {
        compensacao = 6;
        prejuizo = 30;
        colunas = Rural() ? 2 : 1;
        codigo = Rural() ? "093520" : "090520";
        lugar = {RotuloAtividadeGeral, 4};
    } else if (numero == "09B" || numero == "09C") {
        compensacao = 5;
        prejuizo = numero == "09B" ? 26 : 27;
        codigo = RegDeclaracao.In_Qualificacao_PJ == "2" ? "091520" : "092520";
    } else {
        return;
    }
    Moeda compensado, perdido;
    for (int c = 1; c <= colunas; ++c)
        for (int q = 1; q <= 3; ++q) {
            compensado += l.Lq(compensacao, q + 1, c);
            perdido += l.Lq(prejuizo, q, c);
        }
    if (compensado < perdido) {
        Registra(codigo, lugar);
        MarcaParametroFiscal(9);
    }
}

// The period's loss on line n under the assessment: annual in any quarter, quarterly in the 4th.
void PrejuizoNoPeriodo(Moeda valor, const QString &prefixo, const Lugar &lugar) {
    if (valor <= Moeda())
        return;
    if (RegDeclaracao.In_Forma_Apuracao == "1")
        Registra(prefixo + "060", lugar);
    else if (RegDeclaracao.In_Forma_Apuracao == "2" && TrimestreVerificado == 4)
        Registra(prefixo + "070", lugar);
}

void Gerais09(const Leitor09 &l) {
    const QString numero = NumeroFichaVerificada;
    const int q = TrimestreVerificado;
    const Lugar P = NoPeriodo(q);
    const Lugar G{RotuloAtividadeGeral, q};
    const Moeda zero;
    const auto achado = [](const QString &codigo, const Lugar &lugar, int pf = 0) {
        Registra(codigo, lugar);
        MarcaParametroFiscal(pf);
    };
    const bool a = numero == "09A", b = numero == "09B", c = numero == "09C";
    if (!a && !b && !c)
        return;
    const QString prefixo = a ? "090" : b ? "091" : "092";

    // G1 to G8: additions, exclusions and compensations against the income statement.
    if ((a && l.L(11) < l.L06(40)) || (b && l.L(10) < l.L06(48)) || (c && l.L(10) < l.L06(17)))
        achado(prefixo + "530", P, 10);
    if (a && l.L(15) < l.L06(49))
        achado("090550", G, 11);
    if ((b && l.L(13) < l.L06(57)) || (c && l.L(14) < l.L06(29)))
        achado(prefixo + "550", P, 11);
    if (a && l.L(18) < l.L06(33) - l.L06(21))
        achado("090560", G, 13);
    if (a && l.L(19) < l.L06(34))
        achado("090570", G, 14);
    if (!SemLimiteDeAdicoes() && ((a && l.L(27) > zero) || (b && l.L(23) > zero)))
        achado(prefixo + "580", P, 15);
    const Moeda um = Moeda::DeInteiro(1);
    if ((a && l.L(28) + l.L(29) > l.L06(26) + l.L06(27) + um) ||
        (b && l.L(24) + l.L(25) > l.L06(38) + l.L06(39) + um) ||
        (c && l.L(25) + l.L(26) > l.L06(9) + um))
        achado(prefixo + "590", G, 16);
    if (a && l.L(35) > zero && l.L06(21) > zero && l.L06(33) > zero &&
        l.L06(21) - l.L06(33) < l.L(35))
        achado("090600", G, 18);
    if (a && l.L(40) > zero && AcimaDaTaxa(l.L(44) + l.L(46), TaxaCompensacao, l.L(40)))
        achado("090610", G, 19);
    if (b && l.L(35) > zero && AcimaDaTaxa(l.L(36), TaxaCompensacao, l.L(35)))
        achado("091610", P, 19);
    if (c && l.L(36) > zero && AcimaDaTaxa(l.L(37), TaxaCompensacao, l.L(36)))
        achado("092610", P, 19);

    // G9 to G12: the period's loss and its compensation.
    PrejuizoNoPeriodo(l.L(a ? 30 : b ? 26 : 27), prefixo, a ? G : P);
    if (a) {
        const Moeda s = SomaTrimestre(9, "Linha_44 + Linha_46 + Linha_47", q, 1);
        if (l.L(43) >= zero && l.L(43) < s)
            achado("090120", G);
        if (l.L(43) < zero && s > zero)
            achado("090130", G);
    }
    if (InicioDoPeriodo(InicioPeriodoVerificado)) {
        if (a && (l.L(44) > zero || l.L(46) > zero || l.L(47) > zero))
            achado("090140", G);
        if ((b && l.L(36) > zero) || (c && l.L(37) > zero))
            achado(prefixo + "140", P);
    }
    if (b || c) {
        const Moeda base = l.L(b ? 35 : 36), compensado = l.L(b ? 36 : 37);
        if (compensado > zero && base.EhZero())
            achado(prefixo + "120", P);
        if (base < zero && compensado > zero)
            achado(prefixo + "130", P);
    }

    // G13 to G15: lines taken from the other sheets.
    if (a) {
        if (l.L(8) > zero && l.L(8) != l.L06(32))
            achado("090020", P);
        if (l.L(31) > zero && l.L(31) != l.L06(20))
            achado("090040", P);
    } else {
        struct Par {
            int linha09, linha, ficha;
            const char *numero;
        };
        const Par pares[] = {{7, b ? 46 : 15, 6, "020"},
                             {b ? 27 : 28, b ? 40 : 5, 6, "040"},
                             {b ? 17 : 21, b ? 18 : 14, b ? 4 : 6, "025"},
                             {b ? 30 : 32, b ? 32 : 4, 6, "075"}};
        for (const Par &p : pares)
            if (l.L(p.linha09) != (p.ficha == 4 ? l.L04(p.linha) : l.L06(p.linha)))
                achado(prefixo + p.numero, P);
    }
    if (a && ExploracaoLucro()) {
        const auto difere = [&](int linha09, int linha08) {
            return l.L(linha09) != l.L08(linha08) && (l.L(linha09) > zero || l.L08(linha08) > zero);
        };
        if (difere(9, 17))
            achado("090030", P);
        if (difere(32, 28))
            achado("090050", P);
        if (difere(8, 16))
            achado("090015", P);
        if (difere(31, 27))
            achado("090035", P);
    }

    // G16, G17: carried values.
    if (a) {
        ConfereTransportes(l.f09, 1, q, G, {Transportada{10, 9}});
        const bool linha4 = RegDeclaracao.Co_Natureza_Juridica.semBrancos() != NaturezaSemLimite;
        ConfereTransportes(l.f09, 1, q, G, {Transportada{1, 1}, {2, 3}, {3, 5}});
        if (linha4)
            ConfereTransportes(l.f09, 1, q, G, {Transportada{4, 7}});
        ConfereTransportes(l.f09, 1, q, G, {Transportada{16}, {25, 11, Quando::Acima}});
    } else {
        ConfereTransportes(l.f09, 1, q, G, {Transportada{1, 1}, {2, 5}, {3, 7}, {9, 9}});
        ConfereTransportes(l.f09, 1, q, G, {b ? 14 : 15});
    }
}

void Rurais09(const Leitor09 &l) {
    if (NumeroFichaVerificada != "09A")
        return;
    const int q = TrimestreVerificado;
    const Lugar P = NoPeriodo(q);
    const Lugar G{RotuloAtividadeGeral, q};
    const Lugar R{RotuloAtividadeRural, q};
    const Moeda zero;
    const Moeda um = Moeda::DeInteiro(1);
    const auto achado = [](const QString &codigo, const Lugar &lugar, int pf = 0) {
        Registra(codigo, lugar);
        MarcaParametroFiscal(pf);
    };

    if (l.A(11) < l.A06(40))
        achado("093530", G, 10);
    if (l.L(15) < l.L06(49))
        achado("093550", G, 11);
    if (l.L(15, 2) < l.L06(49, 2))
        achado("093555", R, 12);
    if (l.A(18) < l.A06(33) - l.A06(21))
        achado("093560", G, 13);
    if (l.A(19) < l.A06(34))
        achado("093570", G, 14);
    if (!SemLimiteDeAdicoes() && l.A(27) > zero)
        achado("093580", P, 15);
    if (l.L(28) + l.L(29) > l.L06(26) + l.L06(27) + um)
        achado("093590", G, 16);
    if (l.L(28, 2) + l.L(29, 2) > l.L06(26, 2) + l.L06(27, 2) + um)
        achado("093595", R, 17);
    {
        const Moeda a = l.A06(21), b = l.A06(33), c = l.A(35);
        if (a > zero && b > zero && c > zero && a - b < c)
            achado("093600", G, 18);
    }
    if (l.L(43) > zero && AcimaDaTaxa(l.L(44) + l.L(46), TaxaCompensacao, l.L(40)))
        achado("093610", G, 19);
    if (l.L(43, 2) > zero && AcimaDaTaxa(l.L(44, 2), TaxaCompensacao, l.L(40, 2)))
        achado("093615", R, 20);
    if (ExploracaoLucro() && l.A(25) > zero && l.L08(38) != l.A(25))
        achado("093010", P);
    PrejuizoNoPeriodo(l.L(30), "093", G);

    // R11 to R14: the compensation of each activity's loss by the other's profit.
    const Moeda l40 = l.L(40), l40r = l.L(40, 2), l41r = l.L(41, 2), l42 = l.L(42);
    if (l40 >= zero && l40 < l42)
        achado("093080", G);
    if (l40r >= zero && l40r < l41r)
        achado("093220", R);
    if (l40r < zero && l41r > zero)
        achado("093230", R);
    if (l40 < zero && l42 > zero)
        achado("093090", G);
    if (l40 < zero && -l40 < l41r)
        achado("093240", R);
    if (l40 > zero && l41r > zero)
        achado("093250", R);
    if (l40r < zero && -l40r < l42)
        achado("093100", G);
    if (l42 > zero && l40r > zero)
        achado("093110", G);
    const QString compensacoes = "Linha_44 + Linha_45 + Linha_46 + Linha_47";
    const Moeda s1 = SomaTrimestre(9, compensacoes, q, 1);
    const Moeda s2 = SomaTrimestre(9, compensacoes, q, 2);
    if (l.L(43) >= zero && l.L(43) < s1)
        achado("093120", G);
    if (l.L(43) < zero && s1 > zero)
        achado("093130", G);
    if (l.L(43, 2) >= zero && l.L(43, 2) < s2)
        achado("093260", R);
    if (l.L(43, 2) < zero && s2 > zero)
        achado("093270", R);

    if (InicioDoPeriodo(InicioPeriodoVerificado)) {
        if (l.L(44) > zero || l.L(46) > zero || l.L(47) > zero)
            achado("093140", G);
        if (l.L(44, 2) > zero || l.L(45, 2) > zero || l.L(46, 2) > zero || l.L(47, 2) > zero)
            achado("093280", R);
    }
    if (ExploracaoLucro()) {
        const auto difere = [&](Moeda s, int linha08) {
            return s != l.L08(linha08) && (s > zero || l.L08(linha08) > zero);
        };
        if (difere(l.A(9), 17))
            achado("093030", P);
        if (difere(l.A(32), 28))
            achado("093050", P);
    }
    // R17: lines that the rural activity does not fill.
    const int semRural[] = {5, 6, 11, 18, 19, 30, 35};
    for (int i = 0; i < 7; ++i)
        if (l.L(semRural[i], 2) > zero)
            Registra(QString("093%1").arg(150 + 10 * i), R, semRural[i]);
    if (l.L(8) > zero && l.L(8) != l.L06(32))
        achado("093020", G);
    if (l.L(8, 2) > zero && l.L(8, 2) != l.L06(32, 2))
        achado("093165", R);
    if (l.L(31) > zero && l.L(31) != l.L06(20))
        achado("093040", G);
    if (l.L(31, 2) > zero && l.L(31, 2) != l.L06(20, 2))
        achado("093205", R);
    const auto difereExploracao = [&](Moeda s, int linha08) {
        return (ExploracaoLucro() && s > zero && s != l.L08(linha08)) ||
               (l.L08(linha08) > zero && s != l.L08(linha08));
    };
    if (difereExploracao(l.A(8), 16))
        achado("093015", P);
    if (difereExploracao(l.A(31), 27))
        achado("093035", P);

    // R21, R22: carried values of both columns.
    ConfereTransportes(l.f09, 1, q, G, {Transportada{42, 13, Quando::Acima}, {10, 9}});
    ConfereTransportes(l.f09, 2, q, R, {Transportada{41, 12, Quando::Acima}, {10, 10}});
    const bool linha4 = RegDeclaracao.Co_Natureza_Juridica.semBrancos() != NaturezaSemLimite;
    for (int c = 1; c <= 2; ++c) {
        const Lugar &lugar = c == 1 ? G : R;
        const int d = c - 1; // column 2 takes the next position
        ConfereTransportes(l.f09, c, q, lugar, {Transportada{1, 1 + d}, {2, 3 + d}, {3, 5 + d}});
        if (linha4)
            ConfereTransportes(l.f09, c, q, lugar, {Transportada{4, 7 + d}});
        ConfereTransportes(l.f09, c, q, lugar, {16});
    }
}
} // namespace

void InicioLimitesFicha09() {
    InicioPeriodoVerificado = false;
    if (!TributacaoReal())
        return;
    const Moeda disponibilizados =
        SomaCampoDeclaracao(aTabelasFichas.at(43), "Va_Lucros_Disponibilizados");
    const QString tabela = aTabelasFichas.at(9);
    const QString numero = NumeroFichaVerificada;
    const auto coluna = [&](int c) {
        return SomaCampoDeclaracao(tabela, "Linha_05", "In_Coluna = ?", {c});
    };
    if (Rural()) {
        // The label is the one the income statement's walk left in this run, if any.
        if (numero == "09A" && coluna(1) + coluna(2) < disponibilizados) {
            Registra("093510", NoRotulo(RotuloAtividadeGeral));
            MarcaParametroFiscal(8);
        }
        return;
    }
    Moeda declarados;
    if (numero == "09A")
        declarados = coluna(1);
    else if (numero == "09B" || numero == "09C")
        declarados = SomaCampoDeclaracao(tabela, "Linha_04");
    else
        return;
    if (declarados < disponibilizados) {
        RegistraFicha(numero == "09A" ? "090510" : numero == "09B" ? "091510" : "092510");
        MarcaParametroFiscal(8);
    }
}

void LimitesFicha09() {
    const Leitor09 leitor;
    CompensacaoDePrejuizos(leitor);
    if (Rural())
        Rurais09(leitor);
    else
        Gerais09(leitor);
}

} // namespace zovi
