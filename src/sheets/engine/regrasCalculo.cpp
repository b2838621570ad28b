/*
 * Computes the items of the calculated sheets whose value comes from a rule in code. A
 * RegraCodificada is built from a rule code and an item; its Calcula wraps one grid column in a
 * ColunaRegra, asks the PIS/Cofins rules first, then the rule found in RegrasIR, and otherwise
 * gives zero. Rules read other items of the same column, the other value column, earlier columns
 * or stored rows of another sheet, and return the amount without writing it to the grid. The items
 * a rule reads must therefore be calculated before it, and several rules also depend on the
 * current declaration in RegDeclaracao.
 */
#include "sheets/engine/regrasCalculo.h"

#include "sheets/engine/adicionalIR.h"
#include "sheets/engine/aritmeticaCalculo.h"
#include "sheets/engine/colunasPeriodo.h"
#include "sheets/engine/estadoFicha.h"
#include "sheets/engine/leiturasFichas.h"
#include "sheets/engine/trimestreRegistros.h"
#include "sheets/engine/valoresItens.h"
#include "store/consulta.h"
#include "store/declaracaoCorrente.h"
#include "store/erros.h"

#include <QHash>
#include <QSqlQuery>

#include <functional>
#include <utility>

namespace zovi {

namespace {

// For percentages held as plain numbers, where 15 means 15 %, unlike the Taxa constants, which
// multiply an amount directly.
constexpr Moeda Cem = Moeda::DeInteiro(100);
constexpr Moeda Zero;
// The ceiling of the realisation percentage of sheet 07.
constexpr Moeda PercentualMaximo07 = Moeda::DeBruto(9999999); // 999.9999
// Taxa takes hundredths of a percent: 1500 is 15 % and 192 is 1.92 %.
constexpr Moeda AliquotaIR = Taxa(1500);                      // 15 %
constexpr Moeda AliquotaCSLL = Taxa(900);                     // 9 %
constexpr Moeda AliquotaAdicional = Taxa(1000);               // 10 %
// Presumption rates of sheets 13 and 14 (1.6 %, 8 %, 16 %, 32 %) and of sheet 15.
constexpr Moeda PresuncaoLucro[] = {Taxa(160), Taxa(800), Taxa(1600), Taxa(3200)};
// Rates of items 1 to 5 of sheet 15, in that order: 1.92 %, 9.6 %, 19.2 %, 38.4 % and 45 %.
// RegraF15 pairs them by position.
constexpr Moeda ArbitramentoLucro[] = {Taxa(192), Taxa(960), Taxa(1920), Taxa(3840), Taxa(4500)};
constexpr Moeda AliquotaRET = Taxa(2000);         // 20 % on sheet 19
constexpr Moeda LimiteContribuicoes = Taxa(1200); // 12 % of the sponsors' contributions

Moeda Positivo(Moeda valor) {
    return valor > Zero ? valor : Zero;
}

// A value field of a stored row; a field without a value is a fault.
Moeda Campo(const RegistrosLidos &q, const QString &nome) {
    const QVariant valor = q.value(nome);
    if (valor.isNull())
        throw ErroZovi(Erro::UsoInvalidoDeNull, "Uso inválido de Null: " + nome);
    return Moeda::DeVariant(valor);
}

// Pads to two digits, so 7 gives Linha_07 and 20 gives Linha_20.
QString NomeLinha(int linha) {
    return QString("Linha_%1").arg(linha, 2, 10, QLatin1Char('0'));
}

// Both ends are included, and a null in any of the lines is a fault, not a zero.
Moeda SomaCampos(const RegistrosLidos &q, int de, int ate) {
    Moeda soma;
    for (int l = de; l <= ate; ++l)
        soma += Campo(q, NomeLinha(l));
    return soma;
}

// Also advances the query: the first call stands on the first row and a second call on the next
// one, so it must precede any reading of fields.
void ExigeRegistro(RegistrosLidos &q, const QString &tabela) {
    if (!q.next())
        throw ErroZovi(Erro::SemRegistroCorrente, "Nenhum registro atual: " + tabela);
}

// The rows of a sheet kept by quarter, for the declaration and the column's quarter.
RegistrosLidos RegistrosDoTrimestre(const ColunaRegra &c, const QString &tabela) {
    return RegistrosLidos(
        "SELECT * FROM " + tabela +
            " WHERE In_Declaracao = ? AND In_Trimestre = ? ORDER BY In_Coluna",
        {RegDeclaracao.In_Declaracao, TrimestreDosRegistros(c.montagem, c.Trimestre())});
}

// How much of a negative line L in the other value column a positive L in this one absorbs.
Moeda CompensacaoColunas(const ColunaRegra &c, int linha) {
    // Applies when this column is positive and the other negative. With 100 here and -40 there it
    // gives 40; with 100 and -150 it gives 100, as no more than this column's own amount can be
    // absorbed.
    const Moeda propria = c[linha];
    const Moeda outra = c.Outra(linha);
    if (!(propria > Zero && outra < Zero))
        return Zero;
    return propria + outra >= Zero ? -outra : propria;
}

// Line L less what it gave to the other column plus what it received from it.
Moeda CompensadoColunas(const ColunaRegra &c, int linha, int recebe, int cede) {
    // The items named by recebe and cede swap roles in column 2. For items 30 to 33 of sheet 17R,
    // with 100 in column 1 and -40 in column 2, item 32 of column 1 is 40; item 33 becomes 100 -
    // 40 = 60 in column 1 and -40 + 40 = 0 in column 2.
    if (c.ColunaValor() == 1)
        return c[linha] - c[cede] + c.Outra(recebe);
    return c[linha] - c[recebe] + c.Outra(cede);
}

// Sheets 07 and 07R: the inflationary profit realised, held between the minimum realisation
// (10 % a year, by month) and the whole balance, and never above the ceiling.
Moeda ParcelaLimitada(const ColunaRegra &c, int itemBase, int itemTeto) {
    const TypeDeclaracao &d = RegDeclaracao;
    const QString forma = d.In_Forma_Tributacao;
    const int p = c.Periodo();
    const bool antesDoArbitramento = p < d.Pri_Trimestre_Arbitramento;
    // Forms 1 and 8 apply in every period. Forms 4 and 9 apply just before the first arbitrated
    // period, and form 9 also needs a "2" at the period's place in the text, which counts from 0
    // while p counts from 1.
    const bool aplica =
        forma == "1" || forma == "8" ||
        (forma == "4" && d.In_Forma_Apuracao == "2" && antesDoArbitramento) ||
        (forma == "9" && d.In_Trimestres_Apuracao_IR_CSLL.texto().mid(p - 1, 1) == "2" &&
         antesDoArbitramento);
    if (!aplica)
        return Zero;
    const Moeda meses = Moeda::DeInteiro(Meses_Do_Periodo(c.montagem, p, true));
    const Moeda percentual = c[11];
    const Moeda base = c[itemBase];
    Moeda limite;
    // For three months the minimum is 3 x 10 / 12 = 2.5 %. A lower percentage in item 11 is
    // replaced by base x 3 / 120, so a base of 1200 gives 30; one above 100 takes the base whole.
    if (percentual < ProdutoQuociente({meses, Moeda::DeInteiro(10)}, Moeda::DeInteiro(12)))
        limite = ProdutoQuociente({base, meses}, Moeda::DeInteiro(120));
    else if (percentual > Cem)
        limite = base;
    else
        limite = ProdutoQuociente({base, percentual}, Cem);
    // The result never exceeds the ceiling item, even when the minimum realisation would.
    return std::min(c[itemTeto], limite);
}

// Item 18 repeats the calculation of item 14 over items 16 and 17, and is zero unless the rural
// variant F07R asks for it. Both use the percentage of item 11, which must be ready first.
Moeda RegraF07(const ColunaRegra &c, int item, bool rural) {
    switch (item) {
    case 11: {
        const Moeda ativo = c[4];
        // Item 4 is the divisor, so zero is returned before the division.
        if (ativo.EhZero())
            return Zero;
        return std::min(ProdutoQuociente({c[10], Cem}, ativo), PercentualMaximo07);
    }
    case 14:
        return ParcelaLimitada(c, 12, 13);
    case 18:
        return rural ? ParcelaLimitada(c, 16, 17) : Zero;
    default:
        return Zero;
    }
}

// Sheet 08, item 29: the operating result of sheet 06 (both columns of 06AR).
Moeda ResultadoExploracao(const ColunaRegra &c) {
    const QString tabela = "PJ_DEMONSTRACAO_RESULTADO";
    RegistrosLidos q = RegistrosDoTrimestre(c, tabela);
    const bool semAjustes = c[16].EhZero() && c[17].EhZero() && c[27].EhZero() && c[28].EhZero();
    const auto somas = [&](Moeda &a, Moeda &b) {
        if (semAjustes) {
            a += SomaCampos(q, 20, 24);
            b += SomaCampos(q, 32, 36);
        } else {
            a += SomaCampos(q, 21, 24);
            b += SomaCampos(q, 33, 36);
        }
    };
    ExigeRegistro(q, tabela);
    Moeda a = semAjustes ? Zero : c[17];
    Moeda b = semAjustes ? Zero : c[28];
    somas(a, b);
    // With rural activity the second row, in In_Coluna order, is added too, and its absence is a
    // fault.
    if (RegDeclaracao.In_AtivRural == "1") {
        ExigeRegistro(q, tabela);
        somas(a, b);
    }
    // A loss is given as zero, not as a negative amount.
    return a >= b ? a - b : Zero;
}

Moeda RegraF08(const ColunaRegra &c, int item) {
    if (item == 29)
        return ResultadoExploracao(c);
    if (item < 32 || item > 40)
        return Zero;
    // Items 32 to 40 split the profit of item 31 in proportion to the revenues in items 1 to 9
    // over the total in item 10. With a profit of 900, item 1 at 200 and item 10 at 1000, item 32
    // is 180. A negative profit or a zero total gives zero.
    const Moeda lucro = c[31];
    if (lucro < Zero)
        return Zero;
    const Moeda receita = c[10];
    if (receita.EhZero())
        return Zero;
    return ProdutoQuociente({lucro, c[item - 31]}, receita);
}

// Sums over the months before the column, each counted when positive (sheets 11 and 16).
Moeda SomaMesesAnteriores(const ColunaRegra &c, const std::function<Moeda(int)> &saldo) {
    Moeda soma;
    // Grid columns start at 2 here and the current one is left out: for column 4, columns 2 and 3
    // are added. A negative month counts as zero and does not reduce the others.
    for (int g = 2; g < c.coluna; ++g)
        soma += Positivo(saldo(g));
    return soma;
}

Moeda RegraF11(const ColunaRegra &c, int item) {
    switch (item) {
    case 2: {
        const Moeda base = c.Brando(1);
        return base > Zero ? Produto({base, AliquotaIR}) : Zero;
    }
    case 3: {
        const Moeda base = c.Brando(1);
        if (base <= Zero)
            return Zero;
        // Option "1" multiplies the monthly limit by the months that Meses_Com_Balancete counts;
        // other options use a single month's limit. The range test guards the index into
        // aFormaCalculoMensal.
        const int p = c.Periodo();
        const bool balancete = p >= 1 && p <= 12 && c.montagem.aFormaCalculoMensal[p] == "1";
        const Moeda limite =
            balancete ? Produto({LimiteMensalAdicional, Moeda::DeInteiro(Meses_Com_Balancete(p))})
                      : LimiteMensalAdicional;
        return base > limite ? Produto({base - limite, AliquotaAdicional}) : Zero;
    }
    case 6:
        // Item 6 of each earlier column is itself subtracted, so columns must be calculated from
        // left to right. With item 2 at 100 and then 150 and the other items zero, column 3 gets
        // 100, and column 4 gets 100 + (150 - 100) = 150.
        return SomaMesesAnteriores(c, [&m = c.montagem](int g) {
            return ValorBrandoDoItem(m, 2, g) + ValorBrandoDoItem(m, 3, g) +
                   ValorBrandoDoItem(m, 4, g) - ValorBrandoDoItem(m, 5, g) -
                   ValorBrandoDoItem(m, 6, g);
        });
    default:
        return Zero;
    }
}

Moeda RegraF13(const ColunaRegra &c, int item) {
    // Accepts items 5, 13, 21 and so on up to 69, each closing a block. Item 13 applies the four
    // presumption rates to items 9 to 12.
    if (item < 5 || item > 69 || (item - 5) % 8 != 0)
        return Zero;
    // Each product is an amount before they are added.
    Moeda soma;
    for (int k = 0; k < 4; ++k)
        soma += Produto({c[item - 4 + k], PresuncaoLucro[k]});
    return soma;
}

// Item 5 of sheets 14A and 14B. With 1000 in each of items 1 to 4 it gives 16 + 80 + 160 + 320 =
// 576.
Moeda ResultadoPresumido(const ColunaRegra &c) {
    return SomaDeProdutos({{c[1], PresuncaoLucro[0]},
                           {c[2], PresuncaoLucro[1]},
                           {c[3], PresuncaoLucro[2]},
                           {c[4], PresuncaoLucro[3]}});
}

Moeda RegraF14A(const ColunaRegra &c, int item) {
    switch (item) {
    case 5:
        return ResultadoPresumido(c);
    case 22:
        return c[21] > Zero ? Produto({c[21], AliquotaIR}) : Zero;
    case 23: {
        // The monthly limit is multiplied by the months of the period, and the surtax falls on the
        // excess alone; a base equal to the limit pays none.
        const Moeda base = c[21];
        const Moeda limite =
            Produto({LimiteMensalAdicional,
                     Moeda::DeInteiro(Meses_Do_Periodo(c.montagem, c.Periodo(), true))});
        return base > limite ? Produto({base - limite, AliquotaAdicional}) : Zero;
    }
    default:
        return Zero;
    }
}

// Sheet 14B: the tax and surtax reductions of the incentivised activities, each activity's
// share of the presumed profit taken from its presumed profit on sheet 13. The share is over
// the whole presumed profit: the base (22) with the BEFIEX profit that it excludes (21).
struct ReducaoIncentivo {
    // The first two fields are the items of sheet 14B that an entry computes, campo13 is the
    // number of the stored line with the activity's profit, and fator is the part of the tax
    // reduced. The second entry serves items 30 and 31 from Linha_16 at 75 %.
    int imposto;
    int adicional;
    int campo13;
    Moeda fator;
};
constexpr ReducaoIncentivo ReducoesIncentivo[] = {
    {25, 26, 8, Taxa(10000)}, {30, 31, 16, Taxa(7500)}, {35, 36, 24, Taxa(7000)},
    {40, 41, 32, Taxa(5000)}, {45, 46, 40, Taxa(2500)}, {50, 51, 48, Taxa(3333)},
};

// With item 22 at 800, item 21 at 200, an activity profit of 500 and a factor of 75 %, the tax
// reduction is 500 x 15 % x 800 x 75 % / 1000 = 45: half of the 120 due on the base, times the
// factor.
Moeda ReducaoIncentivada(const ColunaRegra &c, const ReducaoIncentivo &r, bool adicional) {
    const QString tabela = "PJ_RECEITAS_INCENTIVADAS";
    RegistrosLidos q = RegistrosDoTrimestre(c, tabela);
    const Moeda base = c[22];
    const Moeda surtax = Calcula_Adicional_IR(c.montagem, base, c.Trimestre(), true);
    const int meses = Meses_Do_Periodo(c.montagem, c.Periodo(), true);
    // Returns before the stored row is required, so a quarter without a positive base needs no row
    // on the other sheet.
    if (base <= Zero)
        return Zero;
    ExigeRegistro(q, tabela);
    const Moeda lucroPresumido = c[21] + base;
    const Moeda lucroAtividade = Campo(q, NomeLinha(r.campo13));
    if (!adicional)
        return ProdutoQuociente({lucroAtividade, AliquotaIR, base, r.fator}, lucroPresumido);
    // No reduction without a surtax to reduce: a base within the limit of the period's months
    // gives zero.
    if (base <= Produto({LimiteMensalAdicional, Moeda::DeInteiro(meses)}) || surtax.EhZero())
        return Zero;
    // The base is not a factor here as it is for the tax, because the surtax was already
    // calculated from it.
    return ProdutoQuociente({lucroAtividade, surtax, r.fator}, lucroPresumido);
}

Moeda RegraF14B(const ColunaRegra &c, int item) {
    switch (item) {
    case 5:
        return ResultadoPresumido(c);
    case 54:
        return c[22] > Zero ? Produto({c[22], AliquotaIR}) : Zero;
    case 55:
        return Calcula_Adicional_IR(c.montagem, c[22], c.Periodo(), true);
    default:
        // An item belongs to at most one entry; which of its two fields matches decides between
        // tax and surtax. Items found in no entry give zero.
        for (const ReducaoIncentivo &r : ReducoesIncentivo)
            if (item == r.imposto || item == r.adicional)
                return ReducaoIncentivada(c, r, item == r.adicional);
        return Zero;
    }
}

Moeda RegraF15(const ColunaRegra &c, int item) {
    switch (item) {
    case 6:
        return SomaDeProdutos({{c[1], ArbitramentoLucro[0]},
                               {c[2], ArbitramentoLucro[1]},
                               {c[3], ArbitramentoLucro[2]},
                               {c[4], ArbitramentoLucro[3]},
                               {c[5], ArbitramentoLucro[4]}});
    case 24:
    case 25: {
        // Each part counts on its own when positive, so a loss in one does not reduce the other:
        // -50 and 200 make a base of 200 and a tax of 30.
        const Moeda base = Positivo(c[20]) + Positivo(c[23]);
        if (item == 24)
            return Produto({base, AliquotaIR});
        return Calcula_Adicional_IR(c.montagem, base, c.Periodo(), true);
    }
    default:
        return Zero;
    }
}

Moeda RegraF16(const ColunaRegra &c, int item) {
    if (item == 2)
        return c.Brando(1) > Zero ? Produto({c[1], AliquotaCSLL}) : Zero;
    // Like item 6 of sheet 11, it subtracts its own earlier values, so the columns must be
    // calculated in order. With item 2 at 90 and then 120 and the rest zero, column 4 gets 90 + 30
    // = 120.
    if (item == 5)
        return SomaMesesAnteriores(c, [&m = c.montagem](int g) {
            return ValorBrandoDoItem(m, 2, g) - ValorBrandoDoItem(m, 3, g) -
                   ValorBrandoDoItem(m, 4, g) - ValorBrandoDoItem(m, 5, g);
        });
    return Zero;
}

// Shared by sheets 17 and 17R; a base of zero or less owes nothing.
Moeda CSLLDaBase(const ColunaRegra &c) {
    return c.Brando(36) > Zero ? Produto({c[36], AliquotaCSLL}) : Zero;
}

Moeda RegraF17R(const ColunaRegra &c, int item) {
    const int coluna = c.ColunaValor();
    // Item 31 exists in column 2 and item 32 in column 1, each holding what its column gave up.
    // Item 33 reads both columns, so both compensations must be calculated before it.
    switch (item) {
    case 31:
        return coluna == 2 ? CompensacaoColunas(c, 30) : Zero;
    case 32:
        return coluna == 1 ? CompensacaoColunas(c, 30) : Zero;
    case 33:
        return CompensadoColunas(c, 30, 31, 32);
    case 37:
        return CSLLDaBase(c);
    case 39:
        // Column 1 gathers item 37 of both columns plus its own item 38, so column 2 must have its
        // item 37 by then.
        return coluna == 1 ? c.Brando(37) + c.BrandoOutra(37) + c.Brando(38) : Zero;
    default:
        return Zero;
    }
}

Moeda RegraF19(const ColunaRegra &c, int item) {
    // The items feed one another in order. With 1000, 400 and 900 in items 1, 2 and 5, item 3 is
    // 600, item 4 is 120, item 6 is 108 and item 7 is the smaller of the last two, 108.
    switch (item) {
    case 3:
        return c.Vazio(1) ? Zero : Positivo(c[1] - c[2]);
    case 4:
        return c.Vazio(3) || c[3] <= Zero ? Zero : Produto({c[3], AliquotaRET});
    case 6:
        return c.Vazio(5) || c[5] <= Zero ? Zero : Produto({c[5], LimiteContribuicoes});
    case 7:
        return c.Vazio(4) ? Zero : std::min(c[4], c[6]);
    default:
        return Zero;
    }
}

using Regra = std::function<Moeda(const ColunaRegra &, int)>;

// Built at the first use and never changed afterwards, which keeps the pointers that
// RegraCodificada takes into it valid.
const QHash<QString, Regra> &RegrasIR() {
    static const QHash<QString, Regra> regras = {
        {"F06AR",
         [](const ColunaRegra &c, int item) {
             return item == 55 && c.ColunaValor() == 1 ? c[53] + c.Outra(53) - c[54] : Zero;
         }},
        {"F07", [](const ColunaRegra &c, int item) { return RegraF07(c, item, false); }},
        {"F07R", [](const ColunaRegra &c, int item) { return RegraF07(c, item, true); }},
        {"F08", RegraF08},
        {"F09AR",
         [](const ColunaRegra &c, int item) {
             // The same compensation between columns as in sheet 17R, here from item 40 into items
             // 41 to 43.
             switch (item) {
             case 41:
                 return c.ColunaValor() == 2 ? CompensacaoColunas(c, 40) : Zero;
             case 42:
                 return c.ColunaValor() == 1 ? CompensacaoColunas(c, 40) : Zero;
             case 43:
                 return CompensadoColunas(c, 40, 41, 42);
             default:
                 return Zero;
             }
         }},
        {"F11", RegraF11},
        {"F13", RegraF13},
        {"F14A", RegraF14A},
        {"F14B", RegraF14B},
        {"F15", RegraF15},
        {"F16", RegraF16},
        {"F17", [](const ColunaRegra &c, int item) { return item == 37 ? CSLLDaBase(c) : Zero; }},
        {"F17R", RegraF17R},
        {"F18A",
         [](const ColunaRegra &c, int item) {
             return item == 14 && c[13] > Zero ? Produto({c[13], AliquotaCSLL}) : Zero;
         }},
        {"F18B",
         [](const ColunaRegra &c, int item) {
             return item == 2 && c[1] > Zero ? Produto({c[1], AliquotaCSLL}) : Zero;
         }},
        {"F19", RegraF19},
        {"F36",
         [](const ColunaRegra &c, int item) {
             // Column 1 holds the percentage and column 2 gets the amount: 15 in item 4 of column
             // 1 and 2000 in item 3 of column 2 give 300.
             const bool aplica = (item == 4 || item == 5 || item == 7) && c.ColunaValor() == 2;
             if (!aplica || c[3] <= Zero)
                 return Zero;
             return ProdutoQuociente({c[3], c.Outra(item)}, Cem);
         }},
    };
    return regras;
}

} // namespace

Moeda ColunaRegra::operator[](int item) const {
    return ValorDoItem(montagem, item, coluna);
}

Moeda ColunaRegra::Brando(int item) const {
    return ValorBrandoDoItem(montagem, item, coluna);
}

Moeda ColunaRegra::Outra(int item) const {
    return ValorDoItem(montagem, item, ColunaOutra());
}

Moeda ColunaRegra::BrandoOutra(int item) const {
    return ValorBrandoDoItem(montagem, item, ColunaOutra());
}

// Goes back two grid columns, not one: from column 5 it reads column 3. The caller must be far
// enough into the grid.
Moeda ColunaRegra::Anterior(int item) const {
    return ValorDoItem(montagem, item, coluna - 2);
}

// Looks at the cell and not at its amount, so a rule can tell an empty cell from a typed zero.
bool ColunaRegra::Vazio(int item) const {
    return montagem.ArrayGrid.Vazia(montagem.LinhaDoItem(item), coluna);
}

int ColunaRegra::Mes() const {
    return Mes_Da_Coluna(montagem, coluna, ficha);
}

int ColunaRegra::Trimestre() const {
    return Trimestre_Da_Coluna(montagem, coluna);
}

// A month on monthly sheets and a quarter on the others, so rules that compare or index by it must
// know which one they get.
int ColunaRegra::Periodo() const {
    return montagem.TipoPeriodo == Periodicidade::Mensal ? Mes() : Trimestre();
}

// The rule is looked up once here, so calculating many columns costs no further search. An unknown
// code is not a fault.
RegraCodificada::RegraCodificada(const QString &codigo, int item)
    : item(item), pisCofins(codigo, item) {
    if (const auto regra = RegrasIR().constFind(codigo); regra != RegrasIR().constEnd())
        regraIR = &*regra;
}

Moeda RegraCodificada::Calcula(const FichaEmMontagem &montagem, int colunaGrade,
                               const QString &ficha) const {
    const ColunaRegra coluna(montagem, colunaGrade, ficha);
    // What counts is whether the PIS/Cofins rules give a value, not its size: a zero from them is
    // final and the other rule is not tried.
    if (const auto valor = pisCofins.Calcula(coluna))
        return *valor;
    return regraIR ? (*regraIR)(coluna, item) : Zero;
}

// Looks the rule up again on each call; code that calculates the same item for several columns can
// keep a RegraCodificada instead.
Moeda Calcula_Regra_Codificada(const FichaEmMontagem &montagem, const QString &codigo, int item,
                               int colunaGrade, const QString &ficha) {
    return RegraCodificada(codigo, item).Calcula(montagem, colunaGrade, ficha);
}

} // namespace zovi
