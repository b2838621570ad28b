/*
 * Works out the value that a coded transport brings into an item, reading cells of other sheets in
 * the same period. Calcula_Transporte_Codificado looks the code up in a static table and calls its
 * rule with a Leitura, which ties the sheet being built to a period and value column. The rules
 * also depend on the current declaration in RegDeclaracao, whose rural mark, qualification and
 * taxation form choose the sheet and line to read, so it must be loaded first. F14B is the
 * exception that queries a database table directly. The surtax rules share
 * Base_Compensacao_Prejuizo, which callers outside can use too.
 */
#include "sheets/engine/regrasTransporte.h"

#include "sheets/engine/adicionalIR.h"
#include "sheets/engine/aritmeticaCalculo.h"
#include "sheets/engine/leiturasFichas.h"
#include "sheets/engine/trimestreRegistros.h"
#include "store/consulta.h"
#include "store/declaracaoCorrente.h"
#include "store/erros.h"
#include "store/indiceFichas.h"

#include <QHash>
#include <QSqlQuery>

#include <functional>

namespace zovi {

namespace {

constexpr Moeda Zero;
// Taxa counts in hundredths of a percent, so 1500 stands for 15 %.
constexpr Moeda AliquotaIR = Taxa(1500);        // 15 %
constexpr Moeda AliquotaIR6 = Taxa(600);        // 6 %
constexpr Moeda AliquotaAdicional = Taxa(1000); // 10 %
// Sheet 14B: the share of each incentivised activity's presumed profit that the benefit
// covers (33.33 % as written, not one third).
constexpr Moeda FatoresIncentivo[] = {Taxa(10000), Taxa(7500), Taxa(7000),
                                      Taxa(5000),  Taxa(2500), Taxa(3333)};

Moeda Pos(Moeda x) {
    return x > Zero ? x : Zero;
}

// Gives the size of a negative amount: -250 becomes 250, and a positive amount becomes 0. With Pos
// it splits a signed result over two items, at most one of them nonzero.
Moeda Neg(Moeda x) {
    return x < Zero ? -x : Zero;
}

// What a rule reads: one stored cell of another sheet in the period of the sheet being built
// that is being computed.
struct Leitura {
    // Held by reference, so a Leitura must not outlive the sheet being built; one is made for each
    // calculation and passed down.
    const FichaEmMontagem &montagem;
    int periodo;
    // The call operator does not use this: its column defaults to 1, and a rule that follows the
    // value column has to pass it on itself.
    int colunaValor;
    Moeda operator()(const QString &ficha, int linha, int coluna = 1) const {
        return CelulaOutraFicha(montagem, ficha, linha, coluna, periodo);
    }
};

bool RuralAtivo() {
    return RegDeclaracao.In_AtivRural == "1";
}

// Sheets 08 and 10 take any mark other than "0" for rural activity.
bool RuralMarcado() {
    // Not interchangeable with RuralAtivo: a blank mark counts as rural here and as not rural
    // there.
    return RegDeclaracao.In_AtivRural != "0";
}

// Qualification groups: A general (1 or 4), B financial (2), C insurance (3); 0 outside.
char GrupoQualificacao() {
    const QString q = RegDeclaracao.In_Qualificacao_PJ.texto().trimmed();
    if (q == "1" || q == "4")
        return 'A';
    if (q == "2")
        return 'B';
    if (q == "3")
        return 'C';
    return 0;
}

// Sheet 08: the lines of sheet 06, both columns of 06AR with rural activity.
Moeda SomaLinhas06(const Leitura &le, std::initializer_list<int> linhas, bool rural) {
    Moeda soma;
    for (const int l : linhas)
        soma += rural ? le("06AR", l, 1) + le("06AR", l, 2) : le("06A", l, 1);
    return soma;
}

Moeda TransporteF08(const Leitura &le, int item) {
    const bool rural = RuralMarcado();
    const QString x = rural ? "06AR" : "06A";
    switch (item) {
    case 11:
        // The one F08 item returned without Pos, so it can be negative.
        return SomaLinhas06(le, {53}, rural);
    case 12:
        // Reads column 1 only, even on 06AR, unlike the items that go through SomaLinhas06.
        return Pos(le(x, 44) + le(x, 45));
    case 13:
        // With rural activity each column is clipped before adding, so 100 and -30 give 100, not
        // 70. The other two-column items clip the sum.
        return rural ? Pos(le("06AR", 52, 1)) + Pos(le("06AR", 52, 2)) : Pos(le("06A", 52));
    case 14:
        return Pos(SomaLinhas06(le, {37}, rural));
    case 15:
        return Pos(SomaLinhas06(le, {38, 39}, rural));
    case 18:
        return Pos(SomaLinhas06(le, {40}, rural));
    case 23:
        return Pos(le(x, 42) + le(x, 43));
    case 24:
        return Pos(SomaLinhas06(le, {25}, rural));
    case 25:
        return Pos(SomaLinhas06(le, {26, 27}, rural));
    case 26:
        return Pos(SomaLinhas06(le, {28}, rural));
    default:
        return Zero;
    }
}

// One function serves four codes. The last branch takes whatever is neither F09A nor F09AR, and
// there anything but F09B is read as sheet 06C.
Moeda TransporteF09(const QString &codigo, const Leitura &le, int item) {
    const int c = le.colunaValor;
    if (codigo == "F09A") {
        switch (item) {
        case 4:
            return Pos(le("06A", 52));
        case 10:
            return Pos(le("06A", 38) + le("06A", 39));
        case 16:
            return Pos(le("07", 14) + le("07", 15));
        case 25:
            return Pos(le("08", 38));
        }
    } else if (codigo == "F09AR") {
        switch (item) {
        case 4:
            return Pos(le("06AR", 52, c));
        case 10:
            return Pos(le("06AR", 38, c) + le("06AR", 39, c));
        case 16:
            return c == 1 ? Pos(le("07R", 14) + le("07R", 15)) : Pos(le("07R", 18));
        }
    } else {
        const bool b = codigo == "F09B";
        const QString ficha06 = b ? "06B" : "06C";
        if (item == 3)
            return Pos(le(ficha06, b ? 60 : 32));
        if (item == 9)
            return Pos(le(ficha06, b ? 47 : 19));
        // The same pair of lines of sheet 07 feeds item 14 in F09B but item 15 in F09C.
        if (item == (b ? 14 : 15))
            return Pos(le("07", 14) + le("07", 15));
    }
    return Zero;
}

// Sheet 10: share k (1 to 6) of the surtax, by the activities' revenue or their profit.
Moeda ParcelaAdicional(const Leitura &le, int k) {
    const Moeda adicional = Calcula_Adicional_IR(
        le.montagem, Base_Compensacao_Prejuizo(le.montagem, le.periodo), le.periodo);
    const Moeda lucroReal = RuralMarcado() ? le("09AR", 48, 1) + le("09AR", 48, 2) : le("09A", 48);
    const Moeda lucroExploracao = le("08", 31) - le("08", 38);
    if (lucroReal < lucroExploracao) {
        const Moeda receita = le("08", 10) - le("08", 7);
        return receita.EhZero() ? Zero : ProdutoQuociente({adicional, le("08", k)}, receita);
    }
    return lucroReal.EhZero() ? Zero : ProdutoQuociente({adicional, le("08", 31 + k)}, lucroReal);
}

Moeda TransporteF10(const Leitura &le, int item) {
    if (item < 1 || item > 28)
        return Zero;
    // Items come in blocks of five, one block per activity: the first of a block is the profit,
    // the third the surtax share. Item 13 gives k = 3 and remainder 2, the surtax share of
    // activity 3; item 28 is the third of block 6, hence the upper bound.
    const int k = (item - 1) / 5 + 1;
    switch ((item - 1) % 5) {
    case 0:
        return Pos(le("08", 31 + k));
    case 2:
        return ParcelaAdicional(le, k);
    default:
        return Zero;
    }
}

Moeda TransporteF12A(const Leitura &le, int item) {
    switch (item) {
    case 1:
    case 3: {
        // Each item takes the base of its own period.
        const Moeda base = Base_Compensacao_Prejuizo(le.montagem, le.periodo);
        return item == 1 ? Produto({base, AliquotaIR})
                         : Calcula_Adicional_IR(le.montagem, base, le.periodo);
    }
    case 2: {
        const Moeda lucro = RuralAtivo() ? le("09AR", 49) : le("09A", 49);
        return lucro > Zero ? Produto({lucro, AliquotaIR6}) : Zero;
    }
    default:
        return Zero;
    }
}

Moeda TransporteF12B(const Leitura &le, int item) {
    const char grupo = GrupoQualificacao();
    if (grupo != 'B' && grupo != 'C')
        return Zero;
    const Moeda lucro = grupo == 'B' ? le("09B", 37) : le("09C", 38);
    if (item == 1)
        return lucro > Zero ? Produto({lucro, AliquotaIR}) : Zero;
    if (item == 2) {
        // The limit grows with the months of the period, and only the excess is charged: a profit
        // 5,000 above it gives 500.
        const Moeda limite = Produto(
            {LimiteMensalAdicional, Moeda::DeInteiro(Meses_Do_Periodo(le.montagem, le.periodo))});
        return lucro > limite ? Produto({lucro - limite, AliquotaAdicional}) : Zero;
    }
    return Zero;
}

// Sheet 14B: its revenue and incentivised profits from the quarter's row of sheet 13.
Moeda TransporteF14B(const Leitura &le, int item) {
    static const QList<int> somas = {1, 2, 3, 4, 10};
    static const QList<int> lucros = {23, 28, 33, 38, 43, 48};
    static const QList<int> beneficiados = {24, 29, 34, 39, 44, 49};
    const int soma = somas.indexOf(item);
    const int lucro = lucros.indexOf(item);
    const int beneficiado = beneficiados.indexOf(item);
    // Leaves before the query, so an item without a rule gives zero even when the quarter has no
    // row, rather than raising the error below.
    if (soma < 0 && lucro < 0 && beneficiado < 0 && item != 21)
        return Zero;
    RegistrosLidos q("SELECT * FROM PJ_RECEITAS_INCENTIVADAS WHERE In_Declaracao = ? AND "
                     "In_Trimestre = ?",
                     {RegDeclaracao.In_Declaracao, TrimestreDosRegistros(le.montagem, le.periodo)});
    if (!q.next())
        throw ErroZovi(Erro::SemRegistroCorrente,
                       "Nenhum registro atual: PJ_RECEITAS_INCENTIVADAS");
    const auto campo = [&](int linha) {
        const QVariant valor = q.value(QString("Linha_%1").arg(linha, 2, 10, QLatin1Char('0')));
        if (valor.isNull())
            throw ErroZovi(Erro::UsoInvalidoDeNull, "Uso inválido de Null");
        return Moeda::DeVariant(valor);
    };
    if (soma >= 0) {
        // Every eighth field: one per activity block of sheet 13.
        const int primeira = item == 10 ? 7 : item;
        Moeda total;
        for (int bloco = 0; bloco < 9; ++bloco)
            total += campo(primeira + 8 * bloco);
        return total;
    }
    if (item == 21)
        return Pos(campo(56));
    if (lucro >= 0)
        return Pos(campo(8 * (lucro + 1)));
    return Pos(Produto({campo(8 * (beneficiado + 1)), FatoresIncentivo[beneficiado]}));
}

Moeda TransporteF17(const Leitura &le, int item) {
    const char grupo = GrupoQualificacao();
    const QString f09 = grupo == 'A' ? "09A" : grupo == 'B' ? "09B" : "09C";
    // The line of sheet 09 for each group, 0 where the group has none.
    const auto porGrupo = [&](int a, int b, int c) {
        // Outside the three groups the line stays 0 and nothing is read, although f09 then names
        // 09C.
        const int linha = grupo == 'A' ? a : grupo == 'B' ? b : grupo == 'C' ? c : 0;
        return linha == 0 ? Zero : le(f09, linha);
    };
    if (item == 1) {
        if (grupo == 'A')
            return le("06A", 51);
        if (grupo == 'B')
            return le("06B", 59);
        return grupo == 'C' ? le("06C", 31) : Zero;
    }
    if (item >= 5 && item <= 12)
        return porGrupo(item, item - 1, item - 1);
    switch (item) {
    case 13:
        return porGrupo(13, 0, 12);
    case 14:
        return porGrupo(14, 12, 13);
    case 15:
        return porGrupo(20, 15, 16);
    case 17:
        return porGrupo(0, 17, 21);
    case 20:
        return porGrupo(26, 22, 24);
    case 21:
        return porGrupo(28, 24, 25);
    case 22:
        return porGrupo(29, 25, 26);
    case 24:
        return porGrupo(30, 26, 27);
    case 25:
        return porGrupo(31, 27, 28);
    case 26:
        return porGrupo(32, 28, 29);
    case 27:
        return porGrupo(0, 30, 32);
    default:
        return Zero;
    }
}

Moeda TransporteF17R(const Leitura &le, int item) {
    if (GrupoQualificacao() != 'A')
        return Zero;
    if (item == 1)
        return le("06AR", 51);
    if (item >= 5 && item <= 14)
        return le("09AR", item);
    // From item 15 on the numbers of the two sheets part, so they are paired here; an item not
    // listed gives zero.
    static const QHash<int, int> linhas09 = {{15, 20}, {20, 26}, {21, 28}, {22, 29},
                                             {24, 30}, {25, 31}, {26, 32}};
    const auto linha = linhas09.constFind(item);
    return linha == linhas09.constEnd() ? Zero : le("09AR", *linha);
}

// Sheet 18A: the additions of the quarter from the presumed-profit sheet (14A, or 14B, which
// has the same lines 1 to 20, where the company has incentivised revenue) or 15 (arbitrated).
Moeda TransporteF18A(const Leitura &le, int item) {
    static const QList<int> itens = {4, 5, 7, 8, 9, 11, 12};
    static const QList<int> linhas14 = {6, 7, 13, 14, 15, 17, 18};
    static const QList<int> linhas15 = {7, 8, 14, 15, 16, 18, 19};
    const int i = itens.indexOf(item);
    if (i < 0)
        return Zero;
    const QString forma = RegDeclaracao.In_Forma_Tributacao;
    // The flags hold one character per quarter, counted from 1: "0100" marks period 2 only. A
    // string too short for the period counts as unmarked.
    const auto marcado = [&](const QString &flags) { return flags.mid(le.periodo - 1, 1) == "1"; };
    const bool presumido = forma == "2" || ((forma == "5" || forma == "8" || forma == "9") &&
                                            marcado(RegDeclaracao.In_Trimestres_Presumido));
    // Tested before the arbitrated form, so a quarter marked as both is read as presumed.
    if (presumido)
        return le(Ficha_Na_Declaracao("14B") ? "14B" : "14A", linhas14[i]);
    const bool arbitrado = forma == "3" || ((forma == "4" || forma == "5" || forma == "9") &&
                                            marcado(RegDeclaracao.In_Trimestres_Arbitramento));
    return arbitrado ? le("15", linhas15[i]) : Zero;
}

// Sheet 25, value column 2: the cumulative regime's revenue of sheet 21; in January both
// columns of 21, as sheet 25 has no January column of its own for it.
Moeda TransporteF25(const Leitura &le, int item) {
    if (le.colunaValor != 2 || item < 1 || item > 25)
        return Zero;
    const bool semItem12 = RegDeclaracao.In_Forma_Tributacao == "7";
    if (le.periodo == 1) {
        if (item == 10 || item == 19)
            return Zero;
        if (item == 11)
            return le("21", 10, 1) + le("21", 11, 1) + le("21", 11, 2);
        if (item == 12 && semItem12)
            return Zero;
        return le("21", item, 1) + le("21", item, 2);
    }
    // Item 19 is blanked only in January; in the other months it is read like the rest.
    if (item == 10 || (item == 12 && semItem12))
        return Zero;
    return le("21", item, 2);
}

// Sheet 26A, line 10: the cancelled sales and discounts of the non-cumulative sheet 21 where the
// declaration has it, else those of 22A, as every other revenue and exclusion line.
Moeda TransporteF26A(const Leitura &le, int item) {
    if (item != 10)
        return Zero;
    return Ficha_Na_Declaracao("21") ? le("21", 10) + le("21", 11) : le("22A", 10);
}

Moeda TransporteF47(const Leitura &le, int item) {
    const TypeDeclaracao &d = RegDeclaracao;
    if ((item != 5 && item != 8) || d.In_Forma_Tributacao != "1" || d.In_Forma_Apuracao != "1")
        return Zero;
    Moeda lucro;
    switch (GrupoQualificacao()) {
    case 'A':
        lucro = RuralAtivo() ? le("06AR", 55) : le("06A", 55);
        break;
    case 'B':
        lucro = le("06B", 63);
        break;
    case 'C':
        lucro = le("06C", 35);
        break;
    default:
        return Zero;
    }
    // Item 5 takes a profit and item 8 a loss as a positive amount: -300 gives 0 in item 5 and 300
    // in item 8.
    return item == 5 ? Pos(lucro) : Neg(lucro);
}

using RegraTransporte = std::function<Moeda(const Leitura &, int)>;

// Built on the first call and then shared. A new rule must be entered here under its code without
// the "#", or its transport silently gives zero.
const QHash<QString, RegraTransporte> &RegrasTransporte() {
    static const QHash<QString, RegraTransporte> regras = {
        {"F08", TransporteF08},
        {"F09A", [](const Leitura &le, int i) { return TransporteF09("F09A", le, i); }},
        {"F09AR", [](const Leitura &le, int i) { return TransporteF09("F09AR", le, i); }},
        {"F09B", [](const Leitura &le, int i) { return TransporteF09("F09B", le, i); }},
        {"F09C", [](const Leitura &le, int i) { return TransporteF09("F09C", le, i); }},
        {"F10", TransporteF10},
        {"F12A", TransporteF12A},
        {"F12B", TransporteF12B},
        {"F14B", TransporteF14B},
        {"F17", TransporteF17},
        {"F17R", TransporteF17R},
        {"F18A", TransporteF18A},
        {"F25", TransporteF25},
        {"F26A", TransporteF26A},
        {"F47", TransporteF47},
    };
    return regras;
}

} // namespace

Moeda Base_Compensacao_Prejuizo(const FichaEmMontagem &montagem, int periodo) {
    const Leitura le{montagem, periodo, 1};
    if (!RuralAtivo())
        return Pos(le("09A", 48));
    // A loss in one column does not reduce the profit of the other: 500 and -200 give a base of
    // 500.
    return Pos(le("09AR", 48, 1)) + Pos(le("09AR", 48, 2));
}

Moeda Calcula_Transporte_Codificado(const FichaEmMontagem &montagem, const QString &codigo,
                                    int item, int colunaValor, int periodo) {
    const auto regra = RegrasTransporte().constFind(codigo);
    if (regra == RegrasTransporte().constEnd())
        return Zero;
    // The Leitura is a temporary that lasts only for this call, so a rule must not keep a
    // reference to it.
    return (*regra)(Leitura{montagem, periodo, colunaValor}, item);
}

} // namespace zovi
