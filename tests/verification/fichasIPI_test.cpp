/*
 * Exercises VerificaFichasIPI against establishments, monthly balances and list rows inserted
 * straight into the database. Each test prepares the rows, runs the verification and compares the
 * findings it left in ERRO_PENDENCIA. The current declaration and the index of sheets are shared
 * state, so the fixture fills them before each test. Reading the findings also deletes them, which
 * lets a test verify again and see just what the new run recorded.
 */
#include "apoioVerificacao.h"
#include "support/baseTeste.h"
#include "support/declaracaoCompleta.h"
#include "support/declaracaoVerificacao.h"
#include "support/declaracoesTeste.h"
#include "support/linhasTeste.h"

#include "store/consulta.h"
#include "store/declaracaoCorrente.h"
#include "store/estadoPrograma.h"
#include "store/indiceFichas.h"
#include "store/moeda.h"
#include "store/tabelasDeclaracao.h"
#include "verification/fichasIPI.h"

#include <QSqlQuery>

using namespace zovi;

namespace {

class FichasIPI : public teste::TesteFichasVerificacao {
protected:
    void SetUp() override {
        TesteFichasVerificacao::SetUp();
        // The last six digits are the ones Estabelecimento stores, and the findings show them as "
        // / 0001-81".
        RegDeclaracao.Nu_CNPJ = "11222333000181";
        RegDeclaracao.In_IPI = "1";
        // Day then month: the declaration covers the whole year, so an establishment that starts
        // on 1503 starts inside it.
        ExecutaComando("UPDATE DECLARACAO SET Da_Periodo_Inicial = '0101', "
                       "Da_Periodo_Final = '3112' WHERE In_Declaracao = ?",
                       {chave});
        Indice({"28", "29", "32"});
    }
    // Code, sheet, sequence text, line and establishment of each finding, in recording order.
    QStringList Pendencias(const QString &ficha = {}) {
        QSqlQuery q = Executa("SELECT Nu_Mensagem, Co_Ficha, CO_SEQUENCIA, Co_Linha, "
                              "CO_ESTABELECIMENTO FROM ERRO_PENDENCIA WHERE In_Declaracao = ? "
                              "ORDER BY rowid",
                              {chave});
        QStringList linhas;
        while (q.next()) {
            if (!ficha.isEmpty() && q.value(1).toString() != ficha)
                continue;
            QStringList campos;
            for (int i = 0; i < 5; ++i)
                campos.append(q.value(i).toString());
            linhas.append(campos.join('|'));
        }
        // Deletes the findings of every sheet, those the filter skipped included: after reading
        // one sheet, another can be read only by verifying again.
        ExecutaComando("DELETE FROM ERRO_PENDENCIA WHERE In_Declaracao = ?", {chave});
        return linhas;
    }
    void Estabelecimento(int seq, const QString &inicio, const QString &fim) {
        teste::InsereLinha("IPI_ESTABELECIMENTOS",
                           {{"In_Declaracao", chave},
                            {"In_Seq_Estabelecimento", seq},
                            {"Nu_CNPJ_Estabelecimento", "000181"},
                            {"Co_Tipo_Estabelecimento", "01"},
                            {"In_Escrit_Eletronico", "1"},
                            {"Da_Periodo_Inicial", inicio},
                            {"Da_Periodo_Final", fim}});
    }
    // The month is stored with two digits, 3 as "03". The row carries no declaration key: seq is
    // what ties it to its establishment.
    void Saldo(int seq, int mes, const QString &periodo) {
        teste::InsereLinha("IPI_APURACAO_SALDO",
                           {{"In_Seq_Estabelecimento", seq},
                            {"In_Mes", QString("%1").arg(mes, 2, 10, QLatin1Char('0'))},
                            {"In_Periodo", periodo},
                            {"In_Movimento", "0"},
                            {"Linha_01", 0},
                            {"Linha_02", 0},
                            {"Linha_03", 0}});
    }
};

TEST_F(FichasIPI, SemEstabelecimentos) {
    VerificaFichasIPI();
    EXPECT_EQ(Pendencias(), QStringList{"280160|28||0|"});
    RegDeclaracao.In_IPI = "0";
    Estabelecimento(1, "0101", "3112");
    VerificaFichasIPI();
    EXPECT_EQ(Pendencias(), QStringList{});
}

// The establishment starts on 15 March, so the periods before that day may be missing. Periods 02
// and 03 are enough without 01, but 05 needs 04, since day 15 falls in the first half.
TEST_F(FichasIPI, CoberturaDoPrimeiroMes) {
    struct Caso {
        QStringList marco; // the periods of March
        bool erro;
    } casos[] = {
        {{"01"}, true},       // "100"
        {{"02", "03"}, false}, // "011"
        {{"01", "02", "03"}, false},
        {{"04", "05"}, false}, // "11"
        {{"05"}, true},        // "01": the second half only, for a start on day 15
    };
    int i = 0;
    for (const auto &c : casos) {
        // Both tables are emptied because each case reuses establishment 7; March rows of an
        // earlier case would fill the gap under test.
        ExecutaComando("DELETE FROM IPI_ESTABELECIMENTOS");
        ExecutaComando("DELETE FROM IPI_APURACAO_SALDO");
        Estabelecimento(7, "1503", "3112");
        for (const QString &p : c.marco)
            Saldo(7, 3, p);
        // The other months are complete with period "00", which leaves March as the month that
        // varies.
        for (int mes = 4; mes <= 12; ++mes)
            Saldo(7, mes, "00");
        VerificaFichasIPI();
        const QStringList pendencias = Pendencias("29");
        // Looks for this one finding among those of sheet 29, so others on the same sheet do not
        // fail the case.
        EXPECT_EQ(pendencias.contains("290050|29||0| / 0001-81"), c.erro)
            << "case " << i++ << ": " << pendencias.join(" ").toStdString();
    }
}

TEST_F(FichasIPI, CNPJRepetidoNaFicha32) {
    Estabelecimento(3, "0101", "3112");
    const QString cnpj = "44555666" + teste::FilialValida("44555666", 1);
    for (int n = 1; n <= 3; ++n)
        teste::InsereLinha(aTabelasFichas[32],
                           {{"In_Seq_Estabelecimento", 3},
                            {"In_Ficha", "32"},
                            {"In_Seq_Rem_Dest_Merc", n},
                            {"N", n},
                            {"Nu_CNPJ_CPF", cnpj},
                            {"Va_Remet_Desti_Mercad_Insumos", Moeda::DeInteiro(10).ParaVariant()},
                            {"IN_SUBSTITUICAO_TRIBUTARIA", "N"}});
    VerificaFichasIPI();
    EXPECT_EQ(Pendencias("32"),
              QStringList({"320030|32|Linha 02|2| / 0001-81", "320030|32|Linha 03|3| / 0001-81"}));
}

TEST_F(FichasIPI, ClassificacaoProcuradaPeloPrefixoLiteral) {
    Indice({"28", "29", "33"});
    Estabelecimento(3, "0101", "3112");
    struct Caso {
        QVariant classificacao;
        bool erro;
    } casos[] = {
        {"01012100", false},
        {"010121", false}, // six characters and any two more
        {"0101", true},    // four characters and "??" match no code of eight
        {"0_0121", true},  // the wildcards of LIKE are plain characters here
        {"01%", true},
    };
    int n = 0;
    // n ends as the number of cases, and line N of the sheet is casos[N - 1].
    for (const auto &c : casos)
        teste::InsereLinha(aTabelasFichas[33],
                           {{"In_Seq_Estabelecimento", 3},
                            {"In_Ficha", "33"},
                            {"N", ++n},
                            {"CO_CLASSIFICACAO_FISCAL", c.classificacao},
                            {"NO_MERCADORIA_INSUMO", "Insumo"},
                            {"Va_Mercadoria_Insumo", Moeda::DeInteiro(10).ParaVariant()},
                            {"IN_SUBSTITUICAO_TRIBUTARIA", "N"}});
    VerificaFichasIPI();
    // The expected list follows from the table: cases 3 to 5 give "Linha 03" to "Linha 05". Read
    // as LIKE patterns, "0_0121" and "01%" would both match the accepted code 01012100 and their
    // findings would be lost.
    QStringList esperadas;
    for (int i = 0; i < n; ++i)
        if (casos[i].erro)
            esperadas.append(QString("330020|33|Linha %1|%2| / 0001-81")
                                 .arg(i + 1, 2, 10, QLatin1Char('0'))
                                 .arg(i + 1));
    EXPECT_EQ(Pendencias("33"), esperadas);
}

// Rows with nothing but their keys: the Null columns have to lead to a single finding per sheet,
// not to a failure or a chain of findings.
TEST_F(FichasIPI, ListasComColunasNulas) {
    Indice({"28", "29", "32", "33"});
    Estabelecimento(3, "0101", "3112");
    teste::InsereLinha(aTabelasFichas[32],
                       {{"In_Seq_Estabelecimento", 3}, {"In_Ficha", "32"}, {"N", 1}});
    teste::InsereLinha(aTabelasFichas[33],
                       {{"In_Seq_Estabelecimento", 3}, {"In_Ficha", "33"}, {"N", 1}});
    VerificaFichasIPI();
    EXPECT_EQ(Pendencias("32"), QStringList{"320040|32|Linha 01|1| / 0001-81"});
    // Runs again because reading sheet 32 has already deleted the findings of sheet 33.
    VerificaFichasIPI();
    EXPECT_EQ(Pendencias("33"), QStringList{"330030|33|Linha 01|1| / 0001-81"});
}

} // namespace

