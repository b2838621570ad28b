/*
 * Decides which folders and sheets a declaration shows, working only from the fields of the
 * TypeDeclaracao it is given. PastasDaDeclaracao chooses the folders and asks one Entradas
 * function for the content of each; these test the declaration's flags and append entries in the
 * order the tree shows them. A flat folder is filled through Inclui, a nested one through
 * InclueSob, which hands back the position its children refer to. Entries are therefore only
 * appended: inserting or sorting afterwards would break the parent positions.
 */
#include "shell/regrasPastas.h"

#include "store/declaracaoCorrente.h"
#include "store/formasTributacao.h"
#include "store/imunesIsentas.h"

#include <initializer_list>

namespace zovi {

namespace {

// The comparison is exact, so a blank value matches nothing unless a blank is among the options.
bool Em(const QString &valor, std::initializer_list<const char *> opcoes) {
    for (const char *opcao : opcoes)
        if (valor == QLatin1String(opcao))
            return true;
    return false;
}

// Presumed profit and no real profit in any period (forms 2 and 5).
bool PresumidoSemReal(const QString &ft) {
    return Em(ft, {"2", "5"});
}

// The A qualification: "1", and "4" which chooses the same variants.
bool QualificacaoA(const QString &q) {
    return Em(q, {"1", "4"});
}

// Variant letter by qualification; "" for none.
QString Variante(const QString &q) {
    if (QualificacaoA(q))
        return "A";
    if (q == "2")
        return "B";
    if (q == "3")
        return "C";
    // Any other qualification, a blank one included, has no variant, and callers test for the
    // empty string before building a sheet code.
    return {};
}

// A flag string read as a number is not 0: some position holds a digit other than 0.
bool AlgumPeriodo(const QString &flags) {
    // "0010" gives true; "0000", blanks and an empty string give false. Scanning the characters
    // avoids converting a long flag string to a number, which could overflow.
    for (const QChar c : flags)
        if (c >= '1' && c <= '9')
            return true;
    return false;
}

// The month of the period's DDMM end, read as a number: the leading digits, blanks ignored.
int MesFinal(const TypeDeclaracao &d) {
    // "3112" gives "12" and so 12; "31 1" loses its blank and gives 1. A value too short to hold a
    // month gives 0, which fails the "after month" tests below.
    const QString mes = QString(d.Da_Periodo_Final).mid(2, 2).remove(' ');
    int valor = 0;
    for (const QChar c : mes) {
        if (!c.isDigit())
            break;
        valor = valor * 10 + c.digitValue();
    }
    return valor;
}

// Estimate sheets 11 and 16: the first alternative's forms of taxation differ between them.
bool EstimativaMensal(const TypeDeclaracao &d, std::initializer_list<const char *> formasAnuais) {
    const QString &ft = d.In_Forma_Tributacao;
    // Only this alternative depends on the caller's list: form 6 with In_Forma_Apuracao "1"
    // qualifies for sheet 16, whose list has it, but not for sheet 11.
    const bool anual = Em(ft, formasAnuais) && d.In_Forma_Apuracao == "1";
    const bool trimestral =
        Em(ft, {"8", "9"}) && QString(d.In_Trimestres_Apuracao_IR_CSLL).contains('1');
    // Either alternative also needs at least one month marked in In_Meses_Real; without one there
    // is no estimate sheet.
    return (anual || trimestral) && AlgumPeriodo(d.In_Meses_Real);
}

void Inclui(EntradasPasta &pasta, const QString &titulo, const QString &ficha) {
    // Pai and TemFilhos keep their defaults, so the entry stands at the top level with no
    // children.
    pasta.append({titulo, ficha});
}

// Appends an entry under the entry at position pai and returns its own position.
int InclueSob(EntradasPasta &pasta, int pai, const QString &titulo, const QString &ficha = {},
              bool temFilhos = false) {
    // temFilhos is stored as passed and not worked out from the list, so a caller that hangs
    // entries under this one must pass true itself.
    pasta.append({titulo, ficha, pai, temFilhos});
    // After the append the size equals the new entry's position counted from 1: the first entry of
    // an empty folder returns 1. That leaves 0 free to mean the top level.
    return pasta.size();
}

} // namespace

EntradasPasta EntradasCadastro() {
    return {{"Dados Iniciais - F01", "01"},
            {"Dados Cadastrais - F02", "02"},
            {"Dados do Representante e do Responsável - F03", "03"}};
}

// The blocks run in sheet number order, which is why the ComLucroReal test is repeated instead of
// gathering its sheets in one place: sheets 07, 08, 10 and 11 come between them under conditions
// of their own.
EntradasPasta EntradasIRPJ(const TypeDeclaracao &d) {
    const QString &ft = d.In_Forma_Tributacao;
    const QString &q = d.In_Qualificacao_PJ;
    const QString variante = Variante(q);
    // Sheets 04, 05, 06 and 09 have a rural form of variant A only.
    const QString rural = d.In_AtivRural == "0" ? "" : "R";
    EntradasPasta pasta;
    auto inclui = [&](const QString &numero, const QStringList &titulos) {
        // Without a variant letter there is no sheet code to build, so a qualification outside 1
        // to 4 gets none of the sheets added through this lambda.
        if (variante.isEmpty())
            return;
        // Each caption list must hold three items in the order A, B, C, since the index comes from
        // the letter alone.
        const int i = variante == "A" ? 0 : variante == "B" ? 1 : 2;
        // For "04", variant A gives "04A" when In_AtivRural is "0" and "04AR" otherwise; B and C
        // give "04B" and "04C" without the suffix.
        Inclui(pasta, titulos[i], numero + variante + (variante == "A" ? rural : QString()));
    };
    // Sheet 07 has no variant letter, so its code is "07" or "07R", the latter only when the flag
    // is exactly "1".
    const QString sufixoR = d.In_AtivRural == "1" ? "R" : "";
    // Shared by sheets 08 and 10, which therefore appear or stay away together.
    const bool exploracao = ComLucroReal(ft) && QualificacaoA(q) && d.In_Lucro_Exploracao == "1";

    if (ComLucroReal(ft)) {
        inclui("04", {"Custo dos Bens e Serviços Vendidos - F04A",
                      "Despesas da Atividade Financeira - F04B",
                      "Receitas e Despesas de Seguros, Previdência e Capitalização- F04C"});
        inclui("05", {"Despesas Operacionais - F05A",
                      "Despesas Operacionais Instituições Financeiras - F05B",
                      "Despesas Administrativas - F05C"});
        inclui("06", {"Resultado do Período de Apuração - F06A",
                      "Resultado do Período de Apuração - F06B",
                      "Resultado do Período de Apuração - F06C"});
    }
    if (ComLucroReal(ft) && d.In_Lucro_Inflacionario == "1")
        Inclui(pasta, "Lucro Inflacionário Realizado - F07", "07" + sufixoR);
    if (exploracao)
        Inclui(pasta, "Lucro da Exploração - F08", "08");
    if (ComLucroReal(ft))
        inclui("09", {"Lucro Real - F09A", "Lucro Real - F09B", "Lucro Real - F09C"});
    if (exploracao)
        Inclui(pasta, "Isenção e Redução do Imposto - F10", "10");
    if (EstimativaMensal(d, {"1", "4"}))
        Inclui(pasta, "IR Mensal por Estimativa - F11", "11");
    if (ComLucroReal(ft)) {
        // Here qualifications 2 and 3 share one sheet, so the three-way variant lambda does not
        // fit. Other qualifications get no sheet 12.
        if (QualificacaoA(q))
            Inclui(pasta, "IR sobre o Lucro Real - F12A", "12A");
        else if (Em(q, {"2", "3"}))
            Inclui(pasta, "IR sobre o Lucro Real - F12B", "12B");
    }
    // Qualification 4 passes the first half by itself, while 1 also needs In_Refis "1". The second
    // half reads a different flag by form: In_Isencao_Reducao for forms 2 and 5,
    // In_Lucro_Exploracao for 8 and 9. Form 2 with qualification 1, In_Refis "1" and
    // In_Isencao_Reducao "1" passes.
    const bool incentivadas = ((d.In_Refis == "1" && q == "1") || q == "4") &&
                              ((PresumidoSemReal(ft) && d.In_Isencao_Reducao == "1") ||
                               (Em(ft, {"8", "9"}) && d.In_Lucro_Exploracao == "1"));
    if (incentivadas)
        Inclui(pasta, "Receitas Incentivadas - F13", "13");
    if (ComLucroPresumido(ft) && QualificacaoA(q)) {
        // The same condition that adds sheet 13 replaces 14A by 14B, so the two forms of sheet 14
        // exclude each other.
        if (incentivadas)
            Inclui(pasta, "IR sobre o Lucro Presumido e Cálculo da Isenção e Redução - F14B",
                   "14B");
        else
            Inclui(pasta, "IR sobre o Lucro Presumido - F14A", "14A");
    }
    if (ComLucroArbitrado(ft))
        Inclui(pasta, "IR sobre o Lucro Arbitrado - F15", "15");
    return pasta;
}

EntradasPasta EntradasCSLL(const TypeDeclaracao &d) {
    const QString &ft = d.In_Forma_Tributacao;
    EntradasPasta pasta;
    // This list also has forms 6 and 7, which sheet 11 leaves out.
    if (EstimativaMensal(d, {"1", "4", "6", "7"}))
        Inclui(pasta, "CSLL - Mensal por Estimativa - F16", "16");
    if (ComLucroReal(ft))
        Inclui(pasta, "CSLL - Lucro Real - F17", d.In_AtivRural == "1" ? "17R" : "17");
    // The form lists do not overlap, so at most one sheet 18 is added. The first three cases open
    // the same sheet 18A and differ only in the caption; 18B also needs In_Forma_Apuracao "3".
    if (Em(ft, {"2", "8"}))
        Inclui(pasta, "CSLL - Lucro Presumido - F18A", "18A");
    else if (Em(ft, {"3", "4"}))
        Inclui(pasta, "CSLL - Lucro Arbitrado - F18A", "18A");
    else if (Em(ft, {"5", "9"}))
        Inclui(pasta, "CSLL - Lucro Presumido/Arbitrado - F18A", "18A");
    else if (ImuneOuIsenta(ft) && d.In_Forma_Apuracao == "3")
        Inclui(pasta, "CSLL - Imunes ou Isentas - F18B", "18B");
    return pasta;
}

EntradasPasta EntradasRET() {
    // Takes no declaration: whether the folder applies is settled in PastasDaDeclaracao.
    return {{"Cálculo do Imposto de Renda pelo RET - F19", "19"}};
}

namespace {

// The calculation sheets of one contribution, by the first case that holds. Codes and captions
// come in the order: credits, non-cumulative, cumulative A, B and C.
struct CalculoContribuicao {
    // Filled by position, and every field is a QString, so a swapped pair would compile and open
    // the wrong sheet. The codes and the captions must keep the same order.
    QString creditos, naoCumulativo, cumulativoA, cumulativoB, cumulativoC;
    QString tituloCreditos, tituloNaoCumulativo, tituloA, tituloB, tituloC;
};

// The form of taxation picks the branch; the entity type then refines form 7, and the
// qualification and regime refine forms 1, 3, 4, 8 and 9. A form in none of the branches gets no
// calculation sheet. creditosSoAposJaneiro matters only to form 7 under regime "2".
void IncluiCalculo(EntradasPasta &pasta, const TypeDeclaracao &d, const CalculoContribuicao &c,
                   bool creditosSoAposJaneiro) {
    const QString &ft = d.In_Forma_Tributacao;
    const QString &q = d.In_Qualificacao_PJ;
    const QString &ent = d.In_Tipo_Entidade_Imunes_Isentas;
    const QString &rc = d.In_PisPasepCofinsRegimeCumulativo;
    auto a = [&] { Inclui(pasta, c.tituloA, c.cumulativoA); };
    auto b = [&] { Inclui(pasta, c.tituloB, c.cumulativoB); };
    if (ft == "6") {
        a();
    } else if (ft == "7") {
        // The entity type is tested before the regime, so for entities 11, 12 and 06 the value of
        // In_PisPasepCofinsRegimeCumulativo has no effect.
        if (Em(ent, {"11", "12"})) {
            b();
        } else if (ent == "06") {
            Inclui(pasta, c.tituloC, c.cumulativoC);
        } else if (rc == "2") {
            // With a period ending "3101" MesFinal is 1, so the credits sheet is left out when the
            // flag is set and kept when it is not. The non-cumulative sheet follows in both cases.
            if (!creditosSoAposJaneiro || MesFinal(d) > 1)
                Inclui(pasta, c.tituloCreditos, c.creditos);
            Inclui(pasta, c.tituloNaoCumulativo, c.naoCumulativo);
        } else {
            // For form 7 any regime other than "2", a blank one included, falls here.
            a();
        }
    } else if (PresumidoSemReal(ft)) {
        a();
    } else if (Em(ft, {"1", "3", "4", "8", "9"})) {
        // Outside the A qualification the regime is not looked at: sheet B is the only one.
        if (!QualificacaoA(q)) {
            b();
        } else if (rc == "2") {
            Inclui(pasta, c.tituloCreditos, c.creditos);
            Inclui(pasta, c.tituloNaoCumulativo, c.naoCumulativo);
            // These forms get the cumulative sheet in addition to the non-cumulative pair; forms 1
            // and 3 stop at the pair.
            if (Em(ft, {"4", "8", "9"}))
                a();
        } else if (Em(rc, {"0", "1"})) {
            // Unlike form 7, a regime other than 0, 1 or 2 adds nothing here.
            a();
        }
    }
}

// Product sheets: letter, product and the month after which the sheet applies (-1: any).
struct Produto {
    // depoisDoMes is exclusive: 4 means a period ending in month 5 or later. indicador points to
    // the declaration's flag for the product, so one loop can test them all without a case for
    // each.
    QChar letra;
    const char *titulo;
    int depoisDoMes;
    CampoFixo<1> TypeDeclaracao::*indicador;
};

const QList<Produto> &Produtos() {
    // Built on the first call and shared by both contributions. The list order is the order of the
    // sheets in the tree.
    static const QList<Produto> produtos = {
        {'A', "Combustíveis - Alíquotas Diferenciadas", -1, &TypeDeclaracao::In_Combustiveis},
        {'B', "Produtos Farmacêuticos - Alíquotas Diferenciadas", -1,
         &TypeDeclaracao::In_Produtos_Farmaceuticos},
        {'C', "Produtos de Perfumaria - Alíquotas Diferenciadas", -1,
         &TypeDeclaracao::In_Perfumaria},
        {'D', "Máquinas Agrícolas - Alíquotas Diferenciadas", -1,
         &TypeDeclaracao::In_Maquinas_Agricolas},
        {'E', "Pneumáticos - Alíquotas Diferenciadas", -1, &TypeDeclaracao::In_Pneumaticos},
        {'F', "Autopeças - Alíquotas Diferenciadas", 4, &TypeDeclaracao::In_AutoPecas},
        {'G', "Bebidas - Alíquotas Diferenciadas", 1, &TypeDeclaracao::In_Bebidas},
        {'H', "Embalagens - Alíquotas por Unidade de Produto", 3, &TypeDeclaracao::In_Embalagens},
        {'I', "Zona Franca - Alíquotas Diferenciadas", 11, &TypeDeclaracao::In_ZF_Manaus},
        {'J', "Papel Imune - Alíquotas Diferenciadas", 4, &TypeDeclaracao::In_Papel},
    };
    return produtos;
}

void IncluiProdutos(EntradasPasta &pasta, const TypeDeclaracao &d, const QString &numero,
                    const QString &calculo) {
    for (const auto &p : Produtos()) {
        // Autopeças with its flag at "1" is left out for a period ending "3004", since 4 > 4
        // fails, and enters for "3105". A limit of -1 skips the month test, so those products do
        // not depend on a readable period end.
        if (d.*p.indicador == "1" && (p.depoisDoMes < 0 || MesFinal(d) > p.depoisDoMes)) {
            const QString ficha = numero + p.letra;
            // The table holds the captions as UTF-8 bytes, hence fromUtf8 for the accents. With
            // numero "23" and letter F the code is "23F" and the caption ends in "F23F".
            Inclui(pasta, QString::fromUtf8(p.titulo) + " - " + calculo + " - F" + ficha, ficha);
        }
    }
}

} // namespace

EntradasPasta EntradasPisCofins(const TypeDeclaracao &d) {
    // Positional, in the field order of CalculoContribuicao: five codes, then their five captions.
    static const CalculoContribuicao pis = {
        "20",
        "21",
        "22A",
        "22B",
        "22C",
        "Apuração dos Créditos da Contribuição para o PIS/Pasep - F20",
        "Cálculo da Contribuição para o PIS/Pasep - Regime Não-Cumulativo - F21",
        "Cálculo da Contribuição para o PIS/Pasep - Regime Cumulativo - F22A",
        "Cálculo da Contribuição para o PIS/Pasep - Regime Cumulativo - F22B",
        "Cálculo da Contribuição para o PIS/Pasep - Regime Cumulativo- F22C"};
    static const CalculoContribuicao cofins = {
        "24",
        "25",
        "26A",
        "26B",
        "26C",
        "Apuração dos Créditos da Cofins - Regime Não-Cumulativo - F24",
        "Cálculo da Cofins - Regime Não - Cumulativo (Incidência Total ou Parcial) - F25",
        "Cálculo da Cofins - Regime Cumulativo - F26A",
        "Cálculo da Cofins - F26B",
        "Cálculo da Cofins - F26C"};
    EntradasPasta pasta;
    // PIS/Pasep fills sheets 20 to 23 before Cofins fills 24 to 27. The last argument is true for
    // Cofins alone, so only its credits sheet can be dropped for a period ending in January.
    IncluiCalculo(pasta, d, pis, false);
    IncluiProdutos(pasta, d, "23", "Cálculo do PIS/Pasep");
    IncluiCalculo(pasta, d, cofins, true);
    IncluiProdutos(pasta, d, "27", "Cálculo da Cofins");
    return pasta;
}

EntradasPasta EntradasIPI() {
    EntradasPasta pasta;
    // A parent must be appended before its children, because they store the position returned
    // here. In this folder estabelecimentos is 1, corrente 2, sheet 29 takes 3, informacoes is 4
    // and insumos 7. Adding an entry shifts the later positions, which is why the returned values
    // are used and not fixed numbers.
    const int estabelecimentos = InclueSob(pasta, 0, GrupoEstabelecimentos, "28", true);
    const int corrente = InclueSob(pasta, estabelecimentos, GrupoEstabelecimentoCorrente, {}, true);
    InclueSob(pasta, corrente, "Apuração do Saldo do IPI - F29", "29");
    const int informacoes = InclueSob(pasta, corrente, "Informações", {}, true);
    InclueSob(pasta, informacoes, "Entradas e Créditos - F30", "30");
    InclueSob(pasta, informacoes, "Saídas e Débitos - F31", "31");
    const int insumos = InclueSob(pasta, informacoes, "Insumos e Mercadorias", {}, true);
    InclueSob(pasta, insumos, "Remetentes de Insumos/Mercadorias - F32", "32");
    InclueSob(pasta, insumos, "Entradas de Insumos/Mercadorias - F33", "33");
    InclueSob(pasta, insumos, "Destinatários de Produtos/Mercadorias/Insumos - F34", "34");
    InclueSob(pasta, insumos, "Saídas de Produtos/Mercadorias/Insumos - F35", "35");
    return pasta;
}

EntradasPasta EntradasInformacoes(const TypeDeclaracao &d) {
    const QString &ft = d.In_Forma_Tributacao;
    const QString &q = d.In_Qualificacao_PJ;
    const QString &ent = d.In_Tipo_Entidade_Imunes_Isentas;
    const bool imune = ImuneOuIsenta(ft);
    EntradasPasta pasta;

    const bool f36 = ComLucroReal(ft) && d.In_FinorFinamFunres == "1";
    // Two separate routes lead to sheet 37: real profit with the A qualification and
    // In_Lucro_Exploracao, or forms 2 and 5 with both In_Refis and In_Isencao_Reducao.
    const bool f37 = (ComLucroReal(ft) && QualificacaoA(q) && d.In_Lucro_Exploracao == "1") ||
                     (d.In_Refis == "1" && PresumidoSemReal(ft) && d.In_Isencao_Reducao == "1");
    // Both sheets are decided before the group is added, so the group does not appear with nothing
    // under it.
    if (f36 || f37) {
        const int g = InclueSob(pasta, 0, GrupoIncentivosFiscais, {}, true);
        if (f36)
            InclueSob(pasta, g, "Aplicações em Incentivos Fiscais - F36", "36");
        if (f37)
            InclueSob(pasta, g, "Atividades Incentivadas - F37", "37");
    }

    if (d.In_Oper_Exterior == "1" && !imune) {
        // A related person selects sheet 38A and also opens the export and import groups; any
        // other value gives 38B alone.
        const bool vinculada = d.In_Oper_Exterior_Pessoa == "1";
        const int g = InclueSob(pasta, 0, GrupoPrecosTransferencia, {}, true);
        const int operacoes = InclueSob(pasta, g, "Operações com Exterior", {}, true);
        if (vinculada)
            InclueSob(pasta, operacoes, "Operações com o Exterior - Pessoa Vinculada - F38A",
                      "38A");
        else
            InclueSob(pasta, operacoes, "Operações com o Exterior - Pessoa Não Vinculada - F38B",
                      "38B");
        if (vinculada) {
            const int exportacoes = InclueSob(pasta, g, "Exportações", {}, true);
            InclueSob(pasta, exportacoes, "Exportações - F39", "39", true);
            InclueSob(pasta, exportacoes, "Contratantes das Exportações - F40", "40", true);
            const int importacoes = InclueSob(pasta, g, "Importações", {}, true);
            InclueSob(pasta, importacoes, "Importações - F41", "41");
            InclueSob(pasta, importacoes, "Contratantes das Importações - F42", "42");
        }
    }

    // Forms 6 and 7 are the ones left out of the range 1 to 9.
    if (Em(ft, {"1", "2", "3", "4", "5", "8", "9"}) && d.In_Lucro_Exterior == "1") {
        const int g = InclueSob(pasta, 0, GrupoParticipacoesExterior, {}, true);
        InclueSob(pasta, g, "Participações no Exterior - F43", "43", true);
        InclueSob(pasta, g, "Resultado do Período de Apuração - F44", "44");
    }

    if (Em(ft, {"1", "4", "6", "7", "8", "9"})) {
        const int g = InclueSob(pasta, 0, GrupoDemonstracoesFinanceiras, {}, true);
        QString letra;
        // The first match wins, and the qualification is looked at first: "1" gives A whatever the
        // entity type. Form 1 with qualification 2 gives B, hence sheets "45B" and "46B".
        if (QualificacaoA(q) || ft == "6" || (ft == "7" && !EntidadeDeFundos(ent)))
            letra = "A";
        else if (q == "2" || ent == "11")
            letra = "B";
        else if (q == "3" || ent == "12")
            letra = "C";
        else if (ent == "06")
            letra = "D";
        // Without a letter no balance sheet code can be built, but the group stays and may still
        // get sheets 47 and 48.
        if (!letra.isEmpty()) {
            InclueSob(pasta, g, "Ativo - Balanço Patrimonial - F45" + letra, "45" + letra);
            InclueSob(pasta, g, "Passivo - Balanço Patrimonial - F46" + letra, "46" + letra);
        }
        if (ComLucroReal(ft))
            InclueSob(pasta, g, "Lucros ou Prejuízos Acumulados - F47", "47");
        if (imune && ent != "06")
            InclueSob(pasta, g, "Origem e Aplicação de Recursos - F48", "48");
    }

    // Added with no condition, so the "Informações" folder has at least this group for any
    // declaration.
    const int g = InclueSob(pasta, 0, GrupoInformacoesGerais, {}, true);
    // Used by both branches below, since sheet 52 sits at a different place among the sheets of
    // each.
    const bool sucessoras = d.In_Situacao_Declaracao == "1" && !Em(d.In_Evento, {"1", "4"});
    if (!imune) {
        InclueSob(pasta, g, "Identificação de Sócios ou Titular - F49", "49");
        InclueSob(pasta, g, "Rendimentos de Dirigentes, Sócios ou Titular - F50A", "50A");
        // Reached only when the form is not immune or exempt; forms 2 and 5 get no sheet 51.
        if (Em(ft, {"1", "3", "4", "8", "9"}))
            InclueSob(pasta, g, "Coligadas ou Controladas - F51", "51");
        if (sucessoras)
            InclueSob(pasta, g, "Dados de Sucessoras - F52", "52");
        InclueSob(pasta, g, "IR Retido na Fonte - F53", "53");
    } else {
        InclueSob(pasta, g, "Rendimentos de Dirigentes - F50B", "50B");
        if (sucessoras)
            InclueSob(pasta, g, "Dados de Sucessoras - F52", "52");
    }
    if (d.In_Ativo_Exterior == "1")
        InclueSob(pasta, g, "Ativos no Exterior - F54", "54");
    // The immune test is repeated after sheet 54 because that sheet is common to both kinds and
    // must keep its place in the number order.
    if (!imune) {
        if (d.In_Fundos_Clubes == "1")
            InclueSob(pasta, g, "Fundos/Clubes de Investimento - F55", "55");
        if (ComLucroReal(ft))
            InclueSob(pasta, g, "Outras Informações - F56A", "56A");
        else
            InclueSob(pasta, g, "Outras Informações - F56B", "56B");
    } else if (EntidadeDeFundos(ent) && d.In_Fundos_Clubes == "1") {
        // Immune or exempt declarations get sheet 55 only for the entities EntidadeDeFundos
        // accepts, and no sheet 56.
        InclueSob(pasta, g, "Fundos/Clubes de Investimento - F55", "55");
    }
    if (d.In_Refis == "1")
        InclueSob(pasta, g, "Refis - F57", "57");
    if (d.In_Paes == "1")
        InclueSob(pasta, g, "Paes - F58", "58");
    return pasta;
}

QList<PastaRegra> PastasDaDeclaracao(const TypeDeclaracao &d) {
    // "Cadastro" comes first and "Informações" last whatever the declaration holds; with form "0"
    // they are the only two folders.
    QList<PastaRegra> pastas = {{PastaCadastro, EntradasCadastro()}};
    const QString &ft = d.In_Forma_Tributacao;
    if (ft != "0") {
        // The IRPJ folder stands even when none of its sheets applies.
        if (!ImuneOuIsenta(ft))
            pastas.append({PastaIRPJ, EntradasIRPJ(d)});
        // This folder is dropped when no sheet applies, so its entries have to be built before it
        // can be decided.
        if (EntradasPasta csll = EntradasCSLL(d); !csll.isEmpty())
            pastas.append({PastaCSLL, csll});
        // The RET and PIS/Pasep - Cofins folders need situation "0"; the IPI folder below depends
        // on its own flag only.
        const bool normal = d.In_Situacao_Declaracao == "0";
        if (d.In_RET == "1" && normal)
            pastas.append({PastaRET, EntradasRET()});
        // The folder is added without looking at its entries, so it can stand empty, for instance
        // when no regime case matches and no product flag is set.
        if (normal)
            pastas.append({PastaPisCofins, EntradasPisCofins(d)});
        if (d.In_IPI == "1")
            pastas.append({PastaIPI, EntradasIPI()});
    }
    pastas.append({PastaInformacoes, EntradasInformacoes(d)});
    return pastas;
}

} // namespace zovi
