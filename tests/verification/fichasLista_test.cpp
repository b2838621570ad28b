/*
 * Exercises the checks of the list sheets 19, 37, 51, 53, 54 and 55, each called on its own. A
 * test stores records through Registro, calls the check and compares the codes it recorded in
 * ERRO_PENDENCIA, often several times over the same records with one value changed in between. The
 * index of sheets is global and decides whether a sheet is checked, so the fixture sets it for
 * each test. Reading the findings empties them for the next call.
 */
#include "apoioVerificacao.h"
#include "support/baseTeste.h"
#include "support/declaracaoCompleta.h"
#include "support/declaracoesTeste.h"
#include "support/linhasTeste.h"

#include "store/consulta.h"
#include "store/declaracaoCorrente.h"
#include "store/indiceFichas.h"
#include "store/moeda.h"
#include "store/tabelasDeclaracao.h"
#include "verification/fichasLista.h"

#include <QSqlQuery>

using namespace zovi;

namespace {

class FichasLista : public teste::TesteFichasVerificacao {
protected:
    void SetUp() override {
        TesteFichasVerificacao::SetUp();
        // The order matters: sheet 19 becomes entry 0 of IndiceFichas, the one a test below
        // overwrites.
        Indice({"19", "37", "54"});
    }
    // valores is a copy, so adding the key leaves the caller's map alone.
    void Registro(int ficha, QVariantMap valores) {
        valores["In_Declaracao"] = chave;
        teste::InsereLinha(aTabelasFichas[ficha], valores);
    }
    // Code, sequence text and line of each finding, in the order recorded.
    QStringList Pendencias() {
        QSqlQuery q = Executa("SELECT Nu_Mensagem, CO_SEQUENCIA, Co_Linha FROM ERRO_PENDENCIA "
                              "WHERE In_Declaracao = ? ORDER BY rowid",
                              {chave});
        QStringList linhas;
        while (q.next())
            linhas.append(q.value(0).toString() + "|" + q.value(1).toString() + "|" +
                          q.value(2).toString());
        // Without this, the next reading in the same test would return the old findings too.
        ExecutaComando("DELETE FROM ERRO_PENDENCIA WHERE In_Declaracao = ?", {chave});
        return linhas;
    }
    // Goes through Pendencias, so it empties the findings as well: call one or the other after a
    // verification, not both.
    QStringList Codigos() {
        QStringList codigos;
        for (const QString &l : Pendencias())
            codigos.append(l.section('|', 0, 0));
        return codigos;
    }
};

// Without a plan the sheet gets 190005. Of two plans, the one whose four lines are all 0 gets
// 190090 and the one with 5 in Linha_01 gets nothing.
TEST_F(FichasLista, Ficha19PlanosEPlanoZerado) {
    VerificaFicha19();
    EXPECT_EQ(Codigos(), QStringList{"190005"});

    const auto plano = [this](int n, int linha1) {
        Registro(19, {{"In_Seq", n},
                      {"N", n},
                      {"No_Identificacao_Plano", QString("Plano %1").arg(n)},
                      {"Nu_Planos", 1},
                      {"In_Pessoa_Fisica", true},
                      {"In_Pessoa_Juridica", false},
                      {"In_Pessoa_Imune", false},
                      {"Linha_01", Moeda::DeInteiro(linha1).ParaVariant()},
                      {"Linha_08", 0},
                      {"Linha_15", 0},
                      {"Linha_22", 0}});
    };
    plano(1, 0);
    plano(2, 5);
    VerificaFicha19();
    EXPECT_EQ(Codigos(), QStringList{"190090"});

    // The two plans stay stored, but with sheet 19 no longer in the index the check records
    // nothing, not even the finding of the zero plan.
    IndiceFichas[0][IndiceFicha::Ficha] = "20";
    VerificaFicha19();
    EXPECT_EQ(Codigos(), QStringList{});
}

// Each case lists the columns it changes in a record that is otherwise accepted. Dates are day,
// month and year: 31022005 is a day that does not exist, and 02012006 is one day after the end
// date of the base record, 01012006.
TEST_F(FichasLista, Ficha37ProjetosEDatas) {
    struct Caso {
        QVariantMap registro;
        QStringList pendencias;
    } casos[] = {
        {{{"Co_Beneficio_Fiscal", "1"}, {"Co_Projeto", "5"}}, {"370110|Linha 01|1"}},
        {{{"Co_Beneficio_Fiscal", "9"}, {"Co_Projeto", "5"}}, {}},
        {{{"Co_Beneficio_Fiscal", "1"}, {"Co_Projeto", "1"}, {"DA_INICIO_VIGENCIA", "31022005"}},
         {"370120|Coluna Início Vigência - Linha 01|1"}},
        {{{"Co_Beneficio_Fiscal", "1"}, {"Co_Projeto", "1"}, {"DA_INICIO_VIGENCIA", "02012006"}},
         {"370140|Linha 01|1"}},
        {{{"Co_Beneficio_Fiscal", "7"}, {"Co_Projeto", "0"}, {"DA_FIM_VIGENCIA", ""}}, {"370110|Linha 01|1"}},
        {{{"Co_Beneficio_Fiscal", "7"}, {"Co_Projeto", "6"}, {"NO_NATUREZA_ATO", ""}},
         {"370010|Linha 01|1"}},
    };
    int i = 0;
    for (const auto &c : casos) {
        // One record per case: one left over would add its own findings to those of the next.
        ExecutaComando("DELETE FROM " + aTabelasFichas[37]);
        QVariantMap r = {{"In_Seq_Atividade", 1},
                         {"N", 1},
                         {"NO_NATUREZA_ATO", "Portaria 1"},
                         {"DA_INICIO_VIGENCIA", "01012005"},
                         {"DA_FIM_VIGENCIA", "01012006"}};
        // The case's values go over the base ones, so a column the case does not name keeps its
        // valid value.
        for (auto it = c.registro.begin(); it != c.registro.end(); ++it)
            r[it.key()] = it.value();
        Registro(37, r);
        VerificaFicha37();
        const QStringList pendencias = Pendencias();
        EXPECT_EQ(pendencias, c.pendencias)
            << "case " << i++ << ": " << pendencias.join(" ").toStdString();
    }
}

TEST_F(FichasLista, Ficha37BeneficioSemAtividade) {
    Registro(10, {{"In_Ficha", "10"}, {"In_Trimestre", 1}, {"In_Coluna", 1},
                  {"Linha_05", Moeda::DeInteiro(3).ParaVariant()}});
    Registro(37, {{"In_Seq_Atividade", 1}, {"N", 1}, {"Co_Beneficio_Fiscal", "2"},
                  {"Co_Projeto", "1"}, {"NO_NATUREZA_ATO", "Portaria 1"},
                  {"DA_INICIO_VIGENCIA", "01012005"}, {"DA_FIM_VIGENCIA", "01012006"}});
    VerificaFicha37();
    EXPECT_EQ(Codigos(), QStringList{"370020"});
    ExecutaComando("UPDATE " + aTabelasFichas[37] + " SET Co_Beneficio_Fiscal = '1'");
    VerificaFicha37();
    EXPECT_EQ(Codigos(), QStringList{});
}

TEST_F(FichasLista, Ficha54TotalMinimo) {
    // bruto counts ten-thousandths of the currency unit: 50000000 is 5.000,00.
    const auto bem = [this](int n, qint64 bruto) {
        Registro(54, {{"In_Seq_Bens", n},
                      {"Nu_Ordem", n},
                      {"No_Tipo_Bem", "Imóvel"},
                      {"No_PAIS", "PORTUGAL"},
                      {"No_Descricao", "Apartamento"},
                      {"Va_AnoAnterior", 0},
                      {"Va_AnoCalendario", Moeda::DeBruto(bruto).ParaVariant()}});
    };
    // An empty sheet gets 540055 and not the finding on the total.
    VerificaFicha54();
    EXPECT_EQ(Codigos(), QStringList{"540055"});
    bem(1, 50000000);
    bem(2, 49999900); // 5.000,00 + 4.999,99
    VerificaFicha54();
    EXPECT_EQ(Pendencias(), QStringList{"540060||0"});
    // Raises the second item to 5.000,00. The total is then exactly 10.000,00, which is accepted.
    ExecutaComando("UPDATE " + aTabelasFichas[54] + " SET Va_AnoCalendario = ? WHERE Nu_Ordem = 2",
                   {Moeda::DeInteiro(5000).ParaVariant()});
    VerificaFicha54();
    EXPECT_EQ(Codigos(), QStringList{});
}

TEST_F(FichasLista, ColunasNulasLidasComoVaziasOuZero) {
    // A record stored with nothing but its keys: every text reads empty, every number 0.
    struct Caso {
        int ficha;
        QStringList codigos;
    } casos[] = {
        {19, {"190050", "190060", "190070", "190090"}},
        {51, {"510020", "510050", "510060"}},
        {53, {"530010", "530030"}},
        {54, {"540010", "540020", "540030", "540050"}},
        {55, {"550008", "550050"}},
    };
    for (const auto &c : casos) {
        // Kept in a variable because constData points into it; a temporary would be gone before
        // the verification below.
        const QByteArray numero = QByteArray::number(c.ficha);
        // Only the sheet of the case is in the index. The records of earlier cases stay in their
        // own tables.
        Indice({numero.constData()});
        // Sheet 54 numbers its records in Nu_Ordem, the others in N.
        Registro(c.ficha, {{c.ficha == 54 ? "Nu_Ordem" : "N", 1}});
        // Columns with a default of their own are set to Null too.
        if (c.ficha == 19)
            ExecutaComando("UPDATE " + aTabelasFichas[19] +
                           " SET Linha_01 = NULL, Nu_Planos = NULL, In_Pessoa_Fisica = NULL");
        if (c.ficha == 54)
            ExecutaComando("UPDATE " + aTabelasFichas[54] +
                           " SET Va_AnoCalendario = NULL, Va_AnoAnterior = NULL");
        switch (c.ficha) {
        case 19: VerificaFicha19(); break;
        case 51: VerificaFicha51(); break;
        case 53: VerificaFicha53(); break;
        case 54: VerificaFicha54(); break;
        case 55: VerificaFicha55(); break;
        }
        EXPECT_EQ(Codigos(), c.codigos) << "sheet " << c.ficha;
    }
}

} // namespace
