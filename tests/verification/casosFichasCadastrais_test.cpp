/*
 * Runs the checks of sheets 01, 02, 03 and 52 over the fully filled declaration with a few values
 * changed, and compares the findings they record, order included. Casos turns short column
 * assignments into the UPDATE statements that Confere expects; sheet 52 builds its own statements,
 * because it needs rows of successors. Confere first demands that the unchanged base gives no
 * finding, then applies each case in a transaction that is undone, so cases do not build on one
 * another. An empty expectation is a case too: the change must be accepted.
 */
#include "verification/casosDeclaracaoCheia.h"

#include "verification/fichasCadastrais.h"

using namespace zovi;

namespace {

// The cases of a check given as the assignments of one table's row of the declaration, each with
// the findings it makes.
struct AtribuicaoCadastral {
    // Goes between SET and WHERE, with commas between columns. It must hold no ';' and no '?': the
    // statement text is later split at the first and gets the declaration's key for each of the
    // second.
    const char *atribuicao;
    // Handed on as a bare pointer, without a copy, so it has to outlive the run of the cases, as a
    // string literal does.
    const char *achados;
};

class CasosCadastrais : public teste::CasosDeclaracaoCheia {
protected:
    // The WHERE names just the declaration, so in a table with several rows for it the assignment
    // would change them all. The cases keep the order of the list.
    std::vector<teste::CasoCodigo> Casos(const char *tabela,
                                         std::initializer_list<AtribuicaoCadastral> atribuicoes) {
        std::vector<teste::CasoCodigo> casos;
        // CasoCodigo stores a plain pointer, and the QString built here is gone at the end of the
        // statement; Guarda keeps the text for the life of the test.
        for (const AtribuicaoCadastral &a : atribuicoes)
            casos.push_back(
                {Guarda(
                     QString("UPDATE %1 SET %2 WHERE In_Declaracao = ?").arg(tabela, a.atribuicao)),
                 a.achados});
        return casos;
    }
};

// Dates are day, month and year, period limits day and month, and many cases turn on their order.
// With the event on 15 June a period ending 1506 is accepted, but one starting 1606 begins after
// the event and gives 000025 and 000050. A Da_Desenquadramento of 20 June, after that event, is
// 000027 under tax form 6 and accepted under form 1.
TEST_F(CasosCadastrais, Ficha01) {
    // The period 0107 to 3006, which starts after it ends, gives the same two codes as the start
    // after the event, but with 000050 first: reordering the checks in VerificaFicha01 can break
    // these cases. The impossible day 32 is 000080 in the first such case and 000115 once
    // In_Situacao_Declaracao is 1. Tax forms 4 and 5 refuse the quarters 1111, while 1110 passes
    // under form 4.
    Confere(
        VerificaFicha01,
        Casos(
            "DECLARACAO",
            {
                {"Nu_CNPJ = '11222333000182'", "000010|01||0"},
                {"Da_Evento = '31022004'", "000020|01||0"},
                {"Da_Evento = '15062004', Da_Periodo_Final = '1506'", ""},
                {"Da_Evento = '15062004', Da_Periodo_Inicial = '1606'",
                 "000025|01||0;000050|01||0"},
                {"Da_Periodo_Inicial = '0107', Da_Periodo_Final = '3006'",
                 "000050|01||0;000025|01||0"},
                // Leaving the simple regime after the event.
                {"In_Forma_Tributacao = '6', In_Desenquadramento = '1', "
                 "Da_Desenquadramento = '20062004', Da_Evento = '15062004'",
                 "000027|01||0"},
                {"In_Forma_Tributacao = '1', In_Desenquadramento = '1', "
                 "Da_Desenquadramento = '20062004', Da_Evento = '15062004'",
                 ""},
                {"Da_Periodo_Inicial = '3102'", "000030|01||0"},
                {"Da_Periodo_Final = '3104'", "000030|01||0"},
                {"Da_Periodo_Inicial = '0302'", "000050|01||0"},
                {"In_Desenquadramento = '1', Da_Desenquadramento = '32012004'", "000080|01||0"},
                {"In_Desenquadramento = '1', Da_Desenquadramento = '15012004', "
                 "Da_Periodo_Inicial = '0102'",
                 "000050|01||0;000090|01||0"},
                {"In_Situacao_Declaracao = '1', In_Desenquadramento = '1', "
                 "Da_Evento = '10052005', Da_Periodo_Final = '1005', "
                 "Da_Desenquadramento = '32042005'",
                 "000115|01||0"},
                {"In_Situacao_Declaracao = '1', In_Desenquadramento = '1', "
                 "Da_Evento = '10052005', Da_Periodo_Final = '1005', "
                 "Da_Desenquadramento = '10052005'",
                 "000120|01||0"},
                {"In_Forma_Tributacao = '4', In_Trimestres_Arbitramento = '1111'", "000140|01||0"},
                {"In_Forma_Tributacao = '5', In_Trimestres_Arbitramento = '1111'", "000140|01||0"},
                {"In_Forma_Tributacao = '4', In_Trimestres_Arbitramento = '1110'", ""},
                {"In_Metodo = '0'", "000300|01||0"},
            }));
}

// Each refused value gives exactly one finding, so an empty value must not also raise the code for
// a malformed one: an empty name is 020010 alone, not 020020 as well, and an empty CEP is 020150
// while one of seven digits is 020140.
TEST_F(CasosCadastrais, Ficha02) {
    // Optional fields are checked as groups. A fax without its DDD is 020190, a DDD without a fax
    // 020210, and both together pass. The post office box needs number, UF and CEP: whichever is
    // missing has its own code, 020220, 020230 or 020240, and a complete group still fails with
    // 020250 when the CEP has seven digits.
    Confere(
        VerificaFicha02,
        Casos("DECLARACAO",
              {
                  {"No_Nome_Empresarial = ''", "020010|02||0"},
                  {"No_Nome_Empresarial = 'AB'", "020020|02||0"},
                  {"No_Nome_Empresarial = '12 34'", "020030|02||0"},
                  {"Co_Natureza_Juridica = ''", "020040|02||0"},
                  {"Co_Natureza_Juridica = '0000'", "020050|02||0"},
                  {"Co_Natureza_Juridica = '9999'", "020050|02||0"},
                  {"Co_Atividade_Economica = ''", "020060|02||0"},
                  {"Co_Atividade_Economica = '0000000'", "020060|02||0"},
                  {"Co_Atividade_Economica = '9999999'", "020070|02||0"},
                  // A bank taxed on presumed profit.
                  {"In_Forma_Tributacao = '2', Co_Atividade_Economica = '6521800'", "020080|02||0"},
                  {"In_Forma_Tributacao = '1', Co_Atividade_Economica = '6521800'", ""},
                  {"Co_Atividade_Economica = '6591901'", "020090|02||0"},
                  {"Co_Atividade_Economica = '6599401'", "020100|02||0"},
                  {"No_Logradouro = ''", "020110|02||0"},
                  {"Co_UF_Logradouro = ''", "020120|02||0"},
                  {"Co_UF_Logradouro = 'XX'", "020120|02||0"},
                  {"Co_Municipio = ''", "020130|02||0"},
                  {"Co_Municipio = '9998'", "020135|02||0"},
                  {"Nu_CEP_UF_Logradouro = '7690000'", "020140|02||0"},
                  {"Nu_CEP_UF_Logradouro = ''", "020150|02||0"},
                  {"Nu_DDD_Logradouro = ''", "020160|02||0"},
                  {"Nu_Telefone = '12345'", "020170|02||0"},
                  {"Nu_DDD_Logradouro = '6'", "020175|02||0"},
                  {"Nu_Telefone = ''", "020180|02||0"},
                  {"Nu_Fax = '32221235'", "020190|02||0"},
                  {"Nu_Fax = '123456789', Nu_DDD_Fax = '69'", "020200|02||0"},
                  {"Nu_Fax = '32221235', Nu_DDD_Fax = '6'", "020205|02||0"},
                  {"Nu_DDD_Fax = '69'", "020210|02||0"},
                  {"Nu_Fax = '32221235', Nu_DDD_Fax = '69'", ""},
                  {"Co_UF_Caixa_Postal = 'RO', Nu_CEP_Caixa_Postal = '76900970'", "020220|02||0"},
                  {"Nu_Caixa_Postal = '123', Nu_CEP_Caixa_Postal = '76900970'", "020230|02||0"},
                  {"Nu_Caixa_Postal = '123', Co_UF_Caixa_Postal = 'RO'", "020240|02||0"},
                  {"Nu_Caixa_Postal = '123', Co_UF_Caixa_Postal = 'RO', "
                   "Nu_CEP_Caixa_Postal = '7690097'",
                   "020250|02||0"},
                  {"Nu_Caixa_Postal = '123', Co_UF_Caixa_Postal = 'RO', "
                   "Nu_CEP_Caixa_Postal = '76900970'",
                   ""},
                  {"No_Email = 'x@y'", "020260|02||0"},
              }));
}

// Representative and responsible share one row and go through similar checks with separate codes,
// up to 030120 for the first and from 030130 for the second. As in sheet 02, the fax is optional
// but needs its DDD, and the DDD needs the fax.
TEST_F(CasosCadastrais, Ficha03) {
    std::vector<teste::CasoCodigo> casos = Casos(
        "REPRESENTANTE_RESPONSAVEL",
        {
            {"No_Representante = ''", "030010|03||0"},
            {"No_Representante = 'AB'", "030020|03||0"},
            {"No_Representante = '12 3'", "030030|03||0"},
            {"Nu_CPF_Representante = '12345678900'", "030040|03||0"},
            {"Nu_CPF_Representante = ''", "030050|03||0"},
            {"Nu_DDD_Telefone_Representante = ''", "030060|03||0"},
            {"Nu_DDD_Telefone_Representante = '6'", "030065|03||0"},
            {"Nu_Telefone_Representante = ''", "030070|03||0"},
            {"Nu_Telefone_Representante = '12345'", "030080|03||0"},
            {"Nu_Fax_Representante = '32225679'", "030090|03||0"},
            {"Nu_DDD_Fax_Representante = '69', Nu_Fax_Representante = '12345'", "030100|03||0"},
            {"Nu_DDD_Fax_Representante = '6', Nu_Fax_Representante = '32225679'", "030105|03||0"},
            {"Nu_DDD_Fax_Representante = '69'", "030110|03||0"},
            {"Nu_DDD_Fax_Representante = '69', Nu_Fax_Representante = '32225679'", ""},
            {"No_Email_Representante = 'x@y'", "030120|03||0"},
            {"No_Responsavel = ''", "030130|03||0"},
            {"No_Responsavel = 'AB'", "030140|03||0"},
            {"No_Responsavel = '12 3'", "030150|03||0"},
            {"Nu_CPF_Responsavel = '12345678900'", "030160|03||0"},
            {"Nu_CPF_Responsavel = ''", "030170|03||0"},
            {"Co_UF_CRC_Responsavel = 'R'", "030180|03||0"},
            {"Nu_CRC_Responsavel = ''", "030190|03||0"},
            {"Nu_DDD_Telefone_Responsavel = ''", "030200|03||0"},
            {"Nu_DDD_Telefone_Responsavel = '6'", "030205|03||0"},
            {"Nu_Telefone_Responsavel = ''", "030210|03||0"},
            {"Nu_Telefone_Responsavel = '12345'", "030220|03||0"},
            {"Nu_Fax_responsavel = '32229877'", "030230|03||0"},
            {"Nu_DDD_Fax_Responsavel = '69', Nu_Fax_responsavel = '12345'", "030240|03||0"},
            {"Nu_DDD_Fax_Responsavel = '6', Nu_Fax_responsavel = '32229877'", "030245|03||0"},
            {"Nu_DDD_Fax_Responsavel = '69'", "030250|03||0"},
            {"No_Email_Responsavel = 'x@y'", "030260|03||0"},
        });
    // With the whole row gone, just the names and CPFs are reported, not the telephones, and for
    // the responsible the CPF comes before the name. Casos cannot express this case, as it only
    // builds updates.
    casos.push_back({"DELETE FROM REPRESENTANTE_RESPONSAVEL WHERE In_Declaracao = ?",
                     "030010|03||0;030050|03||0;030170|03||0;030130|03||0"});
    Confere(VerificaFicha03, casos);
}

// Sheet 52 is in the index of a special situation whose event is neither 1 nor 4.
TEST_F(CasosCadastrais, Ficha52) {
    // %1 is the row number, used in N and again in the name, %2 the CNPJ and %3 the share. The
    // share has four implied decimals: 1000000 is 100 percent. The '?' stays for the declaration's
    // key.
    const QString sucessora = "INSERT INTO PJ_DADOS_SUCESSORAS (In_Declaracao, N, "
                              "Nu_CNPJ_Sucessora, No_Empresarial, "
                              "Va_Percentual_Patrimonio_Liquido) VALUES (?, %1, '%2', "
                              "'Sucessora %1', %3)";
    // Successor 1 holds 600000, so `percentual2` sets the total: 400000 completes the 100 percent
    // that event 5 demands, 399999 stays one unit below it, as event 6 needs, and 500000 makes 110
    // percent.
    const auto base = [&](const char *evento, int percentual2) {
        // Three statements joined by ';', each with one '?'. Confere takes a plain pointer, so the
        // joined text is kept by Guarda.
        return Guarda("UPDATE DECLARACAO SET In_Situacao_Declaracao = '1', In_Evento = '" +
                      QString(evento) + "' WHERE In_Declaracao = ?;" +
                      sucessora.arg(1).arg("77888999000181").arg(600000) + ";" +
                      sucessora.arg(2).arg("12121212000106").arg(percentual2));
    };
    const char *segunda = "UPDATE PJ_DADOS_SUCESSORAS SET %1 WHERE In_Declaracao = ? AND N = 2";
    std::vector<teste::CasoCodigo> casos;
    const auto caso = [&](const char *atribuicao, const char *achados) {
        casos.push_back({Guarda(QString(segunda).arg(atribuicao)), achados});
    };
    caso("Nu_CNPJ_Sucessora = ''", "520010|52|Linha 02|2");
    caso("Nu_CNPJ_Sucessora = '12121212000107'", "520020|52|Linha 02|2");
    caso("Nu_CNPJ_Sucessora = '11222333000181'", "520030|52|Linha 02|2");
    // A repeated CNPJ is reported on both rows that share it, in row order.
    caso("Nu_CNPJ_Sucessora = '77888999000181'", "520040|52|Linha 01|1;520040|52|Linha 02|2");
    caso("No_Empresarial = ''", "520050|52|Linha 02|2");
    caso("No_Empresarial = 'AB'", "520060|52|Linha 02|2");
    caso("No_Empresarial = '123'", "520070|52|Linha 02|2");
    // A zero share is wrong in itself and also leaves the total at 600000, so the row's finding is
    // followed by the one for the total.
    caso("Va_Percentual_Patrimonio_Liquido = 0", "520080|52|Linha 02|2;520120|52||0");
    // One unit too much, 1000001, is enough: the total is compared exactly, with no tolerance.
    caso("Va_Percentual_Patrimonio_Liquido = 400001", "520120|52||0");
    // With no successor left only their absence is reported, not the total as well.
    casos.push_back({"DELETE FROM PJ_DADOS_SUCESSORAS WHERE In_Declaracao = ?", "520100|52||0"});
    // The total split divides all of the equity.
    Confere(VerificaFicha52, casos, base("5", 400000));
    // The partial split less than all of it.
    Confere(VerificaFicha52,
            {{"UPDATE PJ_DADOS_SUCESSORAS SET Va_Percentual_Patrimonio_Liquido = 400000 WHERE "
              "In_Declaracao = ? AND N = 2",
              "520125|52||0"}},
            base("6", 399999));
    // A merger has one successor.
    const QString fusao = "UPDATE DECLARACAO SET In_Situacao_Declaracao = '1', In_Evento = '2' "
                          "WHERE In_Declaracao = ?;" +
                          sucessora.arg(1).arg("77888999000181").arg(0);
    Confere(VerificaFicha52,
            {{Guarda(sucessora.arg(2).arg("12121212000106").arg(0)), "520040|52|Linha 02|2"},
             {"UPDATE PJ_DADOS_SUCESSORAS SET Nu_CNPJ_Sucessora = '' WHERE In_Declaracao = ?",
              "520010|52|Linha 01|1"}},
            Guarda(fusao));
    // As the incorporating company (event 4) the declaration has no sheet 52: its check of the
    // total above 100 (520110) is never reached.
    Confere(VerificaFicha52, {{"", ""}}, base("4", 500000));
}

} // namespace
