#include "apoioVerificacao.h"
#include "support/baseTeste.h"
#include "support/declaracaoCompleta.h"
#include "support/declaracaoVerificacao.h"
#include "support/declaracoesTeste.h"
#include "support/linhasTeste.h"

#include "store/consulta.h"
#include "store/declaracaoCorrente.h"
#include "store/indiceFichas.h"
#include "store/moeda.h"
#include "store/tabelasDeclaracao.h"
#include "verification/fichasCadastrais.h"

#include <QSqlQuery>

using namespace zovi;

namespace {

class FichasCadastrais : public teste::TesteFichasVerificacao {
protected:
    void SetUp() override {
        TesteFichasVerificacao::SetUp();
        RegDeclaracao.Nu_CNPJ = "11222333000181";
        Base();
    }
    // A declaration whose sheet 01 is sound.
    void Base() {
        Declaracao({{"Nu_CNPJ", "11222333000181"},
                    {"Da_Evento", "00000000"},
                    {"Da_Periodo_Inicial", "0101"},
                    {"Da_Periodo_Final", "3112"},
                    {"In_Desenquadramento", "0"},
                    {"Da_Desenquadramento", "00000000"},
                    {"In_Situacao_Declaracao", "0"},
                    {"In_Forma_Tributacao", "1"},
                    {"In_Trimestres_Arbitramento", "0000"}});
    }
    void Declaracao(const QVariantMap &valores) {
        for (auto it = valores.begin(); it != valores.end(); ++it)
            ExecutaComando("UPDATE DECLARACAO SET " + it.key() + " = ? WHERE In_Declaracao = ?",
                           {it.value(), chave});
    }
    // The codes recorded, in the order of recording, with the line of each when asked.
    QStringList Codigos(bool comLinha = false) {
        QSqlQuery q = Executa("SELECT Nu_Mensagem, Co_Linha FROM ERRO_PENDENCIA "
                              "WHERE In_Declaracao = ? ORDER BY rowid",
                              {chave});
        QStringList codigos;
        while (q.next())
            codigos.append(comLinha ? q.value(0).toString() + "@" + q.value(1).toString()
                                    : q.value(0).toString());
        ExecutaComando("DELETE FROM ERRO_PENDENCIA WHERE In_Declaracao = ?", {chave});
        return codigos;
    }
};

TEST_F(FichasCadastrais, Ficha01DatasDoPeriodoEDoEvento) {
    struct Caso {
        QVariantMap dados;
        QStringList codigos;
    } casos[] = {
        {{}, {}},
        {{{"Da_Periodo_Inicial", "0302"}}, {"000050"}},
        {{{"Da_Periodo_Inicial", "3102"}}, {"000030"}},
        {{{"Da_Periodo_Inicial", "3201"}, {"Da_Periodo_Final", "0013"}}, {"000030", "000030"}},
        {{{"Da_Periodo_Inicial", "0107"}, {"Da_Periodo_Final", "3006"}}, {"000050", "000025"}},
        // An event compares month-days only, whatever its year.
        {{{"Da_Evento", "15061999"}, {"Da_Periodo_Inicial", "0107"}}, {"000025", "000050"}},
        {{{"Da_Evento", "15062005"}, {"Da_Periodo_Final", "1506"}}, {}},
        {{{"Da_Evento", "31022005"}, {"Da_Periodo_Final", "1506"}}, {"000020"}},
        // The special situation with a leaving date on or after the event.
        {{{"In_Situacao_Declaracao", "1"},
          {"In_Desenquadramento", "1"},
          {"Da_Evento", "10052005"},
          {"Da_Periodo_Final", "1005"},
          {"Da_Desenquadramento", "10052005"}},
         {"000120"}},
        {{{"In_Situacao_Declaracao", "1"},
          {"In_Desenquadramento", "1"},
          {"Da_Evento", "10052005"},
          {"Da_Periodo_Final", "1005"},
          {"Da_Desenquadramento", "32042005"}},
         {"000115"}},
        {{{"In_Forma_Tributacao", "4"}, {"In_Trimestres_Arbitramento", "1111"}}, {"000140"}},
        {{{"Nu_CNPJ", "11222333000182"}}, {"000010"}},
        {{{"Nu_CNPJ", QVariant()}}, {"000010"}},
    };
    int i = 0;
    for (const auto &c : casos) {
        Base();
        Declaracao(c.dados);
        VerificaFicha01();
        EXPECT_EQ(Codigos(), c.codigos) << "case " << i++;
    }
}

TEST_F(FichasCadastrais, Ficha02RegrasDeCampo) {
    struct Caso {
        const char *campo;
        QVariant valor;
        const char *codigo;
        bool registra;
    } casos[] = {
        {"No_Email", "a@b.", "020260", true},
        {"No_Email", "ab@cd.com", "020260", false},
        {"No_Email", "abcdef.com", "020260", true},
        {"No_Email", "", "020260", false},
        {"No_Email", QVariant(), "020260", false},
        {"No_Nome_Empresarial", "12 34", "020030", true},
        {"No_Nome_Empresarial", "AB", "020020", true},
        {"No_Nome_Empresarial", QVariant(), "020010", true},
        {"Nu_CEP_UF_Logradouro", "1234567", "020140", true},
        {"Nu_CEP_UF_Logradouro", "1234 678", "020140", true},
        {"Nu_CEP_UF_Logradouro", "12345678", "020140", false},
        {"Nu_CEP_Caixa_Postal", "", "020250", false},
        {"Nu_Telefone", "12345", "020170", true},
        {"Nu_Telefone", "123456789", "020170", true},
        {"Nu_Telefone", "12345678", "020170", false},
    };
    int i = 0;
    for (const auto &c : casos) {
        Declaracao({{c.campo, c.valor}});
        VerificaFicha02();
        EXPECT_EQ(Codigos().contains(c.codigo), c.registra) << "case " << i++;
    }
    Declaracao({{"Nu_Telefone", ""}, {"Nu_DDD_Logradouro", "11"}});
    VerificaFicha02();
    const QStringList codigos = Codigos();
    EXPECT_TRUE(codigos.contains("020180"));
    EXPECT_FALSE(codigos.contains("020160"));
}

TEST_F(FichasCadastrais, Ficha03SemRepresentante) {
    VerificaFicha03();
    EXPECT_EQ(Codigos(), QStringList({"030010", "030050", "030170", "030130"}));
}

TEST_F(FichasCadastrais, Ficha03DadosDoRepresentante) {
    teste::InsereLinha("REPRESENTANTE_RESPONSAVEL",
                       {{"In_Declaracao", chave},
                        {"No_Representante", "Ana Souza"},
                        {"Nu_CPF_Representante", teste::CPFValido(12345)},
                        {"No_Responsavel", "12 3"},
                        {"Nu_CPF_Responsavel", "12345678900"},
                        {"Nu_CRC_Responsavel", "123"},
                        {"Nu_DDD_Telefone_Representante", "1"},
                        {"No_Email_Representante", "x@y"}});
    VerificaFicha03();
    EXPECT_EQ(Codigos(),
              QStringList({"030065", "030070", "030120", "030150", "030160", "030180"}));
}

TEST_F(FichasCadastrais, Ficha52Sucessoras) {
    IndiceFichas[0][IndiceFicha::Ficha] = "52";
    RegDeclaracao.In_Situacao_Declaracao = "1";
    const auto sucessora = [this](int n, const QString &cnpj, int percentual) {
        teste::InsereLinha(aTabelasFichas[52],
                           {{"In_Declaracao", chave},
                            {"In_Seq_Sucessoras", n},
                            {"N", n},
                            {"Nu_CNPJ_Sucessora", cnpj},
                            {"No_Empresarial", QString("Sucessora %1").arg(n)},
                            {"Va_Percentual_Patrimonio_Liquido",
                             Moeda::DeInteiro(percentual).ParaVariant()}});
    };
    RegDeclaracao.In_Evento = "4";
    VerificaFicha52();
    EXPECT_EQ(Codigos(true), QStringList{"520100@0"});

    sucessora(1, teste::FilialValida("44555666", 1).prepend("44555666"), 60);
    sucessora(2, teste::FilialValida("77888999", 1).prepend("77888999"), 50);
    VerificaFicha52();
    EXPECT_EQ(Codigos(true), QStringList{"520110@0"});

    ExecutaComando("UPDATE " + aTabelasFichas[52] +
                       " SET Va_Percentual_Patrimonio_Liquido = ? WHERE N = 2",
                   {Moeda::DeInteiro(40).ParaVariant()});
    VerificaFicha52();
    EXPECT_EQ(Codigos(true), QStringList());

    RegDeclaracao.In_Evento = "2";
    sucessora(3, teste::FilialValida("12121212", 1).prepend("12121212"), 0);
    VerificaFicha52();
    EXPECT_EQ(Codigos(true), QStringList({"520040@2", "520040@3"}));

    // The same successor twice outside a merger, and a Null percentage read as 0.
    RegDeclaracao.In_Evento = "5";
    ExecutaComando("UPDATE " + aTabelasFichas[52] +
                       " SET Nu_CNPJ_Sucessora = (SELECT Nu_CNPJ_Sucessora FROM " +
                       aTabelasFichas[52] + " WHERE N = 1), Va_Percentual_Patrimonio_Liquido = "
                       "NULL WHERE N = 3");
    VerificaFicha52();
    EXPECT_EQ(Codigos(true),
              QStringList({"520040@1", "520040@3", "520080@3"}));
    ExecutaComando("DELETE FROM " + aTabelasFichas[52] + " WHERE N = 3");
    ExecutaComando("UPDATE " + aTabelasFichas[52] +
                       " SET Va_Percentual_Patrimonio_Liquido = ? WHERE N = 2",
                   {Moeda::DeInteiro(30).ParaVariant()});
    VerificaFicha52();
    EXPECT_EQ(Codigos(true), QStringList{"520120@0"});
}

} // namespace
