/*
 * Checks one month of the PIS/Pasep sheets 20, 21 and 22 and stores a finding for each broken
 * rule. The month and its label come from MesVerificado and RotuloPeriodoVerificado, which must be
 * set before a check is called. The sheets are tested against one another as well: 20 reads totals
 * of 21, 21 reads the export line of 20, and with differentiated rates the product sheets of
 * family 23 enter the comparisons. Code 001430 marks a value that differs from the carried or
 * computed one, whichever way it differs.
 */
#include "verification/limitesFichas20a58.h"

#include "store/declaracaoCorrente.h"
#include "store/pendencias.h"

namespace zovi {

using namespace pisCofins;

namespace {
// PIS/Pasep rate on the credits of sheet 20, in ten-thousandths (1.65 %).
constexpr int AliquotaCreditoPis = 165;

Moeda Linha(const QString &ficha, int linha, int coluna = 1) {
    return LeValorLinha(TabelaFichaLimites(ficha), linha, coluna);
}

// The finding of the month with the sequence text, and the line when one is given.
void GravaPendenciaMes(const QString &codigo, const QString &texto, int linha = 0) {
    GravaPendencia(codigo, FichaVerificada, texto, linha, MesVerificado);
}

// The comparison is exact. The column selects both the sheet's value and the carried one, but the
// finding names only the line, so the text has to tell the columns apart.
void CompararTransporte(const QString &ficha, int linha, int coluna, const QString &texto) {
    if (Linha(ficha, linha, coluna) != LeValorTransporte(linha, coluna, MesVerificado))
        GravaPendenciaMes("001430", texto, linha);
}

// Σ of the lines over sheet 21's rows of the month and column.
Moeda Soma21(const std::vector<int> &linhas, int coluna) {
    return SomaLinhasPeriodo(TabelaFichaLimites("21"), linhas, coluna);
}
// Σ of the lines over sheet 22's rows of the month, every column.
Moeda Soma22(const std::vector<int> &linhas) {
    return SomaLinhasPeriodo(TabelaFichaLimites("22"), linhas);
}

} // namespace

// Column 1 is the internal market and column 2 the export side, each with its own label.
void LimitesFicha20() {
    const QString mi = RotuloPeriodoVerificado + MercadoInterno;
    const QString ex = RotuloPeriodoVerificado + Exportacao;
    const auto l = [](int linha, int coluna = 1) { return Linha("20", linha, coluna); };

    for (const int coluna : {1, 2}) {
        const QString &texto = coluna == 1 ? mi : ex;
        const Moeda limite = CentavosDaTaxa(l(14, coluna), AliquotaCreditoPis);
        if (l(15, coluna) > limite)
            GravaPendenciaMes("200010", texto);
        if (l(15, coluna) != limite)
            GravaPendenciaMes("001430", texto, 15);
    }
    if (!Zero(l(24)) && Zero(Linha("21", 8)))
        GravaPendenciaMes("200030", mi);
    if (Zero(l(25)) && !Zero(Linha("21", 22)))
        GravaPendenciaMes("200040", mi);
    if (l(29).ParaDouble() < 0)
        GravaPendenciaMes("200060", mi);
    else if (l(29) < l(30))
        GravaPendenciaMes("200070", mi);
    if (!Diferenciadas()) {
        if (l(30) < Linha("21", 28))
            GravaPendenciaMes("200100", mi);
    } else if (l(30) < Linha("21", 28) + MercadoInternoProdutosMes("23")) {
        GravaPendenciaMes("200090", mi);
    }
    if (l(29, 2).ParaDouble() < 0)
        GravaPendenciaMes("200060", ex);
    else if (l(29, 2) < l(30, 2) + l(31, 2) + l(32, 2))
        GravaPendenciaMes("200080", ex);
    const Moeda exportacao21 = Linha("21", 43) + Linha("21", 43, 2);
    if (!Diferenciadas()) {
        if (l(30, 2) < exportacao21)
            GravaPendenciaMes("200120", ex);
    } else if (l(30, 2) < exportacao21 + ExportacaoProdutosMes("23")) {
        GravaPendenciaMes("200110", ex);
    }
    // The first real-profit month starts its balance afresh.
    const int primeiroReal = RegDeclaracao.In_Meses_Real.texto().indexOf('1') + 1;
    // With the first '1' at index 2 the first real month is 3, and March is skipped. Without any
    // '1' the result is 0, which no month equals, so the carried balance is compared in each
    // month.
    if (MesVerificado != primeiroReal)
        for (const int coluna : {1, 2}) {
            const QString &texto = coluna == 1 ? mi : ex;
            const Moeda transportado = LeValorTransporte(28, coluna, MesVerificado);
            if (l(28, coluna) > transportado)
                GravaPendenciaMes("200050", texto);
            if (l(28, coluna) != transportado)
                GravaPendenciaMes("001430", texto, 28);
        }
}

// Column 1 is the non-cumulative regime and column 2 the cumulative one; nc, c and ncc label
// findings of the first, the second and both together.
void LimitesFicha21() {
    const QString nc = RotuloPeriodoVerificado + NaoCumulativo;
    const QString c = RotuloPeriodoVerificado + Cumulativo;
    const QString ncc = RotuloPeriodoVerificado + Ambos;
    const auto l = [](int linha, int coluna = 1) { return Linha("21", linha, coluna); };

    const Moeda receita = Soma21(LinhasDe(1, 9), 1);
    if (Zero(receita))
        GravaPendenciaMes("210010", nc);
    else if (Zero(l(26)))
        GravaPendenciaMes("210020", nc);
    if (receita < Soma21(Juntas({LinhasDe(10, 13), LinhasDe(15, 19), {21, 22, 24, 25}}), 1))
        GravaPendenciaMes("210030", nc);
    // The products' revenue is the sum of both columns. With differentiated rates a positive sum
    // must equal the revenue of the product sheets exactly; without them any positive sum is a
    // finding.
    const Moeda produtos = l(21) + l(21, 2);
    if (Diferenciadas()) {
        if (produtos.ParaDouble() > 0 && produtos != ReceitaProdutosMes("23"))
            GravaPendenciaMes("210035", ncc);
    } else if (produtos.ParaDouble() > 0) {
        GravaPendenciaMes("210037", ncc);
    }
    if ((l(24) + l(24, 2)).ParaDouble() > 0 && Zero(l(34)))
        GravaPendenciaMes("210036", ncc);
    if (l(27) < l(28))
        GravaPendenciaMes("210039", nc);
    if (l(36).ParaDouble() > 0 && l(36) < Soma21(LinhasDe(37, 45), 1))
        GravaPendenciaMes("210040", nc);
    const Moeda exportacao20 = Linha("20", 30, 2);
    if (exportacao20 < l(43))
        GravaPendenciaMes("210050", nc);

    const Moeda receitaCumulativa = Soma21(LinhasDe(1, 9), 2);
    if (!Zero(receitaCumulativa) && Zero(l(26, 2)))
        GravaPendenciaMes("210020", c);
    if (receitaCumulativa < Soma21(LinhasDe(11, 25), 2))
        GravaPendenciaMes("210033", c);
    if (l(36, 2).ParaDouble() > 0 && l(36, 2) < Soma21(LinhasDe(37, 45), 2))
        GravaPendenciaMes("210040", c);
    if (exportacao20 < l(43, 2))
        GravaPendenciaMes("210050", c);

    for (const int linha : {27, 35})
        CompararTransporte("21", linha, 1, RotuloPeriodoVerificado + NaoCumulativoTransporte);
    for (const int linha : {27, 31, 33})
        CompararTransporte("21", linha, 2, c);
}

// Sheet 22 has three layouts, chosen by NumeroFichaVerificada. Each branch applies its own line
// numbers and names its carried lines; with another number the list stays empty and the final loop
// compares nothing.
void LimitesFicha22() {
    const QString &p = RotuloPeriodoVerificado;
    const auto l = [](int linha) { return Linha("22", linha); };
    std::vector<int> transportadas;
    if (NumeroFichaVerificada == "22A") {
        const Moeda receita = Soma22(LinhasDe(1, 9));
        const QString forma = RegDeclaracao.In_Forma_Tributacao;
        if (Zero(receita))
            GravaPendenciaMes("220010", p);
        else if (forma != "6" && forma != "7" && Zero(l(24)))
            GravaPendenciaMes("220020", p);
        if (receita < Soma22(LinhasDe(10, 23)))
            GravaPendenciaMes("220030", p);
        if (Diferenciadas()) {
            if (l(19).ParaDouble() > 0 && ReceitaProdutosMes("23") != l(19))
                GravaPendenciaMes("220045", p);
        } else if (l(19).ParaDouble() > 0) {
            GravaPendenciaMes("220047", p);
        }
        if (l(22).ParaDouble() > 0 && Zero(l(30)))
            GravaPendenciaMes("220040", p);
        if (l(32) < Soma22(LinhasDe(33, 41)))
            GravaPendenciaMes("220050", p);
        transportadas = {25, 27, 29, 31};
    } else if (NumeroFichaVerificada == "22B") {
        if (Zero(l(1)))
            GravaPendenciaMes("221010", p);
        else if (Zero(l(27)))
            GravaPendenciaMes("221020", p);
        if (Soma22(LinhasDe(1, 3)) < Soma22(LinhasDe(4, 26)))
            GravaPendenciaMes("221030", p);
        if (l(28) < Soma22(LinhasDe(29, 33)))
            GravaPendenciaMes("221040", p);
        transportadas = {28};
    } else if (NumeroFichaVerificada == "22C") {
        const Moeda receita = Soma22(LinhasDe(1, 4));
        if (Zero(receita))
            GravaPendenciaMes("222010", p);
        else if (Zero(l(16)))
            GravaPendenciaMes("222020", p);
        if (receita < Soma22(LinhasDe(5, 15)))
            GravaPendenciaMes("222030", p);
        if (l(17) < Soma22(LinhasDe(18, 22)))
            GravaPendenciaMes("222040", p);
        transportadas = {17};
    }
    for (const int linha : transportadas)
        CompararTransporte("22", linha, 1, p);
}

} // namespace zovi
