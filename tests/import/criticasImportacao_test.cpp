/*
 * Drives the import's checks of declaration files and compares the findings they record, as text,
 * with exact ordered lists. The first tests import a whole file of header, R01 and trailer, so
 * that both phases of the R01's checks run and the declaration is kept or refused. The later ones
 * skip the file: they fill the shared RegDeclaracao and leitura, then hand single records to the
 * checks of keys, duplicates, sheets and amounts. Since that state and the findings table outlive
 * a case, most loops put them back or empty them before the next one. Two tests also follow the
 * duplicate keys through nested transactions, where a step undone must leave neither too many keys
 * nor too few.
 */
#include "fileformat/leiauteFichas.h"
#include "import/checks/criticaPerfil.h"
#include "import/errosImportacao.h"
#include "import/leituraEmCurso.h"
#include "import/leituraR01.h"
#include "import/records/chavesRegistros.h"
#include "import/records/importacaoRegistro.h"
#include "store/consulta.h"
#include "store/declaracaoCorrente.h"
#include "store/estabelecimentoCorrente.h"
#include "store/mensagens.h"
#include "support/declaracaoArquivoTeste.h"
#include "support/declaracoesTeste.h"
#include "support/importacaoTeste.h"
#include "support/linhasTeste.h"

#include <QSqlQuery>

namespace zovi {
namespace {

using teste::ArquivoConferido;
using teste::HeaderTeste;
using teste::R01Teste;

const QByteArray Trailer = "T9" + QByteArray(100, '0');
const QString CNPJ = "11222333000181";

class CriticasR01 : public teste::TesteImportacao {};

// A case lists the R01 fields it changes, by layout order, and the findings expected. An empty
// list means the file must be accepted. The lists are compared whole, so an extra finding or
// another order fails the case too.
TEST_F(CriticasR01, FindingsByCase) {
    // The pairs in campos are the field's layout order and the text to put there. The texts in
    // erros have the form "00002|R01|08|900240|2", with the field's order third and the message
    // code fourth; the R01 is the second record of the file built here.
    struct Caso {
        const char *nome;
        QList<QPair<int, QString>> campos;
        QStringList erros;
    };
    // A special situation ending on 31 March: the period is the first quarter.
    const QList<QPair<int, QString>> primeiroTrimestre = {{5, "1"},     {8, "3"},  {9, "3103"},
                                                          {11, "3103"}, {26, "0"}, {28, "4"}};
    // Takes the list by value, so the base stays as it was for the next case that uses it.
    const auto com = [&](QList<QPair<int, QString>> campos, QPair<int, QString> mais) {
        campos.append(mais);
        return campos;
    };
    // Bases over the declaration of R01Teste, each passing every check: a special situation
    // (incorporation on 31 December), an immune entity (form 6), an exempt one (form 7, type 06),
    // presumed profit (form 2) and real or presumed profit by quarter (form 8).
    const QList<QPair<int, QString>> especial = {{5, "1"}, {8, "3"}, {9, "3112"}, {26, "0"}};
    // Fields 38 and 40 are turned off because a "1" in either is itself a finding for an immune
    // entity, as the cases with 900330 and 900500 show.
    const QList<QPair<int, QString>> imune = {
        {28, "6"}, {29, "0"}, {46, "01"}, {38, "0"}, {40, "0"}};
    // Type 06 goes with "0" in field 26. Type 04 with the same "0" gets 900338, and type 06 with
    // "2" gets 900342, so a case that changes one of the two fields often has to change the other.
    const QList<QPair<int, QString>> isenta = {{28, "7"}, {29, "0"}, {46, "06"},
                                               {38, "0"}, {40, "0"}, {26, "0"}};
    const QList<QPair<int, QString>> presumido = {{28, "2"}, {40, "0"}, {26, "0"}};
    // Field 32 holds one digit a quarter. "3322" passes, while "0322" lacks the first quarter,
    // "3320" the fourth, and "2222" has no quarter of presumed profit.
    const QList<QPair<int, QString>> forma8 = {{28, "8"}, {30, "0"}, {32, "3322"}};
    // The changes go after the base's pairs, so a field may come twice: with especial and {8,
    // "0"}, field 8 is first "3" and then "0". The cases count on the later pair winning, and
    // putting the changes first would leave the base's value in force.
    const auto mais = [](QList<QPair<int, QString>> campos,
                         const QList<QPair<int, QString>> &outros) {
        campos.append(outros);
        return campos;
    };
    // Builds the finding of one field: r01("07", "900240") gives "00002|R01|07|900240|2".
    const auto r01 = [](const char *ordem, const char *codigo) {
        return QString("00002|R01|%1|%2|2").arg(ordem, codigo);
    };
    // Dates are day and month, and a case may break more than one rule. With field 9 as "0000",
    // the special situation lacks its event date (900280 under 09) and its final date no longer
    // agrees with it (900320 under 11). Quarters are read by position: in a period ending on 30
    // June, "1110" in field 31 marks the third quarter, outside the period, and gets 900380.
    const QList<Caso> casos = {
        {"especial", especial, {}},
        {"imune", imune, {}},
        {"isenta", isenta, {}},
        {"presumido", presumido, {}},
        {"forma 8", forma8, {}},
        {"filial", {{4, "11222333000262"}}, {"00002|R01|04|900240|2"}},
        {"dois campos", {{8, "7"}, {34, "1"}}, {"00002|R01|08|900240|2", "00002|R01|34|900240|2"}},
        {"ultimo mes IPI", {{35, "12"}}, {"00002|R01|35|900240|2"}},
        {"qualificacao 4", {{29, "4"}}, {"00002|R01|26|900342|2"}},
        {"retificadora sem recibo", {{6, "1"}}, {"00002|R01|07|900900|2"}},
        {"original com recibo", {{7, "123456789012"}}, {"00002|R01|07|900255|2"}},
        {"periodo ate junho", {{11, "3006"}}, {"00002|R01|11|900310|2"}},
        {"arbitrado 1000", com(primeiroTrimestre, {31, "1000"}), {"00002|R01|31|900400|2"}},
        {"arbitrado 0100",
         com(primeiroTrimestre, {31, "0100"}),
         {"00002|R01|31|900380|2", "00002|R01|31|900390|2"}},
        {"entidade 99", {{46, "99"}}, {"00002|R01|46|900470|2"}},
        {"evento especial 16 maio",
         {{5, "1"}, {8, "3"}, {9, "1505"}, {11, "1605"}, {26, "0"}},
         {"00002|R01|11|900320|2"}},
        {"desenquadramento em outro ano", {{47, "1"}, {48, "01012003"}}, {"00002|R01|48|900240|2"}},
        {"produtos sem alíquotas diferenciadas",
         {{15, "0"}, {16, "1"}, {19, "1"}, {25, "1"}},
         {"00002|R01|16|900257|2", "00002|R01|19|900257|2", "00002|R01|25|900257|2"}},
        {"produtos com alíquotas diferenciadas", {{15, "1"}, {16, "1"}, {25, "1"}}, {}},
        // Phase 2, a rule a case: the code under the order the rule names.
        {"recibo com dígitos errados", {{6, "1"}, {7, "123456789012"}}, {r01("07", "900240")}},
        {"evento em situação normal", {{8, "3"}}, {r01("08", "900250")}},
        {"situação especial sem evento", mais(especial, {{8, "0"}}), {r01("08", "900260")}},
        {"data de evento em situação normal", {{9, "3112"}}, {r01("09", "900270")}},
        {"situação especial sem data de evento",
         mais(especial, {{9, "0000"}}),
         {r01("09", "900280"), r01("11", "900320")}},
        {"período ao contrário",
         mais(especial, {{9, "3006"}, {10, "0107"}, {11, "3006"}}),
         {r01("11", "900290")}},
        {"desenquadramento fora do fim do período",
         mais(imune, {{47, "1"}, {48, "30062004"}}),
         {r01("11", "900300")}},
        {"RET em situação especial", mais(especial, {{14, "1"}}), {r01("14", "900235")}},
        {"RET de entidade imune", mais(imune, {{14, "1"}}), {r01("14", "900325")}},
        {"RET de qualificação 1", {{14, "1"}}, {r01("14", "900327")}},
        {"alíquotas diferenciadas em situação especial",
         mais(especial, {{15, "1"}}),
         {r01("15", "900235")}},
        {"alíquotas diferenciadas de financeira",
         {{15, "1"}, {29, "2"}, {26, "0"}},
         {r01("15", "900333")}},
        {"alíquotas diferenciadas de isenta", mais(isenta, {{15, "1"}}), {r01("15", "900345")}},
        {"regime cumulativo em situação especial",
         mais(especial, {{26, "2"}}),
         {r01("26", "900235")}},
        {"lucro real sem regime cumulativo", {{26, "0"}}, {r01("26", "900338")}},
        {"isenta do tipo 04 sem regime cumulativo",
         mais(isenta, {{46, "04"}}),
         {r01("26", "900338")}},
        {"presumido com regime cumulativo", mais(presumido, {{26, "2"}}), {r01("26", "900342")}},
        {"isenta do tipo 06 com regime cumulativo",
         mais(isenta, {{26, "2"}}),
         {r01("26", "900342")}},
        {"método sem o regime 2", {{26, "1"}, {27, "1"}}, {r01("27", "900342")}},
        {"imune de qualificação 1", mais(imune, {{29, "1"}, {26, "0"}}), {r01("29", "900330")}},
        {"lucro real de qualificação 0", {{29, "0"}}, {r01("29", "900340")}},
        {"presumido de financeira", mais(presumido, {{29, "2"}}), {r01("29", "900350")}},
        {"lucro real sem apuração", {{30, "0"}}, {r01("30", "900360")}},
        {"presumido anual", mais(presumido, {{30, "1"}}), {r01("30", "900370")}},
        {"imune sem apuração", mais(imune, {{30, "0"}}), {r01("30", "900365")}},
        {"forma 8 anual", mais(forma8, {{30, "1"}}), {r01("30", "900375")}},
        {"arbitrado fora do semestre",
         mais(especial, {{9, "3006"}, {11, "3006"}, {28, "3"}, {26, "0"}, {31, "1110"}}),
         {r01("31", "900380")}},
        {"arbitrado sem o terceiro trimestre",
         {{28, "3"}, {26, "0"}, {31, "1101"}},
         {r01("31", "900420")}},
        {"lucro real arbitrado", {{31, "1000"}}, {r01("31", "900430")}},
        {"lucro real com códigos", {{32, "1111"}}, {r01("32", "900445")}},
        {"forma 8 com código fora do semestre",
         mais(especial, {{9, "3006"}, {11, "3006"}, {28, "8"}, {30, "0"}, {32, "3220"}}),
         {r01("32", "900380")}},
        {"forma 8 sem o primeiro trimestre", mais(forma8, {{32, "0322"}}), {r01("32", "900395")}},
        {"forma 8 sem o quarto trimestre",
         mais(forma8, {{32, "3320"}}),
         {r01("32", "900395"), r01("32", "900397")}},
        {"forma 8 sem lucro presumido", mais(forma8, {{32, "2222"}}), {r01("32", "900397")}},
        {"fundos de imune", mais(imune, {{36, "1"}}), {r01("36", "900355")}},
        {"comércio exterior de imune", mais(imune, {{38, "1"}}), {r01("38", "900330")}},
        {"pessoa vinculada sem comércio exterior", {{38, "0"}, {39, "1"}}, {r01("39", "900335")}},
        {"lucro no exterior de imune", mais(imune, {{40, "1"}}), {r01("40", "900500")}},
        {"lucro no exterior de presumido sem Refis",
         mais(presumido, {{40, "1"}}),
         {r01("40", "900500")}},
        {"lucro inflacionário de presumido", mais(presumido, {{41, "1"}}), {r01("41", "900510")}},
        {"lucro da exploração de presumido", mais(presumido, {{42, "1"}}), {r01("42", "900440")}},
        {"lucro da exploração de financeira",
         {{29, "2"}, {26, "0"}, {42, "1"}},
         {r01("42", "900440")}},
        {"isenção sem Refis", {{43, "1"}}, {r01("43", "900443")}},
        {"atividade rural de presumido", mais(presumido, {{44, "1"}}), {r01("44", "900440")}},
        {"Finor de presumido", mais(presumido, {{45, "1"}}), {r01("45", "900510")}},
        {"imune do tipo 00", mais(imune, {{46, "00"}}), {r01("46", "900450")}},
        {"isenta do tipo 01", mais(isenta, {{46, "01"}, {26, "2"}}), {r01("46", "900460")}},
        {"isenta no Refis", mais(isenta, {{12, "1"}}), {r01("46", "900465")}},
        {"lucro real desenquadrado", {{47, "1"}, {48, "31122004"}}, {r01("47", "900480")}},
        {"desenquadramento sem data",
         mais(imune, {{47, "1"}}),
         {r01("11", "900300"), r01("48", "900490")}},
        {"desenquadramento normal em 2005",
         mais(imune, {{47, "1"}, {48, "31122005"}}),
         {r01("11", "900300"), r01("48", "900495")}},
        {"desenquadramento especial em 2004",
         mais(mais(especial, imune), {{47, "1"}, {48, "31122004"}}),
         {r01("11", "900300"), r01("48", "900493")}},
        {"desenquadramento depois do evento",
         mais(mais(especial, imune), {{9, "3006"}, {47, "1"}, {48, "31122005"}}),
         {r01("48", "900505")}},
        {"data sem desenquadramento", {{48, "31122004"}}, {r01("48", "900497")}},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        // The boxes pile up from one import to the next, and an accepted case compares the whole
        // list, so it has to start empty.
        caixa.exibidas.clear();
        // The file is built anew for each case, with only the R01 differing.
        Importa(ArquivoConferido({HeaderTeste(), R01Teste(c.campos), Trailer}));
        if (c.erros.isEmpty()) {
            EXPECT_FALSE(leitura.ImportacaoRejeitada);
            // The one box of an accepted file is message 900005. Any other box shown before or
            // after it would fail the comparison.
            EXPECT_EQ(Caixas(), QStringList{MontaTextoMensagem(TextoMensagem("900005"))});
            // An accepted import leaves its declaration stored. It is taken out so that the next
            // case imports into an empty table, as the first one did.
            Executa("DELETE FROM DECLARACAO");
            continue;
        }
        EXPECT_TRUE(leitura.ImportacaoRejeitada);
        // The findings of a refused file are looked up under the temporary declaration the import
        // worked with.
        EXPECT_EQ(Erros(leitura.DeclaracaoTemporaria), c.erros);
        Executa("DELETE FROM DECLARACAO");
        // The findings are stored apart from the declaration, so they are deleted as well;
        // otherwise they would stay for later cases to meet.
        Executa("DELETE FROM ERRO_PENDENCIA");
    }
}

// Phase 1 tests each field's form under its own layout order: a bad value of one field records
// "900240" under that order and nothing else.
TEST_F(CriticasR01, EachFieldsFormUnderItsOrder) {
    // Each value breaks the form of its own field only. The CNPJ differs from a good one in its
    // last check digit (182 for 181), "3102" is 31 February, "3202" has a day 32 and "3113" a
    // month 13. A value that also upset another field would add a second finding and fail the
    // case.
    const QList<QPair<int, QString>> casos = {
        {3, "0001"},
        {4, "11222333000182"},
        {5, "2"},
        {6, "2"},
        {7, "00000000000A"},
        {8, "7"},
        {9, "3102"},
        {10, "3202"},
        {11, "3113"},
        {12, "2"},
        {13, "2"},
        {14, "3"},
        {15, "2"},
        {16, "2"},
        {17, "2"},
        {18, "2"},
        {19, "2"},
        {20, "2"},
        {21, "2"},
        {22, "2"},
        {23, "2"},
        {24, "2"},
        {25, "2"},
        {26, "3"},
        {28, "0"},
        {29, "5"},
        {30, "4"},
        {31, "0200"},
        {32, "0500"},
        {33, "2"},
        {34, "1"},
        {35, "12"},
        {36, "2"},
        {37, "2"},
        {38, "2"},
        {39, "2"},
        {40, "2"},
        {41, "2"},
        {42, "2"},
        {43, "2"},
        {44, "2"},
        {45, "2"},
        {46, "13"},
        {47, "2"},
        {48, "31022004"},
    };
    // Imports an R01 with the given fields and expects one finding, under ordem. The number is
    // padded to two digits as the findings write it, so 3 becomes "03". Both tables are emptied at
    // the end, which lets the calls follow one another.
    const auto confere = [&](const QList<QPair<int, QString>> &campos, int ordem) {
        Importa(ArquivoConferido({HeaderTeste(), R01Teste(campos), Trailer}));
        EXPECT_TRUE(leitura.ImportacaoRejeitada);
        EXPECT_EQ(Erros(leitura.DeclaracaoTemporaria),
                  QStringList{QString("00002|R01|%1|900240|2").arg(ordem, 2, 10, QChar('0'))});
        Executa("DELETE FROM DECLARACAO");
        Executa("DELETE FROM ERRO_PENDENCIA");
    };
    for (const auto &[ordem, valor] : casos) {
        SCOPED_TRACE(ordem);
        confere({{ordem, valor}}, ordem);
    }
    // Column 4 not blank while columns 4 to 8, trimmed, are "0000".
    SCOPED_TRACE("2");
    // Fields 2 and 3 together fill columns 4 to 8 with "0000 ". Trimmed, that is "0000", so field
    // 3 passes and the "0" in column 4 is what gets reported, under 02.
    confere({{2, "0"}, {3, "000 "}}, 2);
}

// For forms 8 and 9 the arbitrated quarters come from the codes, a quarter counting where its code
// is 4: "1414" gives "0101", and "4000" gives "1000" although the second argument marks every
// quarter. For form 1 the second argument is returned as it came and the codes have no say, even
// when all are 4.
TEST(LeituraR01, ArbitratedQuartersOfForms8And9FollowTheCodes) {
    EXPECT_EQ(TrimestresArbitramentoR01("9", "0000", "1414"), "0101");
    EXPECT_EQ(TrimestresArbitramentoR01("8", "1111", "4000"), "1000");
    EXPECT_EQ(TrimestresArbitramentoR01("1", "1010", "4444"), "1010");
}

// Records checked against a declaration held in RegDeclaracao.
class ChavesRegistros : public teste::TesteImportacao {
protected:
    // The checks are called straight on a record, with no file read first, so the declaration they
    // compare it with has to be in place beforehand. The base class goes first, since the
    // declaration is laid over what it prepares.
    void SetUp() override {
        TesteImportacao::SetUp();
        teste::DeclaracaoDasChaves(CNPJ, leitura);
    }

    // Gives the 24 characters that open a record: the type (3), the sub-key (5), the CNPJ (14) and
    // "00". The sub-key is a letter or a blank, two digits of period and two of column or
    // sequence, so " 0102" is no letter, period 01, column 2. A sub-key of another length would
    // shift the CNPJ and everything appended after it.
    static QString Registro(const QString &tipo, const QString &subchave) {
        return tipo + subchave + CNPJ + "00";
    }
};

// CriticaChaveTXT must return 0 and record nothing for a good key, and return -1 with the exact
// findings for a bad one. Both are checked, since a caller may go by the result alone.
TEST_F(ChavesRegistros, KeyFieldsByCase) {
    struct Caso {
        const char *nome;
        QString forma;
        QString apuracao;
        QString registro;
        QStringList erros;
    };
    // Period "00" stands for the whole year: R13 takes it when the declaration is annual, while
    // R06 refuses it when quarterly. That R06 has two findings because its column 3 is wrong as
    // well, so a bad period does not stop the check of the field after it.
    const QList<Caso> casos = {
        {"R06 trimestre 00 trimestral",
         "1",
         "2",
         Registro("R06", " 0003"),
         {"00007|R06|03|900040|4", "00007|R06|04|900240|4"}},
        {"R13 trimestre 00 anual", "1", "1", Registro("R13", " 0001"), {}},
        {"R14 trimestre 00", "2", "1", Registro("R14", " 0001"), {"00007|R14|03|900240|4"}},
        {"R04 anual trimestre 2", "1", "1", Registro("R04", " 0201"), {"00007|R04|03|900080|4"}},
        {"R20 mes 13", "1", "2", Registro("R20", " 1301"), {"00007|R20|03|900240|4"}},
        {"R23 letra K", "1", "2", Registro("R23", "K0501"), {"00007|R23|02|900240|4"}},
        {"R23 letra G mes 01", "1", "2", Registro("R23", "G0101"), {"00007|R23|03|900085|2"}},
        {"R06 coluna 2 sem atividade rural",
         "1",
         "2",
         Registro("R06", " 0102"),
         {"00007|R06|04|900180|2"}},
        {"R37 sequencia 21", "1", "2", Registro("R37", " 0021"), {"00007|R37|03|900240|4"}},
        {"R02 outro CNPJ",
         "1",
         "2",
         "R02 0000" + QString("99888777000100") + "00",
         {"00007|R02|04|900190|2"}},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        // Only these two fields change from case to case; the rest of the declaration stays as
        // SetUp filled it.
        RegDeclaracao.In_Forma_Tributacao = c.forma;
        RegDeclaracao.In_Forma_Apuracao = c.apuracao;
        // The mark is cleared before each case so that the assertion after the loop speaks of the
        // last one alone.
        leitura.CNPJDivergente = false;
        EXPECT_EQ(CriticaChaveTXT(leitura, c.registro), c.erros.isEmpty() ? 0 : -1);
        // The findings are under declaration 0 because these cases never give RegDeclaracao a
        // stored declaration's number.
        EXPECT_EQ(Erros(0), c.erros);
        Executa("DELETE FROM ERRO_PENDENCIA");
    }
    // The last case has another company's CNPJ, and that must leave the mark set besides recording
    // 900190. This holds only while that case stays last in the list.
    EXPECT_TRUE(leitura.CNPJDivergente);
}

// The period codes that depend on the declaration's arbitrated quarters and months, forms and
// regimes: a case each, under field 03.
TEST_F(ChavesRegistros, PeriodCodesByTheDeclaration) {
    // A case carries a function instead of values because the fields to change differ from one to
    // the next.
    struct Caso {
        const char *nome;
        std::function<void(TypeDeclaracao &)> declaracao;
        QString registro;
        QStringList erros;
    };
    // Returns a function that sets the three fields most cases need. It captures by value, since
    // the parameters are gone by the time the loop calls it.
    const auto forma = [](const char *ft, const char *fa, const char *arbitrados) {
        return [=](TypeDeclaracao &d) {
            d.In_Forma_Tributacao = ft;
            d.In_Forma_Apuracao = fa;
            d.In_Trimestres_Arbitramento = arbitrados;
        };
    };
    // An arbitrated quarter closes some sheets and opens others. With "1000" the first quarter is
    // arbitrated and R06 and R13 for period 01 get 900060. With "0100" it is not, so R06 passes
    // while R15 and R18 get 900070.
    const QList<Caso> casos = {
        {"R06 of an arbitrated quarter",
         forma("4", "2", "1000"),
         Registro("R06", " 0101"),
         {"00007|R06|03|900060|4"}},
        {"R06 of a quarter not arbitrated", forma("4", "2", "0100"), Registro("R06", " 0101"), {}},
        {"R13 of form 5 in an arbitrated quarter",
         forma("5", "2", "1000"),
         Registro("R13", " 0101"),
         {"00007|R13|03|900060|4"}},
        {"R15 of a quarter not arbitrated",
         forma("4", "2", "0100"),
         Registro("R15", " 0101"),
         {"00007|R15|03|900070|4"}},
        {"R18 of form 4 in a quarter not arbitrated",
         forma("4", "2", "0100"),
         Registro("R18", " 0101"),
         {"00007|R18|03|900070|4"}},
        {"R15 annual in a quarter not arbitrated",
         forma("1", "1", "0100"),
         Registro("R15", " 0101"),
         {"00007|R15|03|900070|4"}},
        {"R18 annual of form 4 outside the period",
         [&](TypeDeclaracao &d) {
             // The common fields are set first by calling the function at once on the same
             // declaration, and the one particular to the case follows.
             forma("4", "1", "1000")(d);
             // Leaves the first quarter out of the period. It is still marked as arbitrated, so
             // the finding is 900050, for the period, and not 900070.
             d.In_Trimestres_Periodo = "0111";
         },
         Registro("R18", " 0101"),
         {"00007|R18|03|900050|4"}},
        {"R18 annual of form 6 in a quarter",
         forma("6", "1", "0000"),
         Registro("R18", " 0101"),
         {"00007|R18|03|900080|4"}},
        {"R11 annual of form 4 in an arbitrated month",
         [&](TypeDeclaracao &d) {
             forma("4", "1", "1000")(d);
             // One digit a month: the third is set, so March is arbitrated and R11 for period 03
             // is refused.
             d.In_Meses_Arbitramento = "001000000000";
         },
         Registro("R11", " 0301"),
         {"00007|R11|03|900100|4"}},
        {"R26 of a special situation after January",
         [](TypeDeclaracao &d) {
             // With the same declaration, R26 is refused for February and accepted for January in
             // the next case, so the month alone decides. Both records are written out because
             // they end in "10", where Registro would put "00".
             d.In_Situacao_Declaracao = "1";
             d.In_PisPasepCofinsRegimeCumulativo = "2";
         },
         "R26 0201" + CNPJ + "10",
         {"00007|R26|03|900105|2"}},
        {"R26 of a special situation in January",
         [](TypeDeclaracao &d) {
             d.In_Situacao_Declaracao = "1";
             d.In_PisPasepCofinsRegimeCumulativo = "2";
         },
         "R26 0101" + CNPJ + "10",
         {}},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        // The declaration is filled again for every case, because the functions also touch the
        // situation, the period and the regime, which the next function may not set back.
        teste::DeclaracaoDasChaves(CNPJ, leitura);
        c.declaracao(RegDeclaracao);
        EXPECT_EQ(CriticaChaveTXT(leitura, c.registro), c.erros.isEmpty() ? 0 : -1);
        EXPECT_EQ(Erros(0), c.erros);
        Executa("DELETE FROM ERRO_PENDENCIA");
    }
}

// The record is the one that gets 900180 in KeyFieldsByCase. Here the qualification is what bars
// column 2, and the finding is 900160 alone.
TEST_F(ChavesRegistros, ColumnTwoOfTheEstimateSheetsNeedsTheQualification) {
    RegDeclaracao.In_Qualificacao_PJ = "2";
    EXPECT_EQ(CriticaChaveTXT(leitura, Registro("R06", " 0102")), -1);
    EXPECT_EQ(Erros(0), QStringList{"00007|R06|04|900160|2"});
}

TEST_F(ChavesRegistros, ExciseTaxPeriodMustFallInTheEstablishmentsPeriod) {
    // The establishment's period runs from 25 March to 31 December. March's second period is over
    // by the 25th and is refused, its third reaches past that day and is accepted, and February is
    // wholly before it.
    RegEstabelecimento.Da_Periodo_Inicial = "2503";
    RegEstabelecimento.Da_Periodo_Final = "3112";
    // The mark must equal the establishment's six digits at the end of the record, or the record
    // is refused for that instead of for its period.
    leitura.MarcaEstabelecimento = "000181";
    // Joins month and period, as in "0303", into the sub-key and adds the establishment after the
    // 24 characters of the key.
    const auto registro = [&](const char *mesPeriodo) {
        return Registro("R29", QString(" ") + mesPeriodo) + "000181";
    };
    EXPECT_EQ(CriticaChaveTXT(leitura, registro("0302")), -1);
    EXPECT_EQ(CriticaChaveTXT(leitura, registro("0303")), 0);
    EXPECT_EQ(CriticaChaveTXT(leitura, registro("0201")), -1);
    // Two findings for three records: the accepted one between them recorded none. The list needs
    // its own parentheses because the macro would take the comma inside the braces as separating
    // arguments.
    EXPECT_EQ(Erros(0), (QStringList{"00007|R29|04|900120|4", "00007|R29|04|900120|4"}));
    Executa("DELETE FROM ERRO_PENDENCIA");
    // Sheet 29 has no letters.
    EXPECT_EQ(CriticaChaveTXT(leitura, Registro("R29", "A0303") + "000181"), -1);
    EXPECT_EQ(Erros(0), QStringList{"00007|R29|02|900240|4"});
    Executa("DELETE FROM ERRO_PENDENCIA");
    // The mark now names another establishment than the record does. The one finding is 900795
    // under field 08, so the period "0400" is not reported.
    leitura.MarcaEstabelecimento = "000262";
    EXPECT_EQ(CriticaChaveTXT(leitura, registro("0400")), -1);
    EXPECT_EQ(Erros(0), QStringList{"00007|R29|08|900795|2"});
}

TEST_F(ChavesRegistros, SecondR28OfTheSameEstablishmentIsRefused) {
    // The establishment is looked up among the rows of a declaration, so this test needs a stored
    // one and its number in RegDeclaracao.
    const qint64 d = teste::InsereDeclaracao();
    RegDeclaracao.In_Declaracao = d;
    teste::InsereLinha("IPI_ESTABELECIMENTOS",
                       {{"In_Declaracao", d}, {"Nu_CNPJ_Estabelecimento", "000181"}});
    // Set to true first, so that the false expected below can only come from RegistraDuplicata.
    leitura.RegistroValido = true;
    leitura.ChaveErro = "R28";
    // No key has been written by this test, so the refusal comes from the row in
    // IPI_ESTABELECIMENTOS. Its code is 900017 under field 07, apart from the 900016 under field
    // 03 of a repeated sequence.
    RegistraDuplicata(leitura, Registro("R28", " 0002") + "000181");
    EXPECT_FALSE(leitura.RegistroValido);
    EXPECT_EQ(Erros(d), QStringList{"00007|R28|07|900017|4"});
}

// A second R28 of the sequence written, for another establishment.
TEST_F(ChavesRegistros, SecondR28OfTheSameSequenceIsRefused) {
    RegDeclaracao.In_Declaracao = teste::InsereDeclaracao();
    // Starts with no keys, so that the first record is sure to be new.
    ExcluiChavesTXT();
    leitura.RegistroValido = true;
    leitura.ChaveErro = "R28";
    // This call does more than check: for a new record it leaves the key in leitura, where
    // GravaChaveTXT takes it from. Writing without it would store whatever key was there before.
    RegistraDuplicata(leitura, Registro("R28", " 0002") + "000181");
    ASSERT_TRUE(leitura.RegistroValido);
    GravaChaveTXT(leitura);
    // The sequence 0002 is the same and the establishment is not, so the whole keys differ and
    // only a comparison of their common start can refuse this record.
    RegistraDuplicata(leitura, Registro("R28", " 0002") + "000262");
    EXPECT_FALSE(leitura.RegistroValido);
    EXPECT_EQ(Erros(RegDeclaracao.In_Declaracao), QStringList{"00007|R28|03|900016|4"});
}

TEST_F(ChavesRegistros, SecondR19OfTheSameSequenceIsRefused) {
    RegDeclaracao.In_Declaracao = teste::InsereDeclaracao();
    ExcluiChavesTXT();
    const QString r19 = Registro("R19", " 0003");
    leitura.RegistroValido = true;
    leitura.ChaveErro = "R19";
    RegistraDuplicata(leitura, r19);
    ASSERT_TRUE(leitura.RegistroValido);
    GravaChaveTXT(leitura);
    // The very same record again, unlike the R28 above. The finding names no field, and the place
    // between the two bars stays empty.
    RegistraDuplicata(leitura, r19);
    EXPECT_FALSE(leitura.RegistroValido);
    EXPECT_EQ(Erros(RegDeclaracao.In_Declaracao), QStringList{"00007|R19||900840|4"});
}

// VerificaDuplicataTXT answers 0 for a new key, 1 for one already written and 2 for an R28 that
// repeats only the sequence. The test takes the same two keys through a write, a change of
// declaration and two ways of emptying the table.
TEST_F(ChavesRegistros, AWrittenKeyIsFoundForItsDeclarationWhileTheTableHoldsIt) {
    const qint64 d = teste::InsereDeclaracao();
    const qint64 outra = teste::InsereDeclaracao();
    const QString chave = Registro("R28", " 0002") + "000181";
    const QString mesmaSequencia = Registro("R28", " 0002") + "000272";
    // Checks the key as new and then writes it, the order an import needs. A failed ASSERT leaves
    // only this lambda, and the test goes on after it.
    const auto escreve = [&] {
        RegDeclaracao.In_Declaracao = d;
        ASSERT_EQ(VerificaDuplicataTXT(leitura, chave), 0);
        EXPECT_EQ(leitura.ChaveRegistro, chave);
        GravaChaveTXT(leitura);
    };
    ExcluiChavesTXT();
    escreve();
    EXPECT_EQ(VerificaDuplicataTXT(leitura, chave), 1);
    EXPECT_EQ(VerificaDuplicataTXT(leitura, mesmaSequencia), 2);
    // A duplicate leaves no key in leitura, so there is nothing of the refused record to write by
    // mistake.
    EXPECT_EQ(leitura.ChaveRegistro, QString());
    // Keys belong to a declaration: the same text is new for another one, though its row is in the
    // table.
    RegDeclaracao.In_Declaracao = outra;
    EXPECT_EQ(VerificaDuplicataTXT(leitura, chave), 0);
    // Rows taken out of the table behind the import's back are new keys again.
    RegDeclaracao.In_Declaracao = d;
    // The table is emptied by plain SQL, without ExcluiChavesTXT. Anything remembered in memory
    // about the keys must give way to what the table holds.
    Executa("DELETE FROM Chaves_TXT");
    EXPECT_EQ(VerificaDuplicataTXT(leitura, chave), 0);
    EXPECT_EQ(VerificaDuplicataTXT(leitura, mesmaSequencia), 0);
    escreve();
    // The proper way to empty the keys: the table is left with no rows and the key just written is
    // new again.
    ExcluiChavesTXT();
    EXPECT_EQ(ValorUnico("SELECT count(*) FROM Chaves_TXT").toInt(), 0);
    EXPECT_EQ(VerificaDuplicataTXT(leitura, chave), 0);
}

// While an import reads, the keys are held back and written in batches: a step undone after it
// wrote a batch leaves the keys of the other steps, in their order, and a held key is still
// found as a duplicate.
TEST_F(ChavesRegistros, HeldKeysFollowAnUndoneStepAndAreFoundWhileHeld) {
    RegDeclaracao.In_Declaracao = teste::InsereDeclaracao();
    ExcluiChavesTXT();
    // Pads the number to four digits, so chave(7) is "R49 0007".
    const auto chave = [](int i) { return QString("R49 %1").arg(i, 4, 10, QChar('0')); };
    QStringList esperadas;
    // Writes the keys from de up to, but not including, ate. With fica the keys are also expected
    // in the table at the end; it is false for the step that will be undone.
    const auto escreve = [&](int de, int ate, bool fica) {
        for (int i = de; i < ate; ++i) {
            leitura.ChaveRegistro = chave(i);
            GravaChaveTXT(leitura);
            if (fica)
                esperadas.append(chave(i));
        }
    };
    {
        // The outer transaction spans the whole import, and each step opens its own inside it.
        // Undoing a step therefore leaves the steps confirmed before it in place.
        Transacao fase(BaseDados, Transacao::Etapas::Isoladas);
        // Keys are held back while this object lives. It is declared after the phase and so is
        // destroyed before it.
        GravacaoChavesAdiada adiada;
        {
            Transacao passo;
            escreve(0, 20, true);
            passo.Confirma();
        }
        // Taken between steps, this copy is the state to return to if the next step fails. Taken
        // inside the step, it could already include that step's keys.
        const ChavesPorEscrever antes = ChavesRetidas();
        {
            Transacao passo; // undone: a batch of the step before and its own went with it
            escreve(20, 60, false);
        }
        // Undoing a transaction takes rows out of the table but does not touch what is held in
        // memory. This call has to come after the step's scope closes, to match the held keys to
        // the table as it then stands.
        RestauraChavesRetidas(antes);
        {
            Transacao passo;
            escreve(60, 65, true);
            // Key 62 belongs to this step and must be found whether it is still held or already
            // written. Key 30 went with the undone step and must be new again.
            EXPECT_EQ(VerificaDuplicataTXT(leitura, chave(62)), 1);
            EXPECT_EQ(VerificaDuplicataTXT(leitura, chave(30)), 0);
            passo.Confirma();
        }
        // Whatever is still held goes to the table while the phase is open, so that confirming the
        // phase keeps it too.
        EscreveChavesTXT();
        fase.Confirma();
    }
    QStringList gravadas;
    // Reading by rowid shows the order of writing. The list must be keys 0 to 19 and then 60 to
    // 64, with none of 20 to 59.
    QSqlQuery q = Executa("SELECT Co_Chave, In_Declaracao FROM Chaves_TXT ORDER BY rowid");
    while (q.next()) {
        gravadas.append(q.value(0).toString());
        EXPECT_EQ(q.value(1).toInt(), RegDeclaracao.In_Declaracao);
    }
    EXPECT_EQ(gravadas, esperadas);
}

// The held keys are written once the steps are over, or by a lookup that needs them: a step
// undone after its lookup wrote the keys of the steps before it holds them again, and each key of
// the steps that stand reaches the table once, in order.
TEST_F(ChavesRegistros, KeysWrittenByAnUndoneLookupAreHeldAgain) {
    // Here the rows are counted between steps as well, to show when the held keys reach the table
    // and when they leave it.
    RegDeclaracao.In_Declaracao = teste::InsereDeclaracao();
    ExcluiChavesTXT();
    const auto chave = [](int i) { return QString("R19 %1").arg(i, 4, 10, QChar('0')); };
    const auto escreve = [&](int de, int ate) {
        for (int i = de; i < ate; ++i) {
            leitura.ChaveRegistro = chave(i);
            GravaChaveTXT(leitura);
        }
    };
    // Reads the table itself and not the keys held, which is how the test tells the two apart.
    const auto gravadas = [] {
        QStringList chaves;
        QSqlQuery q = Executa("SELECT Co_Chave FROM Chaves_TXT ORDER BY rowid");
        while (q.next())
            chaves.append(q.value(0).toString());
        return chaves;
    };
    {
        Transacao fase(BaseDados, Transacao::Etapas::Isoladas);
        GravacaoChavesAdiada adiada;
        // Three confirmed steps of ten keys each, 0 to 29. Confirming a step does not write its
        // keys: the table is still empty after the loop.
        for (int passo = 0; passo < 3; ++passo) {
            Transacao registro;
            escreve(passo * 10, passo * 10 + 10);
            registro.Confirma();
        }
        EXPECT_EQ(gravadas(), QStringList());
        const ChavesPorEscrever antes = ChavesRetidas();
        {
            Transacao registro; // undone after its lookup wrote every key held
            escreve(30, 35);
            // Key 3 is held from the first step, and looking it up sends everything held to the
            // table: the 30 keys of the steps before and the 5 of this one, 35 rows.
            EXPECT_EQ(VerificaDuplicataTXT(leitura, chave(3)), 1);
            EXPECT_EQ(gravadas().size(), 35);
        }
        // The undone step took all 35 rows with it, including the 30 of steps that stand. Without
        // this call those 30 would be neither in the table nor in memory.
        RestauraChavesRetidas(antes);
        EXPECT_EQ(gravadas(), QStringList());
        {
            Transacao registro;
            escreve(40, 42);
            // This lookup writes the 30 restored keys a second time, now with 40 and 41, and the
            // step is confirmed. They must no longer be held afterwards, or the final write would
            // repeat them.
            EXPECT_EQ(VerificaDuplicataTXT(leitura, chave(41)), 1);
            registro.Confirma();
        }
        {
            Transacao registro;
            escreve(50, 51);
            registro.Confirma();
        }
        // Key 50 came after the last lookup and is still held, so it depends on this call to reach
        // the table.
        EscreveChavesTXT();
        fase.Confirma();
    }
    QStringList esperadas;
    // The final list has 33 keys: 0 to 29, then 40, 41 and 50. Keys 30 to 34 belonged to the
    // undone step.
    for (int i = 0; i < 30; ++i)
        esperadas.append(chave(i));
    esperadas << chave(40) << chave(41) << chave(50);
    EXPECT_EQ(gravadas(), esperadas);
}

TEST_F(ChavesRegistros, ChildKeysCarryTheParentsSequence) {
    // Cleared first, so that the 3 in the key can only have come from the R39 registered next.
    leitura.SequenciaPai = 0;
    RegistraDuplicata(leitura, Registro("R39", " 0003"));
    // Registering a parent R39 leaves its sequence in leitura, and the key of an R40 carries it at
    // the end. The same R40 under parents 3 and 4 thus has two different keys and is no duplicate.
    EXPECT_EQ(ChaveDuplicataTXT(leitura, Registro("R40", " 0001")),
              Registro("R40", " 0001") + "3  ");
    RegistraDuplicata(leitura, Registro("R39", " 0004"));
    EXPECT_EQ(ChaveDuplicataTXT(leitura, Registro("R40", " 0001")),
              Registro("R40", " 0001") + "4  ");
}

// The duplicate key of each shape of record: its start, the parent's sequence where it has one,
// and the blanks that make it up.
TEST_F(ChavesRegistros, DuplicateKeyByRecordShape) {
    // A sequence of two digits shows that the number is not padded to a fixed width: 12 gives "12
    // ", where the 3 of the test above gives "3  ", each with two blanks after it.
    leitura.SequenciaPai = 12;
    // Ten different letters follow the 24 characters of the key, so a key that takes in too much
    // or too little of the record shows at once.
    const auto registro = [](const QString &tipo) {
        return Registro(tipo, " 0007") + "ABCDEFGHIJ";
    };
    // The expected key is the first inicio characters of the record followed by resto.
    struct Caso {
        const char *tipo;
        qsizetype inicio;
        QString resto;
    };
    // R28, R31 and R35 reach 30 characters because the six after the common key are part of it:
    // here the key ends in "ABCDEF". R54 stops at 23 and makes up for it with four blanks after
    // the parent's 12.
    const Caso casos[] = {{"R28", 30, ""},       {"R31", 30, ""},       {"R35", 30, ""},
                          {"R19", 24, ""},       {"R40", 24, "12  "},   {"R42", 24, "12  "},
                          {"R44", 24, "12  "},   {"R54", 23, "12    "}, {"R04", 24, "      "},
                          {"R49", 24, "      "}, {"R39", 24, "      "}};
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.tipo);
        const QString r = registro(c.tipo);
        EXPECT_EQ(ChaveDuplicataTXT(leitura, r), r.left(c.inicio) + c.resto);
    }
}

class Perfil : public ChavesRegistros {};

// Critica_Perfil decides whether a sheet may come at all, given the declaration's characteristics.
// Each case changes a few fields of the starting declaration and expects either acceptance with no
// finding or a refusal with one, under field 01.
TEST_F(Perfil, SheetsByCharacteristics) {
    // The fields are given as pointers to members of TypeDeclaracao, which lets the table name any
    // one-character field and the loop assign it without knowing which it is.
    struct Caso {
        const char *chave;
        QList<QPair<CampoFixo<1> TypeDeclaracao::*, QString>> campos;
        bool aceito;
        QString erro;
    };
    using D = TypeDeclaracao;
    // Form 8 often has a code of its own: R04, R14 and R16 get 900025 with it and 900020 with the
    // other forms tried. An empty list of fields tests the starting declaration as it is.
    const QList<Caso> casos = {
        {"R04", {{&D::In_Forma_Tributacao, "2"}}, false, "900020"},
        {"R04", {{&D::In_Forma_Tributacao, "8"}}, false, "900025"},
        {"R47", {{&D::In_Forma_Tributacao, "8"}}, true, ""},
        {"R11", {{&D::In_Forma_Apuracao, "2"}}, false, "900020"},
        {"R11", {{&D::In_Forma_Apuracao, "1"}}, true, ""},
        {"R13",
         {{&D::In_Forma_Tributacao, "8"}, {&D::In_Lucro_Exploracao, "1"}, {&D::In_Refis, "1"}},
         false,
         "900025"},
        {"R13", {{&D::In_Forma_Tributacao, "8"}, {&D::In_Lucro_Exploracao, "0"}}, false, "900020"},
        {"R23C", {{&D::In_Perfumaria, "0"}}, false, "900020"},
        {"R23A", {{&D::In_Combustiveis, "1"}}, true, ""},
        {"R29", {{&D::In_IPI, "1"}}, false, "900795"},
        {"R57", {{&D::In_Refis, "1"}}, true, ""},
        {"R18", {{&D::In_Forma_Tributacao, "7"}, {&D::In_Forma_Apuracao, "3"}}, true, ""},
        {"R18", {{&D::In_Forma_Tributacao, "7"}, {&D::In_Forma_Apuracao, "1"}}, false, "900020"},
        {"R18", {{&D::In_Forma_Tributacao, "6"}, {&D::In_Forma_Apuracao, "2"}}, false, "900020"},
        {"R02", {}, true, ""},
        {"R50", {}, true, ""},
        {"R44", {}, false, "900747"},
        {"R43", {{&D::In_Forma_Tributacao, "2"}}, false, "900020"},
        {"R14", {{&D::In_Forma_Tributacao, "1"}}, false, "900020"},
        {"R14", {{&D::In_Forma_Tributacao, "8"}}, false, "900025"},
        {"R15", {{&D::In_Forma_Tributacao, "1"}}, false, "900020"},
        {"R15", {{&D::In_Forma_Tributacao, "9"}}, false, "900025"},
        {"R16", {}, false, "900020"},
        {"R16", {{&D::In_Forma_Tributacao, "8"}}, false, "900025"},
        {"R19", {{&D::In_Qualificacao_PJ, "2"}}, false, "900020"},
        {"R19", {{&D::In_Qualificacao_PJ, "2"}, {&D::In_RET, "1"}}, true, ""},
        {"R20",
         {{&D::In_Forma_Tributacao, "4"}, {&D::In_PisPasepCofinsRegimeCumulativo, "2"}},
         false,
         "900027"},
        {"R20", {{&D::In_PisPasepCofinsRegimeCumulativo, "1"}}, false, "900020"},
        {"R28", {}, false, "900020"},
        {"R36", {}, false, "900020"},
        {"R36", {{&D::In_Forma_Tributacao, "8"}, {&D::In_FinorFinamFunres, "1"}}, false, "900025"},
        {"R37", {}, false, "900020"},
        {"R37", {{&D::In_Forma_Tributacao, "8"}, {&D::In_Lucro_Exploracao, "1"}}, false, "900025"},
        {"R38", {}, false, "900020"},
        {"R51", {{&D::In_Forma_Tributacao, "6"}}, false, "900020"},
        {"R51", {{&D::In_Forma_Tributacao, "2"}}, false, "900020"},
        {"R45", {{&D::In_Forma_Tributacao, "2"}}, false, "900020"},
        {"R48", {}, false, "900020"},
        {"R49", {{&D::In_Forma_Tributacao, "6"}}, false, "900020"},
        {"R54", {}, false, "900020"},
        {"R55", {}, false, "900020"},
        {"R57", {{&D::In_Refis, "1"}, {&D::In_Qualificacao_PJ, "2"}}, false, "900020"},
        {"R58", {}, false, "900020"},
    };
    // A copy of the declaration as SetUp left it. Each case starts from it, so a field changed by
    // one does not reach the next.
    const TypeDeclaracao base = RegDeclaracao;
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.chave);
        RegDeclaracao = base;
        for (const auto &[campo, valor] : c.campos)
            RegDeclaracao.*campo = valor;
        EXPECT_EQ(Critica_Perfil(leitura, c.chave), c.aceito);
        // The key goes into the finding as it was passed, letter included: R23C gives
        // "00007|R23C|01|900020|4".
        EXPECT_EQ(Erros(0), c.erro.isEmpty()
                                ? QStringList{}
                                : QStringList{QString("00007|%1|01|%2|4").arg(c.chave, c.erro)});
        Executa("DELETE FROM ERRO_PENDENCIA");
    }
}

// The same call is accepted and then refused with nothing changed but one row in
// PJ_DADOS_SUCESSORAS, so the check counts the rows already stored for the declaration.
TEST_F(Perfil, OneSuccessorOnlyForEvent3) {
    const qint64 d = teste::InsereDeclaracao();
    RegDeclaracao.In_Declaracao = d;
    RegDeclaracao.In_Evento = "3";
    EXPECT_TRUE(Critica_Perfil(leitura, "R52"));
    teste::InsereLinha("PJ_DADOS_SUCESSORAS", {{"In_Declaracao", d}});
    EXPECT_FALSE(Critica_Perfil(leitura, "R52"));
    EXPECT_EQ(Erros(d), QStringList{"00007|R52|01|900055|4"});
}

// Sheets 40 and 42 need an operation of their parent sheet, and 39 and 41 refuse a second one
// of type 5; a stored sheet code is compared by its value ("039" is sheet 39).
TEST_F(Perfil, ExteriorOperationsByTheirSheetValue) {
    struct Caso {
        const char *chave;
        QList<QPair<const char *, const char *>> operacoes; // In_Ficha, Co_Tipo_Operacao
        QString erro;                                       // "" when accepted
    };
    // The sheet matters as much as the type: R41 is refused by a type 5 under sheet 41 but not by
    // one under sheet 39. The parent's refusals fall on field 06, and those for want of a parent
    // operation on field 01.
    const QList<Caso> casos = {
        {"R40", {}, "01|900705"},
        {"R40", {{"39", "1"}}, ""},
        {"R40", {{"039", "1"}}, ""},
        {"R40", {{"41", "1"}}, "01|900705"},
        {"R42", {{"41", "2"}}, ""},
        {"R42", {{"39", "1"}, {"041", "1"}}, ""},
        {"R42", {{"39", "1"}}, "01|900745"},
        {"R39", {{"39", "1"}}, ""},
        {"R39", {{"39", "1"}, {"039", "5"}}, "06|900035"},
        {"R41", {{"41", "5"}}, "06|900045"},
        {"R41", {{"39", "5"}}, ""},
    };
    // Both marks are set for all the cases, so that the stored operations are what decides each
    // result.
    RegDeclaracao.In_Oper_Exterior = "1";
    RegDeclaracao.In_Oper_Exterior_Pessoa = "1";
    for (const Caso &c : casos) {
        SCOPED_TRACE(QString("%1 %2").arg(c.chave).arg(c.operacoes.size()).toStdString());
        // A new declaration for each case keeps the operations and findings of the earlier ones
        // out of sight without deleting them.
        const qint64 d = teste::InsereDeclaracao();
        RegDeclaracao.In_Declaracao = d;
        for (const auto &[ficha, tipo] : c.operacoes)
            teste::InsereLinha(
                "TC_ENTRADAS_SAIDAS_EXTERIOR",
                {{"In_Declaracao", d}, {"In_Ficha", ficha}, {"Co_Tipo_Operacao", tipo}});
        EXPECT_EQ(Critica_Perfil(leitura, c.chave), c.erro.isEmpty());
        EXPECT_EQ(Erros(d), c.erro.isEmpty()
                                ? QStringList{}
                                : QStringList{QString("00007|%1|%2|4").arg(c.chave, c.erro)});
    }
}

// Sheet 06C, the only one with signed amounts of format 10.
class Formato10 : public ChavesRegistros {
protected:
    // Builds a record from the layout of sheet 06C with one negative amount, in the first field of
    // format 10, and zeros in the rest. It also loads the layout into leitura and sets t, both of
    // which the test needs afterwards.
    QString Registro06(const char *tipo, const QString &valor) {
        leitura.RsDicLayout = SQLDicFichasDicLinhas("06C");
        const LinhaLeiaute *campo = nullptr;
        for (const LinhaLeiaute &l : leitura.RsDicLayout->linhas)
            if (!campo && l.Co_Formato[0] == 10)
                campo = &l;
        EXPECT_NE(campo, nullptr);
        // Turns the field's place in the layout into its place in the table's row. If the data
        // began at order 7 in the layout and at index 3 in the row, the field of order 9 would be
        // at 3 + 9 - 7 = 5.
        t = leitura.RsDicLayout->Nu_Pri_Cpo_Tabela + campo->Nu_Ordem_Layout -
            leitura.RsDicLayout->Nu_Pri_Cpo_Layout;
        QString registro = Registro(tipo, " 0101");
        // Fields before the first data field are skipped because Registro has already written the
        // key. The others take their full width so that those after them stay in place: for a
        // width of 14, "12345" becomes "-0000000012345".
        for (const LinhaLeiaute &l : leitura.RsDicLayout->linhas)
            if (l.Nu_Ordem_Layout >= leitura.RsDicLayout->Nu_Pri_Cpo_Layout)
                registro += &l == campo ? "-" + valor.rightJustified(l.Nu_Tamanho - 1, '0')
                                        : QString(l.Nu_Tamanho, '0');
        return registro;
    }
    // Index in the row of the amount written by the last call of Registro06.
    int t = 0;
};

TEST_F(Formato10, NegativeOnlyInR06OfQualification3) {
    RegDeclaracao.In_Qualificacao_PJ = "3";
    const QString negativo = "12345"; // written with its minus sign
    const QString r06 = Registro06("R06", negativo);
    // Comes after Registro06, which loads the layout that gives the table's name.
    RegistroTabela linha = NovaLinhaImportada(leitura.RsDicLayout->No_Tabela);
    Importa_Registro(leitura, "06C", r06, linha, 1);
    EXPECT_TRUE(leitura.RegistroValido);
    // The last two digits are cents, so "12345" with its sign is read as -123.45, compared in the
    // units of the stored value.
    EXPECT_EQ(linha.valores[t].toLongLong(), -teste::Valor("123.45"));
    // The layout, the amount and the qualification are unchanged. Only the record's type differs,
    // and it alone makes the minus sign a finding.
    Importa_Registro(leitura, "06C", Registro06("R09", negativo), linha, 1);
    EXPECT_FALSE(leitura.RegistroValido);
    // Stops the test here if there is not exactly one finding, since the next line reads the
    // first, and prints those there are.
    ASSERT_EQ(Erros(0).size(), 1) << Erros(0).join(",").toStdString();
    // Compares only the end of the finding, because the field's number depends on where the layout
    // has its first field of format 10.
    EXPECT_TRUE(Erros(0)[0].endsWith("|900245|4"));
}

} // namespace
} // namespace zovi
