// Cross checks of the foreign-trade operations, the companies abroad and the assets abroad.
#include "import/checks/regrasCruzadas.h"

#include <cstring>

namespace zovi {

namespace {

using X = const LinhaCritica &;

// Sheet 39 tests the operation type by lists (an empty type is in every list); sheet 41 by
// single codes.
bool Tipo(X x, const char *lista) {
    // Null is in no list, so a row with a Null type breaks no rule that requires this test.
    return NaLista(x.Valor("Co_Tipo_Operacao"), lista);
}
bool TipoIgual(X x, const char *codigo) {
    return x.Igual("Co_Tipo_Operacao", codigo);
}
// The operation type is one of the space-separated codes.
bool TipoUm(X x, const char *codigos) {
    // Codes are compared whole, so an empty type does not match "1 2 3" as it does in Tipo. The
    // codes must be separated by single spaces: a double or trailing space would make an empty
    // code that an empty type equals.
    const QVariant v = x.Valor("Co_Tipo_Operacao");
    if (v.isNull())
        return false;
    const QString tipo = v.toString().trimmed();
    for (const char *c = codigos;;) {
        const char *fim = std::strchr(c, ' ');
        // The last code has no space after it and runs to the end of the text.
        const qsizetype tamanho = fim ? fim - c : qsizetype(std::strlen(c));
        if (tipo == QLatin1StringView(c, tamanho))
            return true;
        if (!fim)
            return false;
        c = fim + 1;
    }
}
// Not the negation of ComDescricao: a Null description passes neither test.
bool SemDescricao(X x) {
    return x.Vazio("No_Descricao");
}
bool ComDescricao(X x) {
    return x.Preenchido("No_Descricao");
}
bool SemProduto(X x) {
    // Eight zeros count as no product, like a blank text. Null passes neither test, so a Null
    // product is not reported as lacking.
    return x.Vazio("Co_Produto_NCM") || x.Igual("Co_Produto_NCM", "00000000");
}
bool SemUnidade(X x) {
    return x.Vazio("Co_Unidade_Medida");
}
bool Metodo(X x, const char *codigo) {
    return x.Igual("In_Metodo_Ajuste", codigo);
}
// In_Op_Sujeita_Ajuste as a Boolean; Null is neither.
bool Sujeita(X x) {
    const QVariant v = x.Valor("In_Op_Sujeita_Ajuste");
    return !v.isNull() && v.toBool();
}
bool NaoSujeita(X x) {
    const QVariant v = x.Valor("In_Op_Sujeita_Ajuste");
    return !v.isNull() && !v.toBool();
}
// A nature code; "00000", the file's form of an empty code (emptied when the row is stored),
// counts as none.
bool ComNatureza(X x) {
    return x.Preenchido("Co_Natureza_CNC") && !x.Igual("Co_Natureza_CNC", "00000");
}
// The numeric value of the currency code.
bool ComMoeda(X x) {
    // Null, a blank, a text that is no number and a code of zeros all give 0, and so count as no
    // currency.
    return x.Texto("Co_Moeda").toInt() != 0;
}
bool NoBrasil(X x) {
    return x.Igual("Co_pais", "105");
}

// The rules of one sheet, each a condition on the row at one field.
struct Linha {
    const char *codigo;
    int campo;
    // A plain function pointer, so the lambdas in the tables must capture nothing; what they need
    // has to come from the row.
    bool (*quebra)(X);
};

// Gives the rules of a table the kind "4" and keeps their order. The field is the one reported,
// whichever columns the condition reads.
QList<RegraCruzada> Tabela(std::initializer_list<Linha> linhas) {
    QList<RegraCruzada> regras;
    for (const Linha &l : linhas)
        regras.append(Regra(l.codigo, l.campo, l.quebra, "4"));
    return regras;
}

// Sheet 39, the exports; rules 2 and 4 are the alternatives of the rules before them.
bool Regra39_1(X x) {
    // Has a name because the rule after it in the table negates it. An empty type is in both
    // lists, so with a blank description it breaks this rule, and with a filled one it breaks the
    // alternative, 900660, instead.
    return Tipo(x, "1 2 3") && SemDescricao(x);
}
bool Regra39_3(X x) {
    return Tipo(x, "1 2 3 5") && x.ColunaZero("Va_Total");
}
bool Outro39(X x) {
    // An empty type passes as one of the others, being unequal to "1" and found in the list; a
    // Null type does not.
    return !TipoIgual(x, "1") && Tipo(x, "2 3 4 5");
}

// Built during static initialization and copied by RegrasExterior, so the rule table must not be
// asked for from another file's static initializer, which could run first and copy an empty list.
// In the 900700 and 900702 pairs of conditions, a Null In_Op_Sujeita_Ajuste breaks neither side,
// and a zero price is at fault when the operation is subject to adjustment, a non-zero one when it
// is not.
const QList<RegraCruzada> Regras39 = Tabela({
    {"900663", 8, Regra39_1},
    {"900660", 8, [](X x) { return !Regra39_1(x) && Tipo(x, "4 5") && ComDescricao(x); }},
    {"900667", 9, Regra39_3},
    {"900665", 9,
     [](X x) { return !Regra39_3(x) && TipoIgual(x, "4") && x.ColunaNaoZero("Va_Total"); }},
    {"900671", 10, [](X x) { return TipoIgual(x, "1") && SemProduto(x); }},
    {"900671", 11, [](X x) { return TipoIgual(x, "1") && x.ColunaZero("Qt_produto_NCM"); }},
    {"900671", 12, [](X x) { return TipoIgual(x, "1") && SemUnidade(x); }},
    {"900670", 12, [](X x) { return Outro39(x) && x.Preenchido("Co_Unidade_Medida"); }},
    {"900675", 10, [](X x) { return Outro39(x) && x.Preenchido("Co_Produto_NCM"); }},
    {"900675", 11, [](X x) { return Outro39(x) && x.ColunaNaoZero("Qt_produto_NCM"); }},
    {"900666", 13, [](X x) { return Tipo(x, "4 5") && Sujeita(x); }},
    {"900700", 14, [](X x) { return Sujeita(x) && Metodo(x, "0"); }},
    {"900700", 15, [](X x) { return Sujeita(x) && x.ColunaZero("Va_Preco_Medio_Praticado"); }},
    {"900700", 16, [](X x) { return Sujeita(x) && x.ColunaZero("Va_Preco_Medio_Apurado"); }},
    {"900702", 14,
     [](X x) { return NaoSujeita(x) && !x.Valor("In_Metodo_Ajuste").isNull() && !Metodo(x, "0"); }},
    {"900702", 15,
     [](X x) { return NaoSujeita(x) && x.ColunaNaoZero("Va_Preco_Medio_Praticado"); }},
    {"900702", 16, [](X x) { return NaoSujeita(x) && x.ColunaNaoZero("Va_Preco_Medio_Apurado"); }},
    {"900664", 17,
     [](X x) { return Tipo(x, "1 2 3") && x.ColunaNaoZero("Va_Ajuste") && NaoSujeita(x); }},
    {"900704", 18, [](X x) { return Tipo(x, "1 2 3 5") && x.ColunaNaoZero("Va_Juros"); }},
    {"900704", 19,
     [](X x) { return Tipo(x, "1 2 3 5") && x.ColunaNaoZero("Va_Taxa_Juros_Minimo"); }},
    {"900704", 20,
     [](X x) { return Tipo(x, "1 2 3 5") && x.ColunaNaoZero("Va_Taxa_Juros_Maximo"); }},
    {"900704", 21, [](X x) { return Tipo(x, "1 2 3 5") && ComNatureza(x); }},
    {"900704", 22, [](X x) { return Tipo(x, "1 2 3 5") && ComMoeda(x); }},
    {"900673", 18, [](X x) { return TipoIgual(x, "4") && x.ColunaZero("Va_Juros"); }},
});

// Sheet 41, the imports; rules 2, 4, 12 and 22 are alternatives.
bool Regra41_1(X x) {
    // Unlike sheet 39's rule, an empty type does not break this one, since TipoUm compares whole
    // codes.
    return TipoUm(x, "1 2 3") && SemDescricao(x);
}
bool Regra41_3(X x) {
    return TipoUm(x, "1 2 3 5") && x.ColunaZero("Va_Total");
}
bool Regra41_11(X x) {
    // Types 4 and 5 must not carry methods 1 to 4. The alternative at the same field, 900740,
    // refuses method "0" for types 1 to 3, so type 4 with method "2" gives 900690 and type 2 with
    // method "0" gives 900740.
    return TipoUm(x, "4 5") &&
           (Metodo(x, "1") || Metodo(x, "2") || Metodo(x, "3") || Metodo(x, "4"));
}
bool Regra41_21(X x) {
    return TipoUm(x, "1 2 3 5") && ComMoeda(x);
}

// The conditions written as !TipoIgual(x, "1") also hold for a Null or empty type, so product data
// on such a row is reported; Outro39 on sheet 39 leaves out the Null type.
const QList<RegraCruzada> Regras41 = Tabela({
    {"900672", 8, Regra41_1},
    {"900710", 8, [](X x) { return !Regra41_1(x) && TipoUm(x, "4 5") && ComDescricao(x); }},
    {"900668", 9, Regra41_3},
    {"900669", 9,
     [](X x) { return !Regra41_3(x) && TipoIgual(x, "4") && x.ColunaNaoZero("Va_Total"); }},
    {"900730", 10, [](X x) { return TipoIgual(x, "1") && SemProduto(x); }},
    {"900730", 11, [](X x) { return TipoIgual(x, "1") && x.ColunaZero("Qt_produto_NCM"); }},
    {"900730", 12,
     [](X x) {
         // Here the unit "00" counts as missing as well as a blank one; sheet 39 tests for the
         // blank alone.
         return TipoIgual(x, "1") && (SemUnidade(x) || x.Igual("Co_Unidade_Medida", "00"));
     }},
    {"900680", 10,
     [](X x) {
         // The eight zeros are accepted as no product, matching what SemProduto treats as missing
         // for type 1.
         return !TipoIgual(x, "1") && x.Preenchido("Co_Produto_NCM") &&
                !x.Igual("Co_Produto_NCM", "00000000");
     }},
    {"900680", 11, [](X x) { return !TipoIgual(x, "1") && x.ColunaNaoZero("Qt_produto_NCM"); }},
    {"900720", 12, [](X x) { return !TipoIgual(x, "1") && x.Preenchido("Co_Unidade_Medida"); }},
    {"900690", 14, Regra41_11},
    {"900740", 14, [](X x) { return !Regra41_11(x) && TipoUm(x, "1 2 3") && Metodo(x, "0"); }},
    {"900707", 15,
     [](X x) { return TipoUm(x, "4 5") && x.ColunaNaoZero("Va_Preco_Medio_Praticado"); }},
    {"900707", 16,
     [](X x) { return TipoUm(x, "4 5") && x.ColunaNaoZero("Va_Preco_Medio_Apurado"); }},
    {"900706", 15,
     [](X x) { return TipoUm(x, "1 2 3") && x.ColunaZero("Va_Preco_Medio_Praticado"); }},
    {"900706", 16,
     [](X x) { return TipoUm(x, "1 2 3") && x.ColunaZero("Va_Preco_Medio_Apurado"); }},
    {"900708", 18, [](X x) { return TipoUm(x, "1 2 3 5") && x.ColunaNaoZero("Va_Juros"); }},
    {"900708", 19,
     [](X x) { return TipoUm(x, "1 2 3 5") && x.ColunaNaoZero("Va_Taxa_Juros_Minimo"); }},
    {"900708", 20,
     [](X x) { return TipoUm(x, "1 2 3 5") && x.ColunaNaoZero("Va_Taxa_Juros_Maximo"); }},
    {"900708", 21, [](X x) { return TipoUm(x, "1 2 3 5") && ComNatureza(x); }},
    {"900708", 22, Regra41_21},
    {"900709", 18,
     [](X x) { return !Regra41_21(x) && TipoIgual(x, "4") && x.ColunaZero("Va_Juros"); }},
});

} // namespace

void RegrasExterior(RegrasFichas &regras) {
    // Assigning replaces any list already held under the sheet's code.
    regras["39"] = Regras39;
    regras["41"] = Regras41;
    // One country rule at field 8, shared by sheets 40, 42, 43 and 54; a change to it reaches all
    // four.
    const QList<RegraCruzada> pais = Tabela({{"900685", 8, NoBrasil}});
    regras["40"] = pais;
    regras["42"] = pais;
    regras["43"] = pais;
    // The country rule comes first, followed by the rules of this sheet alone.
    regras["54"] =
        pais + Tabela({
                   {"900900", 9,
                    [](X x) {
                        // The length is taken after trimming, so " ab " counts as 2 and breaks the
                        // rule, as does a blank text. Null is exempt.
                        return !x.Valor("No_Descricao").isNull() &&
                               x.Texto("No_Descricao").size() < 3;
                    }},
                   {"900940", 10,
                    [](X x) {
                        // Both years must be present and zero: a Null in either column is not zero
                        // and keeps the rule from breaking.
                        return x.ColunaZero("Va_AnoAnterior") && x.ColunaZero("Va_AnoCalendario");
                    }},
               });
}

} // namespace zovi
