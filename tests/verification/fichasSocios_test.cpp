/*
 * Exercises the checks of sheet 49 and of sheets 50A and 50B. Socio writes an acceptable partner
 * and lets the test override single columns, so the expected codes follow from the overrides
 * alone. The three sheets share one table, with In_Ficha telling their rows apart, and the entry
 * in the global index selects which of 50A and 50B VerificaFicha50 checks. Codigos reads the
 * findings and deletes them, so verifications can follow one another within a test.
 */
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
#include "verification/fichasSocios.h"

#include <QSqlQuery>

using namespace zovi;

namespace {

class FichasSocios : public teste::TesteFichasVerificacao {
protected:
    void SetUp() override {
        TesteFichasVerificacao::SetUp();
        RegDeclaracao.Nu_CNPJ = "11222333000181";
        IndiceFichas = {};
        // Entry 0 holds sheet 49 and entry 1 sheet 50A; a test below turns entry 1 into 50B.
        IndiceFichas[0][IndiceFicha::Ficha] = "49";
        IndiceFichas[0][IndiceFicha::Descricao] = "Ficha 49 - Sócios";
        IndiceFichas[1][IndiceFicha::Ficha] = "50A";
        IndiceFichas[1][IndiceFicha::Descricao] = "Ficha 50A - Rendimentos";
    }
    // A partner in Brazil, with a valid CPF, qualified, at the given shares.
    void Socio(int n, const QString &ficha, const QVariantMap &outros = {}) {
        QVariantMap linha = {{"In_Declaracao", chave},
                             {"In_Ficha", ficha},
                             {"In_Seq_Dirigentes", n},
                             {"N", n},
                             {"Co_Pais", "105"},
                             {"In_PF_PJ", "02"},
                             {"Nu_CPF_CNPJ", teste::CPFValido(1000 + n)},
                             {"No_Nome_Empresarial", QString("Sócio %1").arg(n)},
                             {"In_Qualificacao_Socio", "10"},
                             {"Va_Percentual_Total", Moeda::DeInteiro(10).ParaVariant()},
                             {"Va_Percentual_Votante", Moeda::DeInteiro(10).ParaVariant()},
                             {"Va_Rendimentos", Moeda::DeInteiro(1).ParaVariant()}};
        for (auto it = outros.begin(); it != outros.end(); ++it)
            linha[it.key()] = it.value();
        // Table 49 also for sheets 50A and 50B: ficha, and not the table, says where the row
        // belongs.
        teste::InsereLinha(aTabelasFichas[49], linha);
    }
    QStringList Codigos() {
        QSqlQuery q = Executa("SELECT Nu_Mensagem, Co_Linha FROM ERRO_PENDENCIA "
                              "WHERE In_Declaracao = ? ORDER BY rowid",
                              {chave});
        QStringList codigos;
        while (q.next())
            codigos.append(q.value(1).toInt() == 0 ? q.value(0).toString()
                                                   : q.value(0).toString() + "@" +
                                                         q.value(1).toString());
        ExecutaComando("DELETE FROM ERRO_PENDENCIA WHERE In_Declaracao = ?", {chave});
        return codigos;
    }
};

// The finding for a missing partner comes alone, without 490220 for the totals.
TEST_F(FichasSocios, SemSocioSoUmaPendencia) {
    VerificaFicha49();
    EXPECT_EQ(Codigos(), QStringList{"490210"});
}

TEST_F(FichasSocios, RegistrosDoSocio) {
    const auto pct = [](int v) { return Moeda::DeInteiro(v).ParaVariant(); };
    // A repeated CPF is reported on both lines. Total shares of 60 and 50 make 110 and give one
    // 490220, while voting shares of 60 and 40 make exactly 100. The company refused with 490060
    // has the declaration's own CNPJ. The representative's 12345678900 has wrong check digits,
    // since 123456789 calls for 09.
    struct Caso {
        QList<QVariantMap> socios;
        QStringList codigos;
    } casos[] = {
        {{{}, {}}, {}},
        {{{}, {{"Nu_CPF_CNPJ", teste::CPFValido(1001)}}}, {"490050@1", "490050@2"}},
        {{{{"Va_Percentual_Total", pct(60)}, {"Va_Percentual_Votante", pct(60)}},
          {{"Va_Percentual_Total", pct(50)}, {"Va_Percentual_Votante", pct(40)}}},
         {"490220"}},
        {{{{"In_PF_PJ", "01"}, {"Nu_CPF_CNPJ", "11222333000181"}}}, {"490060@1"}},
        {{{{"Co_Pais", "249"}, {"Nu_CPF_CNPJ", ""}, {"No_Nome_Empresarial", "AB"}}},
         {"490180@1", "490100@1"}},
        {{{{"Co_Pais", "249"}, {"In_PF_PJ", "01"}, {"Nu_CPF_CNPJ", QVariant()}}},
         {"490185@1"}},
        {{{{"Co_Pais", "249"}, {"Nu_CPF_CNPJ", ""}, {"Nu_CPF_Representante", "12345678900"}}},
         {"490190@1"}},
        {{{{"Nu_CPF_CNPJ", "1234567890"}, {"No_Nome_Empresarial", "1"}}}, {}},
        {{{{"Nu_CPF_CNPJ", ""}}}, {"490010@1"}},
        {{{{"Nu_CPF_CNPJ", ""}, {"In_PF_PJ", "01"}}}, {"490020@1"}},
        {{{{"In_Qualificacao_Socio", QVariant()}, {"Va_Percentual_Total", QVariant()}}},
         {"490140@1", "490150@1"}},
    };
    int i = 0;
    for (const auto &c : casos) {
        // Removes the partners of the previous case, whose shares and CPFs would enter the sums
        // and the search for repeats.
        ExecutaComando("DELETE FROM " + aTabelasFichas[49]);
        int n = 0;
        for (const auto &s : c.socios)
            Socio(++n, "49", s);
        VerificaFicha49();
        const QStringList codigos = Codigos();
        EXPECT_EQ(codigos, c.codigos) << "case " << i++ << ": " << codigos.join(" ").toStdString();
    }
}

TEST_F(FichasSocios, RendimentosDosSocios) {
    // Income of 0 is reported for partner 1 but not for partner 2, who has a profit of 5. Partner
    // 3 shows that Null income counts as 0 and adds the missing CPF; partner 4 lacks a CNPJ, which
    // has a code of its own.
    Socio(1, "50A", {{"Va_Rendimentos", 0}});
    Socio(2, "50A", {{"Va_Rendimentos", 0}, {"Va_Lucro", Moeda::DeInteiro(5).ParaVariant()}});
    Socio(3, "50A", {{"Va_Rendimentos", QVariant()}, {"Nu_CPF_CNPJ", ""}});
    Socio(4, "50A", {{"Nu_CPF_CNPJ", QVariant()}, {"In_PF_PJ", "01"}}); // a company
    VerificaFicha50();
    EXPECT_EQ(Codigos(), QStringList({"500150@1", "500010@3", "500150@3", "500020@4"}));

    IndiceFichas[1][IndiceFicha::Ficha] = "50B";
    IndiceFichas[1][IndiceFicha::Descricao] = "Ficha 50B - Dirigentes";
    // The four rows of 50A are still in the table. That 501160 comes up, and nothing else, shows
    // they are not taken for rows of 50B.
    VerificaFicha50();
    EXPECT_EQ(Codigos(), QStringList{"501160"});
    // As the sheet's window stores a manager: no country, kind or qualification.
    const QVariantMap gerente = {{"Co_Pais", QVariant()},
                                 {"In_PF_PJ", QVariant()},
                                 {"In_Qualificacao_Socio", QVariant()},
                                 {"Va_Percentual_Total", 0},
                                 {"Va_Percentual_Votante", 0},
                                 {"Nu_CPF_Representante", ""},
                                 {"In_Qualificacao_Repre", "0"}};
    // The manager's columns are laid over outros, and Socio then lays the result over its
    // defaults, so the Nulls replace country, kind and qualification.
    const auto com = [&](QVariantMap outros) {
        for (auto it = gerente.begin(); it != gerente.end(); ++it)
            outros.insert(it.key(), it.value());
        return outros;
    };
    Socio(11, "50B", com({{"Nu_CPF_CNPJ", ""}, {"Va_Rendimentos", 0}, {"N", 1}}));
    Socio(12, "50B", com({{"Nu_CPF_CNPJ", QVariant()}, {"N", 2}}));
    Socio(13, "50B", com({{"N", 3}}));
    VerificaFicha50();
    EXPECT_EQ(Codigos(), QStringList({"501010@1", "501150@1", "501010@2"}));
}

} // namespace
