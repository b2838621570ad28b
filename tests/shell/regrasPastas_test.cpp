/*
 * Pins down which folders a declaration shows and which sheets and groups each folder lists, in
 * order, by comparing the rule functions' results with tables of expected values. A case starts
 * from the plain declaration built by Declaracao, is changed where needed through Com, and goes to
 * a rule; Codigos, Titulos or Legendas then reduce the result to a list of strings that can be
 * compared. Rules that take a declaration run through Verifica, while the fixed folders are called
 * directly. The sheet code does not tell everything, so titles, parent positions and group marks
 * are checked apart. The tests share no changing state, so they can run in any order.
 */
#include "shell/apoioShell.h"

#include "shell/regrasPastas.h"
#include "store/declaracaoCorrente.h"

#include <gtest/gtest.h>

#include <functional>

using namespace zovi;

namespace {

// A declaration of the given form of taxation, qualification and assessment, in the normal
// situation, January to December, with no option chosen.
TypeDeclaracao Declaracao(const char *forma, const char *qualificacao = "1",
                          const char *apuracao = "2") {
    // The option fields not assigned below, such as In_RET, In_IPI or In_Refis, keep the type's
    // own initial value, and the cases count on that meaning not chosen. A case that needs an
    // option has to set it through Com.
    TypeDeclaracao d;
    d.In_Declaracao = 1;
    d.In_Situacao_Declaracao = "0";
    d.In_Evento = "0";
    d.Da_Periodo_Inicial = "0101";
    // Dates are day then month, so 3112 is 31 December. The PIS/Cofins cases replace this field to
    // move the final month, as with 3101 for January or 3004 for April.
    d.Da_Periodo_Final = "3112";
    d.In_Forma_Tributacao = forma;
    d.In_Qualificacao_PJ = qualificacao;
    d.In_Forma_Apuracao = apuracao;
    d.In_Tipo_Entidade_Imunes_Isentas = "00";
    // Four characters for the quarters here and twelve for the months in the field below, all
    // zero, so no quarter or month is marked until a case does it.
    d.In_Trimestres_Apuracao_IR_CSLL = "0000";
    d.In_Meses_Real = "000000000000";
    return d;
}

// The sheet codes of a folder; a group shows as its caption in brackets.
QStringList Codigos(const EntradasPasta &entradas) {
    // The choice rests on an empty Ficha, not on TemFilhos: a group that has a sheet of its own,
    // such as 28 in the IPI folder, shows as its code and not in brackets.
    QStringList codigos;
    for (const auto &e : entradas)
        codigos.append(e.Ficha.isEmpty() ? "[" + e.Titulo + "]" : e.Ficha);
    return codigos;
}

// Needed where the code cannot tell two results apart: sheet 18A, for example, has three different
// titles depending on the form of taxation.
QStringList Titulos(const EntradasPasta &entradas) {
    QStringList titulos;
    for (const auto &e : entradas)
        titulos.append(e.Titulo);
    return titulos;
}

// Looks only at the folders' captions, not at what they contain, so a folder without sheets still
// appears in the result.
QStringList Legendas(const TypeDeclaracao &d) {
    QStringList legendas;
    for (const auto &p : PastasDaDeclaracao(d))
        legendas.append(p.Legenda);
    return legendas;
}

using Ajuste = std::function<void(TypeDeclaracao &)>;
// Leaves the declaration as it was built. It serves the row that asks for assessment 1 with no
// month marked, where the untouched month field is the point of the case.
const Ajuste Nenhum = [](TypeDeclaracao &) {};

// One row of a table. The expected list is compared as a whole, so the order of the codes counts
// as well as their presence; nome is only printed when the row fails.
struct CasoPasta {
    const char *nome;
    TypeDeclaracao declaracao;
    QStringList esperadas;
};

// Uses EXPECT, so a row that differs is reported by its name and the remaining rows still run. The
// rule must take the declaration; EntradasCadastro, EntradasRET and EntradasIPI take nothing and
// are tested without this helper.
void Verifica(const std::function<EntradasPasta(const TypeDeclaracao &)> &regra,
              const QList<CasoPasta> &casos) {
    for (const auto &c : casos)
        EXPECT_EQ(Codigos(regra(c.declaracao)), c.esperadas) << c.nome;
}

// The declaration comes in by value, so the adjustment changes a copy and the result can be
// written straight into a table row. Adjustments run after Declaracao, so they override its
// values, such as the final date.
TypeDeclaracao Com(TypeDeclaracao d, const Ajuste &ajuste) {
    ajuste(d);
    return d;
}

} // namespace

// Covers the presence of folders only. For an exempt or immune declaration, assessment 3 brings
// the CSLL folder and assessment 2 does not; RET needs In_RET equal to 1, so the value 2 leaves it
// out.
TEST(RegrasPastas, PastasPresentesPorFormaSituacaoEOpcoes) {
    struct Caso {
        const char *nome;
        TypeDeclaracao declaracao;
        QStringList pastas;
    };
    const Caso casos[] = {
        {"nenhuma forma escolhida", Declaracao("0"), {"Cadastro", "Informações"}},
        {"lucro real",
         Declaracao("1"),
         {"Cadastro", "IRPJ", "CSLL", "PIS/Pasep - Cofins", "Informações"}},
        {"imune sem CSLL",
         Declaracao("6", "0", "2"),
         {"Cadastro", "PIS/Pasep - Cofins", "Informações"}},
        {"isenta com CSLL",
         Declaracao("7", "0", "3"),
         {"Cadastro", "CSLL", "PIS/Pasep - Cofins", "Informações"}},
        {"situação especial",
         Com(Declaracao("1"),
             [](auto &d) {
                 // With situation 1, the RET and PIS/Pasep - Cofins folders drop out even though
                 // In_RET is 1, while IPI stays. The next row has the same two options in the
                 // normal situation and gets both folders back.
                 d.In_Situacao_Declaracao = "1";
                 d.In_RET = "1";
                 d.In_IPI = "1";
             }),
         {"Cadastro", "IRPJ", "CSLL", "IPI", "Informações"}},
        {"todas as pastas",
         Com(Declaracao("1"),
             [](auto &d) {
                 d.In_RET = "1";
                 d.In_IPI = "1";
             }),
         {"Cadastro", "IRPJ", "CSLL", "RET", "PIS/Pasep - Cofins", "IPI", "Informações"}},
        {"RET não respondido",
         Com(Declaracao("1"), [](auto &d) { d.In_RET = "2"; }),
         {"Cadastro", "IRPJ", "CSLL", "PIS/Pasep - Cofins", "Informações"}},
        {"presumido B: IRPJ sem fichas",
         Declaracao("2", "2"),
         {"Cadastro", "IRPJ", "CSLL", "PIS/Pasep - Cofins", "Informações"}},
    };
    for (const auto &c : casos)
        EXPECT_EQ(Legendas(c.declaracao), c.pastas) << c.nome;
    // The IRPJ folder was listed for this same declaration in the table above, yet it holds no
    // entries: whether a folder shows does not depend on its having sheets.
    EXPECT_TRUE(EntradasIRPJ(Declaracao("2", "2")).isEmpty());
}

// Neither rule receives a declaration, so no option can change these lists.
TEST(RegrasPastas, CadastroERetTemSempreAsMesmasFichas) {
    EXPECT_EQ(Titulos(EntradasCadastro()),
              QStringList({"Dados Iniciais - F01", "Dados Cadastrais - F02",
                           "Dados do Representante e do Responsável - F03"}));
    EXPECT_EQ(Codigos(EntradasCadastro()), QStringList({"01", "02", "03"}));
    EXPECT_EQ(Titulos(EntradasRET()), QStringList({"Cálculo do Imposto de Renda pelo RET - F19"}));
}

// Qualifications 1, 2 and 3 pick the letters A, B and C for sheets 04, 05, 06 and 09, and 4 picks
// A like 1. Sheet 12 has only the letters A and B here, with C using 12B. The rural R goes only
// with the A sheets: the same option on qualification 3 changes nothing.
TEST(RegrasPastas, IRPJPorFormaQualificacaoEOpcoes) {
    // Sheet 11 needs both lines on this path: assessment 1 and at least one marked month, here the
    // last of the twelve. The row without a marked month keeps assessment 1 and does not get the
    // sheet.
    const auto estimativa = [](TypeDeclaracao &d) {
        d.In_Forma_Apuracao = "1";
        d.In_Meses_Real = "000000000001";
    };
    Verifica(
        EntradasIRPJ,
        {
            {"real A", Declaracao("1"), {"04A", "05A", "06A", "09A", "12A"}},
            {"real A rural",
             Com(Declaracao("1"), [](auto &d) { d.In_AtivRural = "1"; }),
             {"04AR", "05AR", "06AR", "09AR", "12A"}},
            {"real B", Declaracao("1", "2"), {"04B", "05B", "06B", "09B", "12B"}},
            {"real C rural: sem variante rural",
             Com(Declaracao("1", "3"), [](auto &d) { d.In_AtivRural = "1"; }),
             {"04C", "05C", "06C", "09C", "12B"}},
            {"real e arbitrado B sem trimestre 1",
             Declaracao("9", "2"),
             {"04B", "05B", "06B", "09B", "12B", "15"}},
            {"qualificação 4 escolhe A", Declaracao("1", "4"), {"04A", "05A", "06A", "09A", "12A"}},
            {"lucro inflacionário rural, exploração",
             Com(Declaracao("1"),
                 [](auto &d) {
                     // The first option brings sheet 07, with R because the activity is rural, and
                     // the second brings 08 and 10. Those two and 12A take no R, unlike 04, 05, 06
                     // and 09.
                     d.In_Lucro_Inflacionario = "1";
                     d.In_Lucro_Exploracao = "1";
                     d.In_AtivRural = "1";
                 }),
             {"04AR", "05AR", "06AR", "07R", "08", "09AR", "10", "12A"}},
            {"estimativa anual com meses",
             Com(Declaracao("4"), estimativa),
             {"04A", "05A", "06A", "09A", "11", "12A", "15"}},
            {"estimativa sem mês marcado",
             Com(Declaracao("1", "1", "1"), Nenhum),
             {"04A", "05A", "06A", "09A", "12A"}},
            {"estimativa trimestral (forma 8, código 1)",
             Com(Declaracao("8"),
                 [](auto &d) {
                     // Here sheet 11 appears although In_Forma_Apuracao stays at 2, because form 8
                     // is paired with a quarter code of 1 and marked months. The sheet therefore
                     // has a second way in besides the one used by estimativa.
                     d.In_Trimestres_Apuracao_IR_CSLL = "1200";
                     d.In_Meses_Real = "111000000000";
                 }),
             {"04A", "05A", "06A", "09A", "11", "12A", "14A"}},
            {"presumido com Refis e isenção",
             Com(Declaracao("2"),
                 [](auto &d) {
                     // For qualification 1, both options together give 13 and 14B; the next row
                     // leaves out In_Refis and falls back to 14A alone. Qualification 4, further
                     // down, gets 13 and 14B from In_Lucro_Exploracao without In_Refis being set.
                     d.In_Refis = "1";
                     d.In_Isencao_Reducao = "1";
                 }),
             {"13", "14B"}},
            {"presumido sem Refis",
             Com(Declaracao("2"), [](auto &d) { d.In_Isencao_Reducao = "1"; }),
             {"14A"}},
            {"qualificação 4 dispensa o Refis",
             Com(Declaracao("8", "4"), [](auto &d) { d.In_Lucro_Exploracao = "1"; }),
             {"04A", "05A", "06A", "08", "09A", "10", "12A", "13", "14B"}},
            {"arbitrado", Declaracao("3"), {"15"}},
            {"presumido B sem fichas", Declaracao("2", "2"), {}},
        });
    // Titles are compared character by character, spacing around the hyphen included, so any
    // change of wording in the rules has to be made here too.
    EXPECT_EQ(
        Titulos(EntradasIRPJ(Declaracao("1", "3"))),
        QStringList({"Receitas e Despesas de Seguros, Previdência e Capitalização- F04C",
                     "Despesas Administrativas - F05C", "Resultado do Período de Apuração - F06C",
                     "Lucro Real - F09C", "IR sobre o Lucro Real - F12B"}));
    // The R of a rural sheet belongs to its code and not to its title: the entry with code 04AR
    // ends in F04A.
    EXPECT_EQ(
        Titulos(EntradasIRPJ(Com(Declaracao("1"), [](auto &d) { d.In_AtivRural = "1"; }))).first(),
        "Custo dos Bens e Serviços Vendidos - F04A");
    EXPECT_EQ(Titulos(EntradasIRPJ(Com(Declaracao("2"),
                                       [](auto &d) {
                                           d.In_Refis = "1";
                                           d.In_Isencao_Reducao = "1";
                                       }))),
              QStringList({"Receitas Incentivadas - F13",
                           "IR sobre o Lucro Presumido e Cálculo da Isenção e Redução - F14B"}));
}

TEST(RegrasPastas, CSLLPorFormaEApuracao) {
    // Marks the first month only. It is used with assessment 1, which gives sheet 16, and with
    // assessment 3, which gives 18B and no 16, showing that marked months alone do not bring the
    // monthly sheet.
    const auto meses = [](TypeDeclaracao &d) { d.In_Meses_Real = "100000000000"; };
    Verifica(
        EntradasCSLL,
        {
            {"real", Declaracao("1"), {"17"}},
            {"real rural", Com(Declaracao("1"), [](auto &d) { d.In_AtivRural = "1"; }), {"17R"}},
            {"real e arbitrado", Declaracao("9", "2"), {"17", "18A"}},
            {"isenta anual com meses", Com(Declaracao("7", "0", "1"), meses), {"16"}},
            {"isenta dispensada da CSLL", Com(Declaracao("7", "0", "3"), meses), {"18B"}},
            {"imune trimestral", Declaracao("6", "0", "2"), {}},
            {"presumido", Declaracao("2"), {"18A"}},
        });
    // Takes the last entry because sheet 18 closes the folder: form 9 lists 17 before 18A. The
    // form passed in must yield at least one entry, since last() may not be called on an empty
    // list.
    const auto titulo18 = [](const char *forma) {
        return EntradasCSLL(Declaracao(forma)).last().Titulo;
    };
    // The code is 18A for these six forms and only the title changes: 2 and 8 name the presumed
    // profit, 3 and 4 the arbitrated one, and 5 and 9 both.
    EXPECT_EQ(titulo18("2"), "CSLL - Lucro Presumido - F18A");
    EXPECT_EQ(titulo18("8"), "CSLL - Lucro Presumido - F18A");
    EXPECT_EQ(titulo18("3"), "CSLL - Lucro Arbitrado - F18A");
    EXPECT_EQ(titulo18("4"), "CSLL - Lucro Arbitrado - F18A");
    EXPECT_EQ(titulo18("5"), "CSLL - Lucro Presumido/Arbitrado - F18A");
    EXPECT_EQ(titulo18("9"), "CSLL - Lucro Presumido/Arbitrado - F18A");
    EXPECT_EQ(EntradasCSLL(Declaracao("7", "0", "3")).last().Titulo,
              "CSLL - Imunes ou Isentas - F18B");
    // Sheet 16 is read with first() because it opens the folder when it is present.
    EXPECT_EQ(EntradasCSLL(Com(Declaracao("7", "0", "1"), meses)).first().Titulo,
              "CSLL - Mensal por Estimativa - F16");
}

TEST(RegrasPastas, PisCofinsPorCasoDeCalculo) {
    // The inner function copies the pointer, because rc no longer exists when Com calls it later.
    // The text itself is a string literal, which lasts for the whole run.
    const auto regime = [](const char *rc) {
        return [rc](TypeDeclaracao &d) { d.In_PisPasepCofinsRegimeCumulativo = rc; };
    };
    // For type 06 the sheets are 22C and 26C, and for 11 and 12 they are 22B and 26B, even with
    // regime 2. Type 03 does follow the regime: 2 gives the non-cumulative sheets and 1 gives 22A
    // and 26A.
    const auto isenta = [](const char *entidade, const char *rc, const char *fim) {
        return [=](TypeDeclaracao &d) {
            d.In_Tipo_Entidade_Imunes_Isentas = entidade;
            d.In_PisPasepCofinsRegimeCumulativo = rc;
            // The final month decides sheet 24 in the non-cumulative case: a period ending on 3101
            // lists 20, 21 and 25, and one ending on 2802 also lists 24.
            d.Da_Periodo_Final = fim;
        };
    };
    Verifica(
        EntradasPisCofins,
        {
            {"real A não cumulativo", Com(Declaracao("1"), regime("2")), {"20", "21", "24", "25"}},
            {"real e presumido A não cumulativo",
             Com(Declaracao("8"), regime("2")),
             {"20", "21", "22A", "24", "25", "26A"}},
            {"real A cumulativo", Com(Declaracao("1"), regime("1")), {"22A", "26A"}},
            {"real A regime não escolhido", Com(Declaracao("1"), regime("0")), {"22A", "26A"}},
            {"real A outro regime", Com(Declaracao("1"), regime("3")), {}},
            {"qualificação B", Com(Declaracao("9", "2"), regime("2")), {"22B", "26B"}},
            {"presumido não cumulativo", Com(Declaracao("2"), regime("2")), {"22A", "26A"}},
            {"isenta 06", Com(Declaracao("7", "0"), isenta("06", "2", "3112")), {"22C", "26C"}},
            {"isenta 11", Com(Declaracao("7", "0"), isenta("11", "2", "3112")), {"22B", "26B"}},
            {"isenta 12", Com(Declaracao("7", "0"), isenta("12", "0", "3112")), {"22B", "26B"}},
            {"isenta não cumulativa até janeiro",
             Com(Declaracao("7", "0"), isenta("03", "2", "3101")),
             {"20", "21", "25"}},
            {"isenta não cumulativa até fevereiro",
             Com(Declaracao("7", "0"), isenta("03", "2", "2802")),
             {"20", "21", "24", "25"}},
            {"isenta cumulativa",
             Com(Declaracao("7", "0"), isenta("03", "1", "3112")),
             {"22A", "26A"}},
            {"imune não consulta o regime", Com(Declaracao("6", "0"), regime("2")), {"22A", "26A"}},
        });
    // The regime is 0 here and was 2 in the table, yet the sheets are the same, so type 06 settles
    // the case before the regime matters.
    EXPECT_EQ(Titulos(EntradasPisCofins(Com(Declaracao("7", "0"), isenta("06", "0", "3112")))),
              QStringList({"Cálculo da Contribuição para o PIS/Pasep - Regime Cumulativo- F22C",
                           "Cálculo da Cofins - F26C"}));
    EXPECT_EQ(
        Titulos(EntradasPisCofins(Com(Declaracao("1"), regime("2")))),
        QStringList({"Apuração dos Créditos da Contribuição para o PIS/Pasep - F20",
                     "Cálculo da Contribuição para o PIS/Pasep - Regime Não-Cumulativo - F21",
                     "Apuração dos Créditos da Cofins - Regime Não-Cumulativo - F24",
                     "Cálculo da Cofins - Regime Não - Cumulativo (Incidência Total ou Parcial) - "
                     "F25"}));
}

TEST(RegrasPastas, PisCofinsProdutosPeloMesFinal) {
    // Turns on every product option at once, so that the final month is the only thing left to
    // decide which sheets appear. Up to January that gives letters A to E, up to April also G and
    // H, and up to December A to J.
    const auto todos = [](const char *fim) {
        return [fim](TypeDeclaracao &d) {
            // The loop goes over pointers to the fields of d, so the assignment changes the
            // declaration itself. The fields stand in the order of the sheet letters, as in fuels
            // for A, packaging for H and paper for J. A product missing from this list would not
            // be covered by the full rows.
            for (auto *indicador :
                 {&d.In_Combustiveis, &d.In_Produtos_Farmaceuticos, &d.In_Perfumaria,
                  &d.In_Maquinas_Agricolas, &d.In_Pneumaticos, &d.In_AutoPecas, &d.In_Bebidas,
                  &d.In_Embalagens, &d.In_ZF_Manaus, &d.In_Papel})
                *indicador = "1";
            d.Da_Periodo_Final = fim;
        };
    };
    // One product alone, to fix its first month: with 3011 neither 23I nor 27I appears, and with
    // 3112 both do.
    const auto manaus = [](const char *fim) {
        return [fim](TypeDeclaracao &d) {
            d.In_ZF_Manaus = "1";
            d.Da_Periodo_Final = fim;
        };
    };
    Verifica(
        EntradasPisCofins,
        {
            {"todos os produtos até dezembro",
             Com(Declaracao("2"), todos("3112")),
             {"22A", "23A", "23B", "23C", "23D", "23E", "23F", "23G", "23H", "23I", "23J",
              "26A", "27A", "27B", "27C", "27D", "27E", "27F", "27G", "27H", "27I", "27J"}},
            {"todos os produtos até janeiro",
             Com(Declaracao("2"), todos("3101")),
             {"22A", "23A", "23B", "23C", "23D", "23E", "26A", "27A", "27B", "27C", "27D", "27E"}},
            {"todos os produtos até abril",
             Com(Declaracao("2"), todos("3004")),
             {"22A", "23A", "23B", "23C", "23D", "23E", "23G", "23H", "26A", "27A", "27B", "27C",
              "27D", "27E", "27G", "27H"}},
            {"Manaus até novembro", Com(Declaracao("2"), manaus("3011")), {"22A", "26A"}},
            {"Manaus até dezembro",
             Com(Declaracao("2"), manaus("3112")),
             {"22A", "23I", "26A", "27I"}},
        });
    // With all products the positions are fixed: 22A is 0, 23A to 23J are 1 to 10, 26A is 11, and
    // 27A to 27J are 12 to 21. So 8 is 23H and 21 is 27J.
    const EntradasPasta entradas = EntradasPisCofins(Com(Declaracao("2"), todos("3112")));
    EXPECT_EQ(entradas[1].Titulo,
              "Combustíveis - Alíquotas Diferenciadas - Cálculo do PIS/Pasep - F23A");
    EXPECT_EQ(entradas[8].Titulo,
              "Embalagens - Alíquotas por Unidade de Produto - Cálculo do PIS/Pasep - F23H");
    EXPECT_EQ(entradas[21].Titulo,
              "Papel Imune - Alíquotas Diferenciadas - Cálculo da Cofins - F27J");
}

TEST(RegrasPastas, IPIComSeusGrupos) {
    const EntradasPasta ipi = EntradasIPI();
    // Stops the test when the size differs, because the loop below indexes two lists of eleven
    // values by the position in ipi.
    ASSERT_EQ(ipi.size(), 11);
    EXPECT_EQ(Codigos(ipi),
              QStringList({"28", "[Estabelecimento Corrente]", "29", "[Informações]", "30", "31",
                           "[Insumos e Mercadorias]", "32", "33", "34", "35"}));
    // Pai is the parent's position counted from 1, with 0 for an entry at the top. Sheet 29, at
    // index 2, has Pai 2, which is the second entry, Estabelecimento Corrente; sheets 32 to 35
    // have Pai 7, the group at index 6.
    const QList<int> pais = {0, 1, 2, 2, 4, 4, 4, 7, 7, 7, 7};
    // The first value is true although that entry is sheet 28: an entry can be a sheet and a group
    // at once.
    const QList<bool> grupos = {true, true,  false, true,  false, false,
                                true, false, false, false, false};
    for (int i = 0; i < ipi.size(); ++i) {
        EXPECT_EQ(ipi[i].Pai, pais[i]) << i;
        EXPECT_EQ(ipi[i].TemFilhos, grupos[i]) << i;
    }
    EXPECT_EQ(ipi[0].Titulo, "Estabelecimentos Industriais ou Equiparados - F28");
    EXPECT_EQ(ipi[10].Titulo, "Saídas de Produtos/Mercadorias/Insumos - F35");
}

// A group caption appears only along with sheets under it, so these lists also check that groups
// with nothing to show are left out. The letter of 45 and 46 follows the qualification, except
// that exempt type 06 gets D; 56 is A for the forms with real profit and B for the others that
// have it.
TEST(RegrasPastas, InformacoesPorFormaEOpcoes) {
    Verifica(
        EntradasInformacoes,
        {
            {"real A sem opções",
             Declaracao("1"),
             {"[Demonstrações Financeiras]", "45A", "46A", "47", "[Informações Gerais]", "49",
              "50A", "51", "53", "56A"}},
            {"presumido A sem opções",
             Declaracao("2"),
             {"[Informações Gerais]", "49", "50A", "53", "56B"}},
            {"isenta 06 com fundos",
             Com(Declaracao("7", " "),
                 [](auto &d) {
                     // Type 06 gets 45D and 46D and no sheet 48, while type 03 in the next row
                     // gets the A sheets and 48. Sheet 55 comes from the funds option.
                     d.In_Tipo_Entidade_Imunes_Isentas = "06";
                     d.In_Fundos_Clubes = "1";
                 }),
             {"[Demonstrações Financeiras]", "45D", "46D", "[Informações Gerais]", "50B", "55"}},
            {"isenta 03",
             Com(Declaracao("7", "0"), [](auto &d) { d.In_Tipo_Entidade_Imunes_Isentas = "03"; }),
             {"[Demonstrações Financeiras]", "45A", "46A", "48", "[Informações Gerais]", "50B"}},
            {"real B e C",
             Declaracao("4", "3"),
             {"[Demonstrações Financeiras]", "45C", "46C", "47", "[Informações Gerais]", "49",
              "50A", "51", "53", "56A"}},
            {"exterior sem vínculo",
             Com(Declaracao("2"), [](auto &d) { d.In_Oper_Exterior = "1"; }),
             {"[Preços de Transferência]", "[Operações com Exterior]", "38B",
              "[Informações Gerais]", "49", "50A", "53", "56B"}},
            {"exterior vinculada",
             Com(Declaracao("2"),
                 [](auto &d) {
                     // The second option is what replaces 38B with 38A and adds the export and
                     // import groups; the row above sets only the first.
                     d.In_Oper_Exterior = "1";
                     d.In_Oper_Exterior_Pessoa = "1";
                 }),
             {"[Preços de Transferência]", "[Operações com Exterior]", "38A", "[Exportações]", "39",
              "40", "[Importações]", "41", "42", "[Informações Gerais]", "49", "50A", "53", "56B"}},
            {"imune não tem preços de transferência",
             Com(Declaracao("6", "0"), [](auto &d) { d.In_Oper_Exterior = "1"; }),
             {"[Demonstrações Financeiras]", "45A", "46A", "48", "[Informações Gerais]", "50B"}},
            {"todas as opções do real",
             Com(Declaracao("1"),
                 [](auto &d) {
                     // Against the first row, which has the same form and none of these options,
                     // the list gains 36, 37, 43, 44, 54, 55, 57 and 58 together with two groups.
                     d.In_FinorFinamFunres = "1";
                     d.In_Lucro_Exploracao = "1";
                     d.In_Lucro_Exterior = "1";
                     d.In_Ativo_Exterior = "1";
                     d.In_Fundos_Clubes = "1";
                     d.In_Refis = "1";
                     d.In_Paes = "1";
                 }),
             {"[Incentivos Fiscais]",
              "36",
              "37",
              "[Participações no Exterior]",
              "43",
              "44",
              "[Demonstrações Financeiras]",
              "45A",
              "46A",
              "47",
              "[Informações Gerais]",
              "49",
              "50A",
              "51",
              "53",
              "54",
              "55",
              "56A",
              "57",
              "58"}},
            {"atividades incentivadas do presumido",
             Com(Declaracao("5"),
                 [](auto &d) {
                     d.In_Refis = "1";
                     d.In_Isencao_Reducao = "1";
                 }),
             {"[Incentivos Fiscais]", "37", "[Informações Gerais]", "49", "50A", "53", "56B",
              "57"}},
            {"sucessora por cisão",
             Com(Declaracao("2"),
                 [](auto &d) {
                     d.In_Situacao_Declaracao = "1";
                     // Sheet 52 comes with event 2. The next row keeps the same situation, changes
                     // only the event to 4 and loses the sheet.
                     d.In_Evento = "2";
                 }),
             {"[Informações Gerais]", "49", "50A", "52", "53", "56B"}},
            {"incorporadora não tem sucessora",
             Com(Declaracao("2"),
                 [](auto &d) {
                     d.In_Situacao_Declaracao = "1";
                     d.In_Evento = "4";
                 }),
             {"[Informações Gerais]", "49", "50A", "53", "56B"}},
        });
}

// Uses the linked foreign operations case because it nests groups inside a group, which puts
// parent positions to the test beyond a single level.
TEST(RegrasPastas, InformacoesDaoPaiEGrupoACadaEntrada) {
    TypeDeclaracao d = Declaracao("2");
    d.In_Oper_Exterior = "1";
    d.In_Oper_Exterior_Pessoa = "1";
    const EntradasPasta entradas = EntradasInformacoes(d);
    // Positions count from 1 as in the IPI folder. The export and import groups, at indexes 3 and
    // 6, both have Pai 1, and sheets 41 and 42 point to 7, the import group. The general
    // information group returns to 0, and its four sheets point to 10.
    const QList<int> pais = {0, 1, 2, 1, 4, 4, 1, 7, 7, 0, 10, 10, 10, 10};
    // The entries at indexes 4 and 5, sheets 39 and 40, are marked as groups although no entry
    // here has 5 or 6 as its Pai. The mark therefore cannot be worked out from the parents in the
    // list.
    const QList<bool> grupos = {true,  true,  false, true,  true,  true,  true,
                                false, false, true,  false, false, false, false};
    // Guards the indexing below: with a different number of entries, the loop could read past the
    // end of pais and grupos.
    ASSERT_EQ(entradas.size(), pais.size());
    for (int i = 0; i < entradas.size(); ++i) {
        EXPECT_EQ(entradas[i].Pai, pais[i]) << i;
        EXPECT_EQ(entradas[i].TemFilhos, grupos[i]) << i;
    }
    EXPECT_EQ(entradas[4].Titulo, "Exportações - F39");
    EXPECT_EQ(entradas[5].Titulo, "Contratantes das Exportações - F40");
}
