/*
 * Checks one month of sheets 24, 25 and 26 for consistency between their lines, with each other
 * and with the values carried into the declaration, and records a coded finding for a rule that
 * fails. The functions take no arguments: MesVerificado selects the rows, while FichaVerificada,
 * NumeroFichaVerificada and RotuloPeriodoVerificado identify the finding, so the caller must set
 * them beforehand. The Limites functions compare lines and sums, and the Transportes functions
 * compare single lines with LeValorTransporte. Amounts come from the loaded tables through
 * TabelaFichaLimites, where an absent row reads as zero.
 */
#include "store/formasTributacao.h"
#include "verification/limitesFichas20a58.h"

#include "store/declaracaoCorrente.h"
#include "store/pendencias.h"

namespace zovi {

using namespace pisCofins;

namespace {
// Cofins rate on the credits of sheet 24, in ten-thousandths (7.6 %).
constexpr int AliquotaCreditoCofins = 760;

Moeda A(int linha, int coluna) {
    return LeValorLinha(TabelaFichaLimites("24"), linha, coluna);
}
Moeda B(int linha, int coluna) {
    return LeValorLinha(TabelaFichaLimites("25"), linha, coluna);
}
Moeda D(int linha) {
    return LeValorLinha(TabelaFichaLimites("26"), linha, 1);
}

// Sheet 25's lines summed over its rows of the month and column.
Moeda T(int coluna, const std::vector<int> &linhas) {
    // A null in one of the requested lines makes SomaLinhasPeriodo drop the whole row, so the sum
    // can be zero although other lines are filled.
    return SomaLinhasPeriodo(TabelaFichaLimites("25"), linhas, coluna);
}
// Sheet 26's lines summed over its rows of the month, every column.
Moeda U(const std::vector<int> &linhas) {
    return SomaLinhasPeriodo(TabelaFichaLimites("26"), linhas);
}

void GravaPendenciaMes(const QString &codigo, const QString &sufixo, int linha = 0) {
    GravaPendencia(codigo, FichaVerificada, RotuloPeriodoVerificado + sufixo, linha, MesVerificado);
}

// The first real-profit month from February on; 0 when none. Its balance starts afresh.
int PrimeiroMesReal() {
    // The search starts at index 1, so January is not considered: with "0011..." it finds index 2
    // and returns month 3.
    const int posicao = RegDeclaracao.In_Meses_Real.texto().indexOf('1', 1);
    return posicao < 0 ? 0 : posicao + 1;
}

// Line 33 of the month before in the column; January has none.
Moeda SaldoMesAnterior(int coluna) {
    // A reads the month held in MesVerificado, so the shared month is moved back for one reading
    // and restored at once; leaving it changed would shift the caller's later readings. In January
    // it becomes 0, no row is found and the balance is zero.
    const int mes = MesVerificado;
    MesVerificado = mes - 1;
    const Moeda saldo = A(33, coluna);
    MesVerificado = mes;
    return saldo;
}

// The product-regime rule of sheet 25: judged once a month over both columns.
void ProdutosFicha25() {
    const Moeda produtos = B(21, 1) + B(21, 2);
    if (Diferenciadas()) {
        if (produtos.ParaDouble() > 0 && produtos != ReceitaProdutosMes("27"))
            GravaPendenciaMes("250035", Ambos);
    } else if (produtos.ParaDouble() > 0) {
        GravaPendenciaMes("250037", Ambos);
    }
}
} // namespace

void LimitesMesFicha24() {
    const int primeiroReal = PrimeiroMesReal();
    const QString &mi = MercadoInterno;
    if (A(15, 1) > CentavosDaTaxa(A(14, 1), AliquotaCreditoCofins))
        GravaPendenciaMes("240010", mi);
    if (!Zero(A(24, 1)) && Zero(B(8, 1)))
        GravaPendenciaMes("240030", mi);
    if (Zero(A(25, 1)) && !Zero(B(22, 1)))
        GravaPendenciaMes("240040", mi);
    if (MesVerificado != primeiroReal && A(28, 1) > SaldoMesAnterior(1))
        GravaPendenciaMes("240050", mi);
    if (A(29, 1).ParaDouble() < 0)
        GravaPendenciaMes("240060", mi);
    else if (A(29, 1) < A(30, 1))
        GravaPendenciaMes("240070", mi);
    if (!Diferenciadas()) {
        if (A(30, 1) < B(28, 1))
            GravaPendenciaMes("240100", mi);
    } else if (A(30, 1) < B(28, 1) + MercadoInternoProdutosMes("27")) {
        GravaPendenciaMes("240090", mi);
    }

    const QString &ex = Exportacao;
    if (A(15, 2) > CentavosDaTaxa(A(14, 2), AliquotaCreditoCofins))
        GravaPendenciaMes("240010", ex);
    if (MesVerificado != primeiroReal && A(28, 2) > SaldoMesAnterior(2))
        GravaPendenciaMes("240050", ex);
    if (A(29, 2).ParaDouble() < 0)
        GravaPendenciaMes("240060", ex);
    else if (A(29, 2) < A(30, 2) + A(31, 2) + A(32, 2))
        GravaPendenciaMes("240080", ex);
    // Exports of sheet 25 are taken from both of its columns, because sheet 24 has a single export
    // column to cover them.
    const Moeda exportacao25 = B(41, 1) + B(41, 2);
    if (!Diferenciadas()) {
        if (A(30, 2) < exportacao25)
            GravaPendenciaMes("240120", ex);
    } else if (A(30, 2) < exportacao25 + ExportacaoProdutosMes("27")) {
        GravaPendenciaMes("240110", ex);
    }
}

void TransportesMesFicha24() {
    std::vector<int> linhas = Juntas({LinhasDe(1, 10), {15}});
    if (MesVerificado != PrimeiroMesReal())
        linhas.push_back(28);
    for (const int coluna : {1, 2})
        for (const int linha : linhas)
            if (A(linha, coluna) != LeValorTransporte(linha, coluna, MesVerificado))
                GravaPendenciaMes("001430", coluna == 1 ? MercadoInterno : Exportacao, linha);
}

void LimitesMesFicha25NaoCumulativo() {
    const QString &nc = NaoCumulativo;
    const Moeda receita = T(1, LinhasDe(1, 9));
    if (Zero(receita))
        GravaPendenciaMes("250010", nc);
    if (!Zero(receita) && Zero(B(26, 1)))
        GravaPendenciaMes("250020", nc);
    if (receita < T(1, Juntas({LinhasDe(10, 13), LinhasDe(15, 19), {21, 22, 24, 25}})))
        GravaPendenciaMes("250030", nc);
    ProdutosFicha25();
    if (B(27, 1) < B(28, 1))
        GravaPendenciaMes("250039", nc);
    if (B(34, 1).ParaDouble() > 0 && B(34, 1) < T(1, LinhasDe(35, 43)))
        GravaPendenciaMes("250040", nc);
    if (A(30, 2) < B(41, 1))
        GravaPendenciaMes("250050", nc);
}

void LimitesMesFicha25Cumulativo() {
    const QString &c = Cumulativo;
    const Moeda receita = T(2, LinhasDe(1, 9));
    if (!Zero(receita) && Zero(B(26, 2)))
        GravaPendenciaMes("250020", c);
    if (receita < T(2, LinhasDe(11, 25)))
        GravaPendenciaMes("250033", c);
    // The product rule reads both columns, and the non-cumulative function also calls it. From
    // here it runs in January alone, which keeps the other months from being judged twice.
    if (MesVerificado == 1)
        ProdutosFicha25();
    if (B(34, 2).ParaDouble() > 0 && B(34, 2) < T(2, LinhasDe(35, 43)))
        GravaPendenciaMes("250040", c);
    if (MesVerificado != 1 && A(30, 2) < B(41, 2))
        GravaPendenciaMes("250050", c);
}

void TransportesMesFicha25() {
    const bool forma7 = RegDeclaracao.In_Forma_Tributacao == "7";
    const std::vector<int> doze = forma7 ? std::vector<int>{} : std::vector<int>{12};
    // Column 1 is compared with carried values only from February on.
    if (MesVerificado > 1) {
        const std::vector<int> linhas =
            Juntas({LinhasDe(1, 11), doze, {13}, LinhasDe(15, 19), {21, 22, 24, 25, 27}});
        for (const int linha : linhas)
            if (B(linha, 1) != LeValorTransporte(linha, 1, MesVerificado))
                GravaPendenciaMes("001430", NaoCumulativoTransporte, linha);
    }
    const std::vector<int> dezenove = MesVerificado > 1 ? std::vector<int>{19} : std::vector<int>{};
    const std::vector<int> linhas = Juntas(
        {LinhasDe(1, 9), {11}, doze, LinhasDe(13, 18), dezenove, LinhasDe(20, 25), {27, 31, 33}});
    for (const int linha : linhas)
        if (B(linha, 2) != LeValorTransporte(linha, 2, MesVerificado))
            GravaPendenciaMes("001430", Cumulativo, linha);
}

void LimitesMesFicha26() {
    const QString nenhum;
    // NumeroFichaVerificada picks the variant, and each has its own line numbers and codes. With
    // another number no test runs.
    if (NumeroFichaVerificada == "26A") {
        const Moeda receita = U(LinhasDe(1, 9));
        if (Zero(receita))
            GravaPendenciaMes("260010", nenhum);
        if (!Zero(receita) && Zero(D(24)))
            GravaPendenciaMes("260020", nenhum);
        if (receita < U(LinhasDe(10, 23)))
            GravaPendenciaMes("260030", nenhum);
        if (Diferenciadas()) {
            if (D(19).ParaDouble() > 0 && D(19) != ReceitaProdutosMes("27"))
                GravaPendenciaMes("260045", nenhum);
        } else if (D(19).ParaDouble() > 0) {
            GravaPendenciaMes("260047", nenhum);
        }
        if (D(30) < U(LinhasDe(31, 39)))
            GravaPendenciaMes("260050", nenhum);
    } else if (NumeroFichaVerificada == "26B") {
        if (Zero(D(1)))
            GravaPendenciaMes("261010", nenhum);
        if (!Zero(D(1)) && Zero(D(27)))
            GravaPendenciaMes("261020", nenhum);
        if (U(LinhasDe(1, 3)) < U(LinhasDe(4, 26)))
            GravaPendenciaMes("261030", nenhum);
        if (D(28) < U(LinhasDe(29, 33)))
            GravaPendenciaMes("261040", nenhum);
    } else if (NumeroFichaVerificada == "26C") {
        const Moeda receita = U(LinhasDe(1, 4));
        if (Zero(receita))
            GravaPendenciaMes("262010", nenhum);
        if (!Zero(receita) && Zero(D(16)))
            GravaPendenciaMes("262020", nenhum);
        if (receita < U(LinhasDe(5, 15)))
            GravaPendenciaMes("262030", nenhum);
        if (D(17) < U(LinhasDe(18, 22)))
            GravaPendenciaMes("262040", nenhum);
    }
}

void TransportesMesFicha26() {
    // The list stays empty for a number other than 26A, 26B or 26C, and the loop below then
    // compares nothing.
    std::vector<int> linhas;
    if (NumeroFichaVerificada == "26A") {
        const QString forma = RegDeclaracao.In_Forma_Tributacao;
        const bool semOnze = ImuneOuIsenta(forma);
        linhas = Juntas({LinhasDe(1, 10),
                         semOnze ? std::vector<int>{} : std::vector<int>{11},
                         LinhasDe(12, 23),
                         {25, 27, 29}});
    } else if (NumeroFichaVerificada == "26B") {
        linhas = Juntas({LinhasDe(1, 26), {28}});
    } else if (NumeroFichaVerificada == "26C") {
        linhas = Juntas({LinhasDe(1, 15), {17}});
    }
    // The carried value is looked up under FichaVerificada, but the finding is recorded under the
    // printed number, such as 26A.
    for (const int linha : linhas)
        if (D(linha) != LeValorTransporte(linha, 1, MesVerificado))
            GravaPendencia("001430", NumeroFichaVerificada, RotuloPeriodoVerificado, linha,
                           MesVerificado);
}

} // namespace zovi
