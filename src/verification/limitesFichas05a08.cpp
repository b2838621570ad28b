// Legal limits of sheets 05 (operating expenses), 06 (income statement), 07 (inflationary
// profit) and 08 (exploration profit), quarter by quarter.
#include "verification/limitesFichas05a18.h"

#include "store/declaracaoCorrente.h"
#include "store/tabelasDeclaracao.h"

namespace zovi {

using namespace limites;

namespace {
// Applied to the linha1 line of each sheet 05 form, in check 1.
constexpr double TaxaDoacoes = 0.015;
// Applied to the linha2 line, in check 2.
constexpr double TaxaEnsino = 0.02;

// Only the exact text "1" counts as rural. Sheets 05, 06 and 07 choose their lines and message
// codes by it.
bool Rural() {
    return RegDeclaracao.In_AtivRural == "1";
}

// Lines of sheet 05 by form: the base line of sheet 06, the lines of checks 1, 2, 3 and 5.
struct Forma05 {
    const char *numero;
    // Becomes the third character of the message code, and '0' also switches on the checks that
    // only form 05A has.
    QChar variante;
    int base06, linha1, linha2, linha3, linha5;
};
const Forma05 Formas05[] = {
    {"05A", '0', 41, 7, 8, 9, 24},
    {"05B", '1', 49, 8, 9, 10, 24},
    {"05C", '2', 21, 12, 13, 14, 2},
};

// Column 2 of the line below column 1 less the legal share of the base.
bool AbaixoDaParcela(const TabelaLimites &f05, int linha, Moeda base, double taxa) {
    const Moeda a = LeValorLinha(f05, linha, 1);
    const Moeda w = LeValorLinha(f05, linha, 2);
    // A negative base gives no share at all, so the whole of column 1 must then appear in column
    // 2.
    if (base >= Moeda())
        return AbaixoDoLimite(w, a - LimitePercentual(base, taxa));
    return w < a;
}

// Equals the share check with a share of nothing: column 2 may not be below column 1.
bool ColunasInvertidas(const TabelaLimites &f05, int linha) {
    return LeValorLinha(f05, linha, 2) < LeValorLinha(f05, linha, 1);
}
} // namespace

// Finds the form's row in Formas05, then runs the checks on that row's lines. A form without a row
// gets no checks.
void LimitesFicha05() {
    const TabelaLimites &f05 = TabelaFichaLimites("05");
    const TabelaLimites &f06 = TabelaFichaLimites("06");
    const Forma05 *forma = nullptr;
    for (const Forma05 &f : Formas05)
        if (NumeroFichaVerificada == f.numero)
            forma = &f;
    if (!forma)
        return;
    // The rural set exists for form 05A only; 05B and 05C keep their own variant even in a rural
    // declaration.
    const bool rural = forma->variante == '0' && Rural();
    // Check "510" thus becomes "050510" on 05A, "053510" on a rural 05A and "051510" on 05B.
    const QString prefixo = QString("05") + (rural ? QChar('3') : forma->variante);
    const Lugar lugar = NoPeriodo(TrimestreVerificado);
    // Records the message and marks its fiscal parameter together, so that the two stay paired for
    // each check.
    const auto achado = [&](const char *numero, int pf) {
        Registra(prefixo + numero, lugar);
        MarcaParametroFiscal(pf);
    };
    // The two bases differ: check 1 adds both expense lines to the sheet 06 value, check 2 only
    // the second. With 100000, 1000 and 2000 they are 103000 and 102000, giving shares of 1545 and
    // 2040.
    const Moeda base06 = LeValorLinha(f06, forma->base06, 1);
    const Moeda l1 = LeValorLinha(f05, forma->linha1, 1);
    const Moeda l2 = LeValorLinha(f05, forma->linha2, 1);
    if (AbaixoDaParcela(f05, forma->linha1, base06 + l1 + l2, TaxaDoacoes))
        achado("510", 1);
    if (AbaixoDaParcela(f05, forma->linha2, base06 + l2, TaxaEnsino))
        achado("520", 2);
    if (ColunasInvertidas(f05, forma->linha3))
        achado("530", 3);
    if (forma->variante == '0') {
        if (ColunasInvertidas(f05, 23))
            achado("540", 4);
        if (rural && ColunasInvertidas(f05, 46))
            achado("545", 5);
    }
    if (ColunasInvertidas(f05, forma->linha5))
        achado("550", 6);
    if (rural && ColunasInvertidas(f05, 47))
        achado("555", 7);
}

// The branches exclude one another by form and rural flag, so a quarter gets at most one message
// from here.
void LimitesFicha06() {
    const TabelaLimites &f06 = TabelaFichaLimites("06");
    const auto zero = [&](int linha, int coluna) {
        return LeValorLinha(f06, linha, coluna).EhZero();
    };
    QString codigo;
    if (NumeroFichaVerificada == "06A" && !Rural() && zero(51, 1))
        codigo = "060070";
    else if (NumeroFichaVerificada == "06A" && Rural() && zero(51, 1) && zero(51, 2))
        codigo = "063070";
    else if (NumeroFichaVerificada == "06B" && zero(59, 1))
        codigo = "061070";
    else if (NumeroFichaVerificada == "06C" && zero(31, 1))
        codigo = "062070";
    if (!codigo.isEmpty())
        Registra(codigo, NoPeriodo(TrimestreVerificado));
}

namespace {
// Lines 14 and 15 (and 18 in the rural set) under forms of taxation "4" and "9".
QString CodigoRegimeFicha07(const TabelaLimites &f07, std::initializer_list<int> linhas,
                            const QString &prefixo) {
    bool algumaPositiva = false;
    // Neither condition in the loop depends on the line, so every positive line leads to the same
    // result. It stays Nenhum when no line is positive, or when assessment is "2" without an
    // earlier arbitration.
    enum { Nenhum, Anual, ArbitradoAntes } resultado = Nenhum;
    for (const int linha : linhas) {
        if (LeValorLinha(f07, linha, 1) <= Moeda())
            continue;
        algumaPositiva = true;
        if (RegDeclaracao.In_Forma_Apuracao != "2")
            resultado = Anual;
        else if (ArbitramentoAnterior())
            resultado = ArbitradoAntes;
    }
    // Taxation "4" can give either code. Taxation "9" ignores In_Forma_Apuracao and gives only
    // "030".
    if (RegDeclaracao.In_Forma_Tributacao == "4") {
        if (resultado == ArbitradoAntes)
            return prefixo + "030";
        if (resultado == Anual)
            return prefixo + "040";
    } else if (RegDeclaracao.In_Forma_Tributacao == "9" && algumaPositiva &&
               ArbitramentoAnterior()) {
        return prefixo + "030";
    }
    return {};
}

// Whether the carried values of sheet 07 are compared in the quarter; the rural set reads each
// quarter's assessment code, the general set the first quarter's.
bool CondicaoRegimeFicha07(bool rural) {
    const QString tributacao = RegDeclaracao.In_Forma_Tributacao;
    const int q = TrimestreVerificado;
    if (tributacao == "1" || tributacao == "8")
        return true;
    if (tributacao == "4")
        return RegDeclaracao.In_Forma_Apuracao == "2" &&
               q < RegDeclaracao.Pri_Trimestre_Arbitramento;
    if (tributacao == "9") {
        const QString apuracao = RegDeclaracao.In_Trimestres_Apuracao_IR_CSLL.texto();
        // The text holds one character per quarter. With "1222" in quarter 2, the rural set reads
        // "2" and compares, while the general set reads the first "1" and does not.
        const int posicao = rural ? q : 1;
        return q < RegDeclaracao.Pri_Trimestre_Arbitramento && apuracao.mid(posicao - 1, 1) == "2";
    }
    return false;
}
} // namespace

void LimitesFicha07() {
    const TabelaLimites &f07 = TabelaFichaLimites("07");
    const auto L = [&](int linha) { return LeValorLinha(f07, linha, 1); };
    const bool rural = Rural();
    const QString prefixo = rural ? "073" : "070";
    const int q = TrimestreVerificado;
    const Lugar lugar = NoPeriodo(q);
    const Moeda zero;

    if (!L(4).EhZero() && L(10).ParaDouble() / L(4).ParaDouble() * 100 > 999.9999)
        Registra(prefixo + "010", lugar);
    const Moeda encerrado = rural ? L(13) + L(17) : L(13);
    if (encerrado > zero && (L(4) + L(10)).EhZero())
        Registra(prefixo + "020", lugar);
    const QString regime = rural ? CodigoRegimeFicha07(f07, {14, 15, 18}, prefixo)
                                 : CodigoRegimeFicha07(f07, {14, 15}, prefixo);
    if (!regime.isEmpty())
        Registra(regime, lugar);
    // Catches a total missing although a part is positive, and a positive total whose parts add up
    // to zero. Amounts are not reconciled: parts of 100 and 50 with a total of 30 pass.
    const auto incoerente = [&](int a, int b, int total) {
        return ((L(a) > zero || L(b) > zero) && L(total).EhZero()) ||
               ((L(a) + L(b)).EhZero() && L(total) > zero);
    };
    if (incoerente(12, 13, 14))
        Registra(prefixo + "070", lugar);
    if (rural && incoerente(16, 17, 18))
        Registra("073080", lugar);
    if (L(12) < L(13))
        Registra(prefixo + "090", lugar);
    if (rural && L(16) < L(17))
        Registra("073100", lugar);
    if (CondicaoRegimeFicha07(rural)) {
        if (rural)
            ConfereTransportes(f07, 1, q, lugar, {14, 18});
        else
            ConfereTransportes(f07, 1, q, lugar, {14});
    }
}

void LimitesFicha08() {
    const TabelaLimites &f08 = TabelaFichaLimites("08");
    const TabelaLimites &f06 = TabelaFichaLimites("06");
    const auto L = [&](int linha) { return LeValorLinha(f08, linha, 1); };
    // Sheet 08 is compared with both columns of the sheet 06 line added together.
    const auto L06 = [&](int linha) {
        return LeValorLinha(f06, linha, 1) + LeValorLinha(f06, linha, 2);
    };
    const int q = TrimestreVerificado;
    const Lugar lugar = NoPeriodo(q);
    const Moeda zero;

    if (L(3) > zero)
        Registra("080005", lugar);
    if (!L(31).EhZero() &&
        SomaTrimestre(8,
                      "Linha_01+Linha_02+Linha_03+Linha_04+Linha_05+Linha_06+Linha_07+"
                      "Linha_08+Linha_09",
                      q)
            .EhZero())
        Registra("080010", lugar);
    if (L(16) > zero && L(16) != L06(32))
        Registra("080030", lugar);
    if (L(27) > zero && L(27) != L06(20))
        Registra("080050", lugar);
    // Plain line numbers select the overload without ParametroValor positions, so these lines only
    // give difference messages.
    ConfereTransportes(f08, 1, q, lugar, {32, 33, 34, 35, 36, 37, 38, 39, 40, 12, 15, 23, 25, 29});
    ConfereTransportes(f08, 1, q, lugar, {11, 13, 14, 18, 24, 26});
}

} // namespace zovi
