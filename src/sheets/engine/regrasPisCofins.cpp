/*
 * Computes the PIS and Cofins items whose value comes from a rate table or a small balance rule.
 * The constructor of RegraPisCofins turns a sheet code and item into a form of calculation, with
 * its base item and rates; Calcula then applies that form to one column, reading the column's
 * other items and, for some forms, the current declaration. A sheet outside the known set gives no
 * value, while a known sheet with no rule for the item gives zero. Credit balances run from month
 * to month, so a column relies on the previous one being calculated already.
 */
#include "sheets/engine/aritmeticaCalculo.h"
#include "sheets/engine/regrasCalculo.h"
#include "store/declaracaoCorrente.h"

#include <QHash>
#include <QPair>
#include <QSet>

#include <array>

namespace zovi {

namespace {

constexpr Moeda Zero;

// A rate applied to a base item when the base is positive, by value column (the sheets with one
// value column have the same rate in both).
struct TaxaFixa {
    // The base is an item number on the same sheet, read from the column being calculated.
    int base;
    Moeda taxaColuna1;
    Moeda taxaColuna2;
};

// Built on the first call and shared afterwards. Only F21 and F25 have different rates in the two
// value columns. Taxa counts hundredths of a percent, so Taxa(165) is 1.65 %: a base of 1000.00 on
// F20 gives 16.50.
const QHash<QPair<QString, int>, TaxaFixa> &TaxasFixas() {
    static const QHash<QPair<QString, int>, TaxaFixa> taxas = {
        {{"F20", 15}, {14, Taxa(165), Taxa(165)}},  {{"F21", 27}, {26, Taxa(165), Taxa(65)}},
        {{"F22A", 25}, {24, Taxa(65), Taxa(65)}},   {{"F22B", 28}, {27, Taxa(65), Taxa(65)}},
        {{"F22C", 17}, {16, Taxa(65), Taxa(65)}},   {{"F25", 27}, {26, Taxa(760), Taxa(300)}},
        {{"F26B", 28}, {27, Taxa(400), Taxa(400)}}, {{"F26C", 17}, {16, Taxa(400), Taxa(400)}},
    };
    return taxas;
}

// Sheet 26A: 4 % for the qualification 4, 3 % otherwise.
constexpr int QualificacaoAliquotaMaior = 4;
constexpr Moeda AliquotaCofinsMaior = Taxa(400);
constexpr Moeda AliquotaCofinsMenor = Taxa(300);

// A rate by the month of the column, applied to the base whatever its sign: months 1 to 4,
// 5 to 7 and 8 to 12 (a column without a month takes the first).
struct TaxaMensal {
    int base;
    Moeda ateAbril;
    Moeda maioAJulho;
    Moeda desdeAgosto;
};

// A rate that did not change between two periods is repeated, because all three must be filled.
// For item 5 of F23A the base is item 2, at 2.70 % to April, 4.23 % from May to July and 5.08 %
// from August. The Zero entries of F27F make its items zero until April.
const QHash<QPair<QString, int>, TaxaMensal> &TaxasMensais() {
    static const QHash<QPair<QString, int>, TaxaMensal> taxas = {
        {{"F23A", 5}, {2, Taxa(270), Taxa(423), Taxa(508)}},
        {{"F23A", 12}, {9, Taxa(223), Taxa(351), Taxa(421)}},
        {{"F23A", 19}, {16, Taxa(256), Taxa(256), Taxa(1020)}},
        {{"F23A", 26}, {23, Taxa(125), Taxa(125), Taxa(500)}},
        {{"F23B", 5}, {3, Taxa(220), Taxa(220), Taxa(210)}},
        {{"F23D", 4}, {2, Taxa(147), Taxa(147), Taxa(200)}},
        {{"F23E", 4}, {2, Taxa(143), Taxa(143), Taxa(200)}},
        {{"F23G", 5}, {2, Taxa(140), Taxa(250), Taxa(250)}},
        {{"F23G", 12}, {9, Taxa(140), Taxa(250), Taxa(250)}},
        {{"F23G", 19}, {16, Taxa(140), Taxa(250), Taxa(250)}},
        {{"F27A", 5}, {2, Taxa(1245), Taxa(1953), Taxa(2344)}},
        {{"F27A", 12}, {9, Taxa(1029), Taxa(1618), Taxa(1942)}},
        {{"F27A", 19}, {16, Taxa(1184), Taxa(1184), Taxa(4740)}},
        {{"F27A", 26}, {23, Taxa(580), Taxa(580), Taxa(2320)}},
        {{"F27B", 5}, {3, Taxa(1030), Taxa(1030), Taxa(990)}},
        {{"F27D", 4}, {2, Taxa(679), Taxa(679), Taxa(960)}},
        {{"F27E", 4}, {2, Taxa(660), Taxa(660), Taxa(950)}},
        {{"F27F", 4}, {2, Zero, Taxa(760), Taxa(760)}},
        {{"F27F", 5}, {3, Zero, Taxa(760), Taxa(760)}},
        {{"F27F", 9}, {7, Zero, Taxa(1080), Taxa(1080)}},
        {{"F27F", 10}, {8, Zero, Taxa(1080), Taxa(1080)}},
        {{"F27G", 5}, {2, Taxa(660), Taxa(1190), Taxa(1190)}},
        {{"F27G", 12}, {9, Taxa(660), Taxa(1190), Taxa(1190)}},
        {{"F27G", 19}, {16, Taxa(660), Taxa(1190), Taxa(1190)}},
    };
    return taxas;
}

// The constructor checks this set before anything else, so a sheet added to a rate table or to the
// named cases must be added here too, or its rule is never reached. It is built during static
// initialisation, so no rule may be created from another file's static objects.
const QSet<QString> CodigosPisCofins = {"F20",  "F21",  "F22A", "F22B", "F22C", "F23A", "F23B",
                                        "F23D", "F23E", "F23G", "F24",  "F25",  "F26A", "F26B",
                                        "F26C", "F27A", "F27B", "F27D", "F27E", "F27F", "F27G"};

// Item 28 of sheets 20 and 24: the balance of the previous month, none in the first month of
// the regime (on Cofins from February).
Moeda SaldoAnterior(const ColunaRegra &c, bool cofins) {
    // Cofins starts the search at position 1, skipping January: "110000000000" gives month 1 for
    // PIS and 2 for Cofins. With no '1' found the result is 0, which matches no month from 1 to
    // 12.
    const QString real = RegDeclaracao.In_Meses_Real;
    const qsizetype posicao = real.indexOf('1', cofins ? 1 : 0);
    const int primeiroMes = posicao < 0 ? 0 : int(posicao) + 1;
    if (c.Mes() == primeiroMes)
        return Zero;
    // The grid's first month has no month before it.
    if (c.coluna - 2 < 2)
        return Zero;
    // Item 33 is the credit balance that SaldoCredor produces. It can be negative when the
    // deductions exceed the credit, and is then carried forward as zero.
    const Moeda anterior = c.Anterior(33);
    return anterior < Zero ? Zero : anterior;
}

// Value column 1 deducts only item 30; the other also deducts 31 and 32. With 100 in item 29 and
// 40, 10 and 5 in items 30 to 32, the results are 60 and 45.
Moeda SaldoCredor(const ColunaRegra &c) {
    const Moeda disponivel = c[29];
    if (!(disponivel > Zero))
        return Zero;
    if (c.ColunaValor() == 1)
        return disponivel - c[30];
    return disponivel - (c[30] + c[31] + c[32]);
}

} // namespace

RegraPisCofins::RegraPisCofins(const QString &codigo, int item) {
    if (!CodigosPisCofins.contains(codigo))
        return;
    // Set before the lookups, so that an item of a known sheet that matches nothing below yields
    // zero instead of no value.
    forma = Forma::Zero;
    const QPair<QString, int> chave{codigo, item};
    // No key is in both tables and none of the named items below is in either, so the order of
    // these tests does not affect the result.
    if (const auto fixa = TaxasFixas().constFind(chave); fixa != TaxasFixas().constEnd()) {
        forma = Forma::TaxaFixa;
        base = fixa->base;
        taxas[0] = fixa->taxaColuna1;
        taxas[1] = fixa->taxaColuna2;
    } else if (const auto mensal = TaxasMensais().constFind(chave);
               mensal != TaxasMensais().constEnd()) {
        forma = Forma::TaxaMensal;
        base = mensal->base;
        taxas[0] = mensal->ateAbril;
        taxas[1] = mensal->maioAJulho;
        taxas[2] = mensal->desdeAgosto;
    } else if (codigo == u"F26A" && item == 25) {
        forma = Forma::Cofins26A;
    } else if ((codigo == u"F20" || codigo == u"F24") && item == 28) {
        forma = codigo == u"F24" ? Forma::SaldoCofins : Forma::SaldoPis;
    } else if ((codigo == u"F20" || codigo == u"F24") && item == 33) {
        forma = Forma::SaldoCredor;
    } else if (codigo == u"F21" && item == 36) {
        forma = Forma::Apurado21;
    } else if (codigo == u"F25" && item == 34) {
        forma = Forma::Apurado25;
    }
}

std::optional<Moeda> RegraPisCofins::Calcula(const ColunaRegra &c) const {
    switch (forma) {
    case Forma::Outras:
        return std::nullopt;
    case Forma::Zero:
        return Zero;
    case Forma::TaxaFixa: {
        const Moeda valorBase = c[base];
        const Moeda taxa = c.ColunaValor() == 1 ? taxas[0] : taxas[1];
        // A zero or negative base gives zero here, whereas the monthly form below lets a negative
        // base produce a negative value.
        return valorBase > Zero ? Produto({valorBase, taxa}) : Zero;
    }
    case Forma::TaxaMensal: {
        const int mes = c.Mes();
        // June takes the middle rate: on item 5 of F23G a base of 1000.00 gives 25.00. Month 0
        // falls under the first test.
        const Moeda taxa = mes < 5 ? taxas[0] : mes > 7 ? taxas[2] : taxas[1];
        return Produto({c[base], taxa});
    }
    case Forma::Cofins26A: {
        const Moeda valorBase = c[24];
        // The qualification is compared as a number after trimming, so " 4" matches. Blank or
        // non-numeric text converts to 0 and takes the 3 % rate.
        const Moeda taxa =
            RegDeclaracao.In_Qualificacao_PJ.texto().trimmed().toInt() == QualificacaoAliquotaMaior
                ? AliquotaCofinsMaior
                : AliquotaCofinsMenor;
        return valorBase > Zero ? Produto({valorBase, taxa}) : Zero;
    }
    case Forma::SaldoPis:
        return SaldoAnterior(c, false);
    case Forma::SaldoCofins:
        return SaldoAnterior(c, true);
    case Forma::SaldoCredor:
        return SaldoCredor(c);
    case Forma::Apurado21: {
        // A negative item 29 counts as zero, but the additions still apply. With -20 in item 29
        // and 5 in item 35, value column 1 gives 5.
        const Moeda apurado = c[29];
        if (c.ColunaValor() == 1)
            return apurado > Zero ? apurado + c[35] : c[35];
        return (apurado > Zero ? apurado : Zero) + c[31] + c[33];
    }
    case Forma::Apurado25: {
        // Differs from the F21 form only in value column 1, where nothing is added to item 29.
        const Moeda apurado = c[29];
        if (c.ColunaValor() == 1)
            return apurado > Zero ? apurado : Zero;
        return (apurado > Zero ? apurado : Zero) + c[31] + c[33];
    }
    }
    return Zero;
}

// Resolves the rule again on each call. To calculate many columns of one item, a RegraPisCofins
// can be kept and its Calcula called for each column.
std::optional<Moeda> Calcula_Regra_PisCofins(const QString &codigo, int item,
                                             const ColunaRegra &c) {
    return RegraPisCofins(codigo, item).Calcula(c);
}

} // namespace zovi
