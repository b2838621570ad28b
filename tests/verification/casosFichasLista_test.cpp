/*
 * Checks the verifiers of sheets 19, 37, 43, 51, 53, 54 and 55 by damaging a filled declaration
 * with SQL and comparing the findings recorded. Each test pairs a statement with its expected
 * findings and passes the list to Confere, most through a small lambda that completes a template.
 * Accepted values often sit beside refused ones to fix the exact limit of a rule. The case with
 * benefits but no activities also gives Confere a preparatory script, because its cases need
 * amounts and records cleared first.
 */
#include "verification/casosDeclaracaoCheia.h"

#include "verification/fichasLista.h"

using namespace zovi;

namespace {

// Adds nothing to the base; the separate type gives these tests a suite name of their own and the
// base's own preparation.
class CasosLista : public teste::CasosDeclaracaoCheia {};

// Sheets 09A, 10, 12A and 14B together: real and presumed profit with incentivised revenue.
class CasosIncentivos : public teste::CasosDeclaracaoCheia {
protected:
    // GoogleTest calls this before each test, and it replaces the inherited SetUp instead of
    // adding to it, so Prepara with this profile is the whole preparation.
    void SetUp() override { Prepara(teste::PerfilCompleto(8)); }
};

TEST_F(CasosLista, Ficha19) {
    // A sponsor number is required when either In_Pessoa_Juridica or In_Pessoa_Imune is 1; empty
    // and wrong check digits share 190040, and the number ending in 81 passes. A plan name of one
    // blank counts as missing. The four amounts are judged together: all zero is a finding for the
    // sheet, but a 1 in Linha_22 alone clears it.
    Confere(VerificaFicha19,
            {
                {"UPDATE PJ_CALCULO_RET SET In_Pessoa_Juridica = 1, Nu_CNPJ_Patrocinador = '' "
                 "WHERE In_Declaracao = ?",
                 "190040|19|Linha 01|1"},
                {"UPDATE PJ_CALCULO_RET SET In_Pessoa_Imune = 1, "
                 "Nu_CNPJ_Patrocinador = '77888999000182' WHERE In_Declaracao = ?",
                 "190040|19|Linha 01|1"},
                {"UPDATE PJ_CALCULO_RET SET In_Pessoa_Juridica = 1, "
                 "Nu_CNPJ_Patrocinador = '77888999000181' WHERE In_Declaracao = ?",
                 ""},
                {"UPDATE PJ_CALCULO_RET SET No_Identificacao_Plano = ' ' WHERE In_Declaracao = ?",
                 "190050|19|Linha 01|1"},
                {"UPDATE PJ_CALCULO_RET SET Nu_Planos = 0 WHERE In_Declaracao = ?",
                 "190060|19|Linha 01|1"},
                {"UPDATE PJ_CALCULO_RET SET In_Pessoa_Fisica = 0 WHERE In_Declaracao = ?",
                 "190070|19|Linha 01|1"},
                {"UPDATE PJ_CALCULO_RET SET Linha_01 = 0, Linha_08 = 0, Linha_15 = 0, Linha_22 = 0 "
                 "WHERE In_Declaracao = ?",
                 "190090|19||0"},
                {"UPDATE PJ_CALCULO_RET SET Linha_01 = 0, Linha_08 = 0, Linha_15 = 0, Linha_22 = 1 "
                 "WHERE In_Declaracao = ?",
                 ""},
                {"DELETE FROM PJ_CALCULO_RET WHERE In_Declaracao = ?", "190005|19||0"},
            });
}

TEST_F(CasosLista, Ficha37) {
    // Dates are day, month and year, so 31022005 is 31 February. In row 7 a start of 31 December
    // 2015 passes and the next day fails, which shows that a benefit may begin on the day it ends.
    // Project code 3 passes in row 4 while 5 fails in row 1 and 0 in row 8. An impossible date
    // names its column in the place; the other findings name only the line.
    Confere(VerificaFicha37,
            {
                {"UPDATE PJ_ATIVIDADES_INCENTIVADAS SET NO_NATUREZA_ATO = '' WHERE "
                 "In_Declaracao = ? AND N = 2",
                 "370010|37|Linha 02|2"},
                {"UPDATE PJ_ATIVIDADES_INCENTIVADAS SET DA_FIM_VIGENCIA = '' WHERE "
                 "In_Declaracao = ? AND N = 3",
                 "370010|37|Linha 03|3"},
                // Benefits 7 and 8 may lack the dates, not the act.
                {"UPDATE PJ_ATIVIDADES_INCENTIVADAS SET DA_INICIO_VIGENCIA = '', "
                 "DA_FIM_VIGENCIA = '' WHERE In_Declaracao = ? AND N = 8",
                 ""},
                {"UPDATE PJ_ATIVIDADES_INCENTIVADAS SET Co_Projeto = '0' WHERE "
                 "In_Declaracao = ? AND N = 8",
                 "370110|37|Linha 08|8"},
                {"UPDATE PJ_ATIVIDADES_INCENTIVADAS SET DA_INICIO_VIGENCIA = '', "
                 "NO_NATUREZA_ATO = '' WHERE In_Declaracao = ? AND N = 8",
                 "370010|37|Linha 08|8"},
                {"UPDATE PJ_ATIVIDADES_INCENTIVADAS SET Co_Projeto = '5' WHERE "
                 "In_Declaracao = ? AND N = 1",
                 "370110|37|Linha 01|1"},
                {"UPDATE PJ_ATIVIDADES_INCENTIVADAS SET Co_Projeto = '3' WHERE "
                 "In_Declaracao = ? AND N = 4",
                 ""},
                {"UPDATE PJ_ATIVIDADES_INCENTIVADAS SET DA_INICIO_VIGENCIA = '31022005' WHERE "
                 "In_Declaracao = ? AND N = 5",
                 "370120|37|Coluna Início Vigência - Linha 05|5"},
                {"UPDATE PJ_ATIVIDADES_INCENTIVADAS SET DA_FIM_VIGENCIA = '32122015' WHERE "
                 "In_Declaracao = ? AND N = 6",
                 "370120|37|Coluna Fim Vigência - Linha 06|6"},
                {"UPDATE PJ_ATIVIDADES_INCENTIVADAS SET DA_INICIO_VIGENCIA = '01012016' WHERE "
                 "In_Declaracao = ? AND N = 7",
                 "370140|37|Linha 07|7"},
                {"UPDATE PJ_ATIVIDADES_INCENTIVADAS SET DA_INICIO_VIGENCIA = '31122015' WHERE "
                 "In_Declaracao = ? AND N = 7",
                 ""},
            });
}

// Each sum of the sheets that use a benefit, without a sheet-37 record of that benefit.
TEST_F(CasosIncentivos, Ficha37BeneficioSemAtividade) {
    // Clears the activities and every line that the cases below set, so a case that sets one line
    // to 1 has exactly one benefit in use without a record. A line added to the cases must be
    // added here too, or its filled amount would raise its code in all of them.
    const char *base =
        "DELETE FROM PJ_ATIVIDADES_INCENTIVADAS WHERE In_Declaracao = ?;"
        "UPDATE PJ_LUCRO_REAL SET Linha_25 = 0 WHERE In_Declaracao = ?;"
        "UPDATE PJ_CALCULO_ISENCAO_REDUCAO SET Linha_05 = 0, Linha_10 = 0, Linha_15 = 0, "
        "Linha_20 = 0, Linha_25 = 0, Linha_30 = 0 WHERE In_Declaracao = ?;"
        "UPDATE PJ_IR_LUCRO_REAL SET Linha_10 = 0, Linha_11 = 0 WHERE In_Declaracao = ?;"
        "UPDATE PJ_IR_LUCRO_PRESUMIDO SET Linha_21 = 0, Linha_27 = 0, Linha_32 = 0, "
        "Linha_37 = 0, Linha_42 = 0, Linha_47 = 0, Linha_52 = 0, Linha_58 = 0, Linha_59 = 0 "
        "WHERE In_Declaracao = ?";
    const char *dez = "UPDATE PJ_CALCULO_ISENCAO_REDUCAO SET Linha_%1 = 1 WHERE In_Declaracao = ?";
    const char *catorze = "UPDATE PJ_IR_LUCRO_PRESUMIDO SET Linha_%1 = 1 WHERE In_Declaracao = ?";
    std::vector<teste::CasoCodigo> casos;
    const auto caso = [&](const char *modelo, int linha, const char *achado) {
        // Pads the line to two digits, as the column names need: 5 becomes Linha_05. The built
        // string is temporary, so Guarda has to keep it for the case.
        casos.push_back({Guarda(QString(modelo).arg(linha, 2, 10, QLatin1Char('0'))), achado});
    };
    caso(dez, 5, "370020|37||0");
    caso(catorze, 27, "370021|37||0");
    caso(dez, 10, "370030|37||0");
    caso(catorze, 32, "370031|37||0");
    caso(dez, 15, "370040|37||0");
    caso(catorze, 37, "370041|37||0");
    caso(dez, 20, "370050|37||0");
    caso(catorze, 42, "370051|37||0");
    caso(dez, 25, "370060|37||0");
    caso(catorze, 47, "370061|37||0");
    caso(dez, 30, "370070|37||0");
    caso(catorze, 52, "370071|37||0");
    // Benefit 7 has its real-profit amount in another table, but keeps the pairing of codes: the
    // one ending in 0 for real profit, the one ending in 1 for presumed profit.
    caso("UPDATE PJ_LUCRO_REAL SET Linha_%1 = 1 WHERE In_Declaracao = ?", 25, "370080|37||0");
    caso(catorze, 21, "370081|37||0");
    caso("UPDATE PJ_IR_LUCRO_REAL SET Linha_%1 = 1 WHERE In_Declaracao = ?", 11, "370090|37||0");
    caso(catorze, 59, "370091|37||0");
    // These two lines belong to no single benefit: a record of any of 1 to 6 covers them.
    caso("UPDATE PJ_IR_LUCRO_REAL SET Linha_%1 = 1 WHERE In_Declaracao = ?", 10, "370100|37||0");
    caso(catorze, 58, "370101|37||0");
    // A record of the benefit, or of any of 1 to 6 for the lines they share, clears them.
    const auto atividadeDe = [](const char *modelo, int beneficio) {
        // The string gives the project code for each benefit by position: 1 to 4 take 1, 5 takes
        // 5, 6 takes 3, 7 takes 6 and 8 takes 8. beneficio must lie between 1 and 8. A code that
        // does not suit the benefit would add 370110 to cases that expect no finding.
        return QString(modelo).arg(beneficio).arg(QChar("11115368"[beneficio - 1]));
    };
    // Row 1 is free because base has deleted the activities. Act and both dates are filled in so
    // that the new row is complete and raises nothing itself.
    const char *atividade = "INSERT INTO PJ_ATIVIDADES_INCENTIVADAS (In_Declaracao, N, "
                            "Co_Beneficio_Fiscal, Co_Projeto, NO_NATUREZA_ATO, "
                            "DA_INICIO_VIGENCIA, DA_FIM_VIGENCIA) VALUES (?, 1, '%1', '%2', "
                            "'Portaria', '01012000', '31122015')";
    // Tries the two ends of the range that follows the pattern, benefits 1 and 6.
    for (const auto &[beneficio, linha] : {std::pair{1, "Linha_05"}, {6, "Linha_30"}})
        casos.push_back(
            {Guarda(atividadeDe(atividade, beneficio) + ";UPDATE PJ_CALCULO_ISENCAO_REDUCAO SET " +
                    linha + " = 1 WHERE In_Declaracao = ?"),
             ""});
    // One record of benefit 4 has to cover both shared lines at once, so neither 370100 nor 370101
    // may appear.
    casos.push_back({Guarda(atividadeDe(atividade, 4) +
                            ";UPDATE PJ_IR_LUCRO_PRESUMIDO SET Linha_58 = 1 WHERE "
                            "In_Declaracao = ?;UPDATE PJ_IR_LUCRO_REAL SET Linha_10 = 1 WHERE "
                            "In_Declaracao = ?"),
                     ""});
    casos.push_back({Guarda(atividadeDe(atividade, 7) +
                            ";UPDATE PJ_LUCRO_REAL SET Linha_25 = 1 WHERE In_Declaracao = ?"),
                     ""});
    casos.push_back({Guarda(atividadeDe(atividade, 8) +
                            ";UPDATE PJ_IR_LUCRO_REAL SET Linha_11 = 1 WHERE In_Declaracao = ?"),
                     ""});
    // base goes in separately because the expected results of all the cases depend on it.
    Confere(VerificaFicha37, casos, base);
}

TEST_F(CasosLista, Ficha43) {
    // Picks the company with the highest sequence, the one shown as 50 in the findings. The
    // subselect always reads the company table, so the same ending also serves the table of
    // results, which shares In_Seq_Empresa.
    const char *ultima = " WHERE In_Seq_Empresa = (SELECT max(In_Seq_Empresa) FROM "
                         "LE_LUCROS_EXTERIOR WHERE In_Declaracao = ?)";
    std::vector<teste::CasoCodigo> casos;
    const auto caso = [&](const QString &mudanca, const char *achados) {
        casos.push_back({Guarda(mudanca), achados});
    };
    const QString empresa = "UPDATE LE_LUCROS_EXTERIOR SET ";
    // The profits made available below the company's results of lines 11 and 14.
    const QString resultados =
        "UPDATE LE_LUCROS_EXTERIOR_RESULTADO_EXERCICIO SET Linha_11 = 10000, Linha_14 = 20000" +
        QString(ultima) + ";";
    // The results add up to 10000 + 20000 = 30000, so 29999 is one short and is reported, while
    // exactly 30000 passes below. Types 1 and 2 are compared alike.
    caso(resultados + empresa + "In_Tipo_Empresa = '1', Va_Lucros_Disponibilizados = 29999" +
             ultima,
         "430090|43|Empresa: Controlada 50|0");
    caso(resultados + empresa + "In_Tipo_Empresa = '2', Va_Lucros_Disponibilizados = 29999" +
             ultima,
         "430090|43|Empresa: Controlada 50|0");
    caso(resultados + empresa + "In_Tipo_Empresa = '1', Va_Lucros_Disponibilizados = 30000" +
             ultima,
         "");
    // Zero is below 30000 too but is not reported: the comparison applies only when some profit
    // was made available.
    caso(resultados + empresa + "Va_Lucros_Disponibilizados = 0" + ultima, "");
    // An empty name is both missing and too short, hence two codes. Two letters raise only the
    // second, and three are enough.
    caso(empresa + "No_Empresa = ''" + ultima, "430020|43|50|0;430025|43|50|0");
    caso(empresa + "No_Empresa = 'AB'" + ultima, "430025|43|50|0");
    caso(empresa + "No_Empresa = 'ABC'" + ultima, "");
    caso(empresa + "In_Tipo_Empresa = NULL" + ultima, "430030|43|50|0");
    caso(empresa + "No_PAIS = ''" + ultima, "430040|43|50|0");
    caso(empresa + "No_PAIS = 'BRASIL'" + ultima, "430045|43|Linha 50|0");
    caso(empresa + "Va_Participacao = 0" + ultima, "430050|43|50|0");
    caso(empresa + "Va_Participacao = 1000001" + ultima, "430070|43|50|0");
    // Only the last company loses its profit, yet the finding is for the whole sheet, with no
    // company in its place.
    caso(empresa + "Va_Lucro_Liquido_Per_Base = 0" + ultima, "430080|43||0");
    // Results go before companies, since their subselect finds them through the company rows.
    caso("DELETE FROM LE_LUCROS_EXTERIOR_RESULTADO_EXERCICIO WHERE In_Seq_Empresa IN (SELECT "
         "In_Seq_Empresa FROM LE_LUCROS_EXTERIOR WHERE In_Declaracao = ?);"
         "DELETE FROM LE_LUCROS_EXTERIOR WHERE In_Declaracao = ?",
         "430100|43||0");
    // In the special situation only the empty sheet is a finding.
    caso("UPDATE DECLARACAO SET In_Situacao_Declaracao = '1' WHERE In_Declaracao = ?;" + empresa +
             "No_Empresa = '', Va_Lucro_Liquido_Per_Base = 0" + ultima,
         "");
    Confere(VerificaFicha43, casos);
}

TEST_F(CasosLista, Ficha51) {
    const char *coligada = "UPDATE PJ_COLIGADAS_CONTROLADAS SET %1 WHERE In_Declaracao = ?";
    std::vector<teste::CasoCodigo> casos;
    const auto caso = [&](const char *atribuicao, const char *achados) {
        casos.push_back({Guarda(QString(coligada).arg(atribuicao)), achados});
    };
    // A number with wrong check digits has its own code; empty and null are treated alike as
    // missing.
    caso("Nu_CNPJ = '77888999000182'", "510010|51|Linha 01|1");
    caso("Nu_CNPJ = ''", "510015|51|Linha 01|1");
    caso("Nu_CNPJ = NULL", "510015|51|Linha 01|1");
    caso("Nu_CNPJ = '', Co_Pais = '249'", ""); // a company abroad has no CNPJ
    // Country 000, a zero amount and an empty name all count as an incomplete row.
    caso("Co_Pais = '000'", "510020|51|Linha 01|1");
    caso("Va_Result_Patrimonial = 0", "510020|51|Linha 01|1");
    caso("Va_Total = 0", "510020|51|Linha 01|1");
    caso("No_Empresarial = ''", "510020|51|Linha 01|1");
    // The limit is 1000000 inclusive: one more is refused, the value itself passes. The voting
    // percentage is tried just above the same limit, with its own code.
    caso("Va_Percentual_Total = 1000001", "510030|51|Linha 01|1");
    caso("Va_Percentual_Total = 1000000", "");
    caso("Va_Percentual_Votante = 1000001", "510040|51|Linha 01|1");
    // A zero percentage is not treated as an incomplete row; each of the two percentages has its
    // own code for it.
    caso("Va_Percentual_Total = 0", "510050|51|Linha 01|1");
    caso("Va_Percentual_Votante = 0", "510060|51|Linha 01|1");
    Confere(VerificaFicha51, casos);
}

TEST_F(CasosLista, Ficha53) {
    const char *fonte = "UPDATE PJ_IR_FONTE SET %1 WHERE In_Declaracao = ?";
    std::vector<teste::CasoCodigo> casos;
    const auto caso = [&](const char *atribuicao, const char *achados) {
        casos.push_back({Guarda(QString(fonte).arg(atribuicao)), achados});
    };
    // As on sheet 51, a missing number and one with wrong check digits have different codes.
    caso("Nu_CNPJ = ''", "530010|53|Linha 01|1");
    caso("Nu_CNPJ = '12121212000107'", "530020|53|Linha 01|1");
    // Amounts, revenue code and payer's name share one code for an incomplete row, so the finding
    // does not tell which is lacking.
    caso("Va_IRRF = 0", "530030|53|Linha 01|1");
    caso("Va_Rendimento_Bruto = 0", "530030|53|Linha 01|1");
    caso("Co_Receita_IRRF = '0000'", "530030|53|Linha 01|1");
    caso("No_Fonte_Pagadora = ''", "530030|53|Linha 01|1");
    // Situation 1 silences both the missing number and the zero tax. The declaration is changed
    // first, in a statement with its own placeholder.
    casos.push_back({"UPDATE DECLARACAO SET In_Situacao_Declaracao = '1' WHERE In_Declaracao = ?;"
                     "UPDATE PJ_IR_FONTE SET Nu_CNPJ = '', Va_IRRF = 0 WHERE In_Declaracao = ?",
                     ""});
    Confere(VerificaFicha53, casos);
}

TEST_F(CasosLista, Ficha54) {
    const char *bem = "UPDATE PJ_BENS_EXTERIOR SET %1 WHERE In_Declaracao = ? AND Nu_Ordem = 7";
    std::vector<teste::CasoCodigo> casos;
    const auto caso = [&](const char *atribuicao, const char *achados) {
        casos.push_back({Guarda(QString(bem).arg(atribuicao)), achados});
    };
    caso("No_Tipo_Bem = ''", "540010|54|Linha 07|7");
    caso("No_PAIS = ''", "540020|54|Linha 07|7");
    caso("No_Descricao = ''", "540030|54|Linha 07|7");
    // Four characters with the blanks, but two without them: blanks at the ends do not count
    // towards the minimum of three.
    caso("No_Descricao = ' AB '", "540040|54|Linha 07|7");
    caso("No_Descricao = 'ABC'", "");
    // An asset is reported only when both years are zero; the next case shows that one amount is
    // enough. The other 49 assets still total 12,250.00, so the minimum for the sheet does not
    // interfere.
    caso("Va_AnoCalendario = 0, Va_AnoAnterior = 0", "540050|54|Linha 07|7");
    caso("Va_AnoCalendario = 0", "");
    // Fifty assets of 250.00: 39 of them are below 10,000.00, 40 are not.
    casos.push_back(
        {"DELETE FROM PJ_BENS_EXTERIOR WHERE In_Declaracao = ? AND Nu_Ordem > 39", "540060|54||0"});
    // 40 x 250.00 is exactly 10,000.00, which passes; 39 make 9,750.00, which does not.
    casos.push_back({"DELETE FROM PJ_BENS_EXTERIOR WHERE In_Declaracao = ? AND Nu_Ordem > 40", ""});
    // An empty sheet has its own code and is not also reported as below the minimum.
    casos.push_back({"DELETE FROM PJ_BENS_EXTERIOR WHERE In_Declaracao = ?", "540055|54||0"});
    Confere(VerificaFicha54, casos);
}

TEST_F(CasosLista, Ficha55) {
    const char *fundo = "UPDATE PJ_FUNDOS_CLUBES_INVESTIMENTO SET %1 WHERE In_Declaracao = ?";
    std::vector<teste::CasoCodigo> casos;
    const auto caso = [&](const char *atribuicao, const char *achados) {
        casos.push_back({Guarda(QString(fundo).arg(atribuicao)), achados});
    };
    // Missing and invalid fund numbers are told apart again, as 550008 and 550010.
    caso("Nu_CNPJ_Fundo = ''", "550008|55|Linha 01|1");
    caso("Nu_CNPJ_Fundo = '44555666000182'", "550010|55|Linha 01|1");
    // 30 February for the opening and 32 January for the closing share a code, which does not say
    // which date is wrong.
    caso("Da_Abertura = '30022001'", "550020|55|Linha 01|1");
    caso("Data_Encerramento = '32012004'", "550020|55|Linha 01|1");
    // A closing on 31 January 2001 comes before the opening and the next day no longer does, so a
    // fund may close on the day it opens.
    caso("Data_Encerramento = '31012001'", "550040|55|Linha 01|1");
    caso("Data_Encerramento = '01022001'", "");
    // A missing opening date counts as an incomplete row, not as an invalid date, and shares its
    // code with zero assets, quotas or quota holders.
    caso("Da_Abertura = ''", "550050|55|Linha 01|1");
    caso("Va_Patrimonio = 0", "550050|55|Linha 01|1");
    caso("Nu_Quotas = 0", "550050|55|Linha 01|1");
    caso("Nu_Quotista = 0", "550050|55|Linha 01|1");
    // With no funds at all there is no row to name, so place and line stay empty and 0.
    casos.push_back(
        {"DELETE FROM PJ_FUNDOS_CLUBES_INVESTIMENTO WHERE In_Declaracao = ?", "550005|55||0"});
    // Situation 1 also silences an incomplete row on this sheet.
    casos.push_back({"UPDATE DECLARACAO SET In_Situacao_Declaracao = '1' WHERE In_Declaracao = ?;"
                     "UPDATE PJ_FUNDOS_CLUBES_INVESTIMENTO SET Nu_Quotas = 0 WHERE "
                     "In_Declaracao = ?",
                     ""});
    Confere(VerificaFicha55, casos);
}

} // namespace
