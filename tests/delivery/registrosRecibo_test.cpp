/*
 * Checks the receipt records that GravarRecibo appends to the declaration file, the amount format
 * they use and the penalty base they carry. The tests change rows of a prepared declaration in the
 * database, reload the current declaration where its own columns changed, and then either call
 * Calcula_Multa or write the records and compare them by byte position. The current declaration is
 * shared state, so a changed DECLARACAO row has to be loaded again before the code under test
 * runs. The last test feeds values the writer refuses and counts the records that got into the
 * file before the stop.
 */
#include "fileformat/arquivoDeclaracao.h"
#include "fileformat/registrosRecibo.h"
#include "store/consulta.h"
#include "store/declaracaoCorrente.h"
#include "support/baseTeste.h"
#include "support/declaracaoArquivoTeste.h"
#include "support/linhasTeste.h"

#include <QSqlQuery>
#include <QSqlRecord>

namespace zovi {
namespace {

class ReciboTeste : public teste::TesteComBase {
protected:
    // The base class comes first, because the declaration is assembled in the database it
    // prepares.
    void SetUp() override {
        TesteComBase::SetUp();
        declaracao = teste::MontaDeclaracaoArquivo();
    }

    // The UPDATE has no WHERE and so touches every row of DECLARACAO. The row is then read back
    // and made the current declaration; without that, the change would stay in the table while the
    // loaded copy kept the old values.
    void Altera(const QString &atribuicoes) {
        Executa("UPDATE DECLARACAO SET " + atribuicoes);
        QSqlQuery q = Executa("SELECT * FROM DECLARACAO WHERE In_Declaracao = ?", {declaracao});
        q.next();
        CarregaDeclaracaoCorrente(q.record());
    }

    // The amounts in linhas are decimal text, turned into stored values by teste::Valor; a column
    // that is not named is left out of the insert.
    void LucroReal(int trimestre, const QVariantMap &linhas) {
        QVariantMap valores = {
            {"In_Declaracao", declaracao}, {"In_Trimestre", trimestre}, {"In_Coluna", 1}};
        for (auto it = linhas.begin(); it != linhas.end(); ++it)
            valores.insert(it.key(), teste::Valor(it.value().toByteArray().constData()));
        teste::InsereLinha("PJ_IR_LUCRO_REAL", valores);
    }

    // Returns the receipt records without their line ends. PosicaoPrimeiroRegistro counts from 1,
    // hence the - 1 for mid.
    QList<QByteArray> Recibo() {
        AbreArquivoOVN();
        EXPECT_TRUE(GravarRecibo());
        QList<QByteArray> linhas =
            ConteudoArquivoOVN().mid(PosicaoPrimeiroRegistro - 1).split('\n');
        // The text ends with a line end, so split leaves an empty last piece; each remaining piece
        // still carries the '\r' of its CRLF.
        linhas.removeLast();
        for (QByteArray &l : linhas)
            l.chop(1);
        return linhas;
    }

    qint64 declaracao = 0;
};

TEST(Formata_Double_Rec, TwoDecimalsWithCommaAndZerosForNegatives) {
    EXPECT_EQ(Formata_Double_Rec(*Moeda::DeTextoPonto("1234.5")), "1234,50");
    EXPECT_EQ(Formata_Double_Rec(Moeda()), "0,00");
    EXPECT_EQ(Formata_Double_Rec(*Moeda::DeTextoPonto("1234567.891")), "1234567,89");
    // A negative amount becomes fifteen zeros without a comma, the full field width, while zero
    // itself is written "0,00".
    EXPECT_EQ(Formata_Double_Rec(*Moeda::DeTextoPonto("-0.01")), "000000000000000");
}

TEST_F(ReciboTeste, PenaltyBaseReadsTheFirstEightLinesOfRealProfitByPosition) {
    const QList<ColunaEsquema> colunas = ColunasTabela("PJ_IR_LUCRO_REAL");
    // Position 3 must be Linha_01 and position 10 Linha_08: a column inserted before them would
    // shift the sum without any error.
    for (int k = 3; k <= 10; ++k)
        EXPECT_EQ(colunas[k].nome, QString("Linha_%1").arg(k - 2, 2, 10, QChar('0')));

    Executa("DELETE FROM PJ_IR_LUCRO_REAL");
    EXPECT_EQ(Calcula_Multa(), "0");
    // Ra = Linha_21 + x3 + x4 + x5 - (x6 + ... + x10).
    LucroReal(1, {{"Linha_21", "1000"},
                  {"Linha_01", "200"},
                  {"Linha_03", "50.5"},
                  {"Linha_04", "10"},
                  {"Linha_08", "6"}});
    // Quarter 1 gives 1000 + 200 + 50.5 - 10 - 6 = 1234.5. The negative quarter 2 counts as
    // nothing: subtracted, it would leave 734.5.
    LucroReal(2, {{"Linha_21", "-500"}});
    EXPECT_EQ(Calcula_Multa(), "1234,5");

    // With this form the rows of quarters 1 and 2 no longer count, and the quarter 4 row added
    // next is the whole base.
    Altera("In_Forma_Apuracao = '1'");
    EXPECT_EQ(Calcula_Multa(), "0");
    LucroReal(4, {{"Linha_21", "10.25"}});
    EXPECT_EQ(Calcula_Multa(), "10,25");
}

TEST_F(ReciboTeste, PenaltyBaseByFormOfTaxation) {
    teste::InsereLinha("PJ_IR_LUCRO_ARBITRADO", {{"In_Declaracao", declaracao},
                                                 {"In_Ficha", "15"},
                                                 {"In_Trimestre", 3},
                                                 {"In_Coluna", 1},
                                                 {"Linha_24", teste::Valor("100")},
                                                 {"Linha_35", teste::Valor("1")}});
    teste::InsereLinha("PJ_IR_LUCRO_PRESUMIDO", {{"In_Declaracao", declaracao},
                                                 {"In_Ficha", "14A"},
                                                 {"In_Trimestre", 1},
                                                 {"In_Coluna", 1},
                                                 {"Linha_22", teste::Valor("40")},
                                                 {"Linha_54", teste::Valor("7")}});
    // Two equal rows, yet the cases below expect 3 + 2 = 5 from this table, not 10.
    for (int i = 0; i < 2; ++i)
        teste::InsereLinha("PJ_CALCULO_RET", {{"In_Declaracao", declaracao},
                                              {"Linha_07", teste::Valor("3")},
                                              {"Linha_28", teste::Valor("2")}});
    struct Caso {
        QString atribuicoes;
        QString base;
    };
    // Real profit gives 2 x 1176.56 = 2353.12, the arbitrated row 100 + 1 = 101, the presumed row
    // 40 or 7. So '4' is 2353.12 + 101, '2' is 101 + 40, to which In_Qualificacao_PJ '2' adds 5,
    // '5' is 101 + 7 and '9' is 2353.12 + 101 + 40.
    const Caso casos[] = {
        // The fixture's real profit gives Ra = 1176.56 in quarters 1 and 2.
        {"In_Forma_Tributacao = '4'", "2454,12"},
        {"In_Forma_Tributacao = '2'", "141"},
        {"In_Forma_Tributacao = '2', In_Qualificacao_PJ = '2'", "146"},
        {"In_Forma_Tributacao = '5', In_Refis = '1', In_Isencao_Reducao = '1'", "108"},
        {"In_Forma_Tributacao = '9'", "2494,12"},
        {"In_Forma_Tributacao = '7', In_Tipo_Entidade_Imunes_Isentas = '06'", "5"},
        {"In_Forma_Tributacao = '6'", "0"},
    };
    for (const Caso &c : casos) {
        // Back to the same starting values first, or the In_Refis of one case would still hold in
        // the next.
        Altera("In_Forma_Tributacao = '1', In_Qualificacao_PJ = '1', In_Refis = '0', "
               "In_Isencao_Reducao = '0', In_Tipo_Entidade_Imunes_Isentas = '00'");
        Altera(c.atribuicoes);
        EXPECT_EQ(Calcula_Multa(), c.base) << c.atribuicoes.toStdString();
    }
}

TEST_F(ReciboTeste, RecordsCarryIdentityAmountsAndRepresentative) {
    const QList<QByteArray> linhas = Recibo();
    ASSERT_EQ(linhas.size(), 5);
    const QByteArray &identidade = linhas[0];
    EXPECT_EQ(identidade.left(24), "ZOVI2005"
                                   "11222333000181"
                                   "00");
    EXPECT_EQ(identidade.mid(24, 8), "00000000");
    EXPECT_EQ(identidade.mid(42, 12), QByteArray(12, ' '));
    EXPECT_EQ(identidade.mid(86, 21), "COMERCIO EXEMPLO LTDA");

    // Quarter group 1 from Linha_20, group 2 from Linha_21 (negative: fifteen zeros).
    const QByteArray &rec001 = linhas[1];
    EXPECT_EQ(rec001.mid(6, 15), "300,00         ");
    EXPECT_EQ(rec001.mid(21, 15), "300,00         ");
    EXPECT_EQ(rec001.mid(36, 15), "0,00           ");
    // Four fields of 15 bytes separate the groups: 6 + 4 x 15 = 66.
    EXPECT_EQ(rec001.mid(66, 15), "000000000000000");
    // Month group 3 from sheet 11, the excise total and the penalty base.
    const QByteArray &rec002 = linhas[2];
    // A month group is 12 x 15 = 180 bytes, so the third starts at 6 + 360 and the fields after
    // four groups at 6 + 720 = 726.
    EXPECT_EQ(rec002.mid(6 + 360, 15), "1500,75        ");
    EXPECT_EQ(rec002.mid(726, 15), "601,00         ");
    EXPECT_EQ(rec002.mid(741, 15), QByteArray("2353,12").leftJustified(15));
    const QByteArray &rec003 = linhas[3];
    EXPECT_EQ(rec003.mid(6, 13), "JOSE DA SILVA");
    EXPECT_EQ(rec003.mid(66, 11), "12345678909");
    EXPECT_EQ(rec003.mid(106, 19), "JOSE@EXEMPLO.COM.BR");
    // Equals the number of records before this last one.
    EXPECT_EQ(linhas[4].mid(117, 5), "00004");
}

// Each record the writer can refuse (a character the file does not take): the writing stops
// there with one box, the records before it written and none after.
TEST_F(ReciboTeste, ARefusedReceiptRecordStopsTheWriting) {
    struct Caso {
        const char *registro;
        QString tabela, atribuicoes, desfaz;
        int antes; // records written before the refused one
    };
    // Each value carries a '['. The representative goes into the fourth record, so three are
    // already written when it is refused.
    const QList<Caso> casos = {
        {"identification, rectified receipt", "DECLARACAO",
         "In_Retificadora = '1', Nu_RecDecRetificada = '1234567890[1'", "In_Retificadora = '0'", 0},
        {"identification and R9, company name", "DECLARACAO",
         "No_Nome_Empresarial = 'Comercio [Exemplo]'",
         "No_Nome_Empresarial = 'Comercio Exemplo Ltda'", 0},
        {"representative", "REPRESENTANTE_RESPONSAVEL", "No_Representante = 'Jose [Filho]'",
         "No_Representante = 'José da Silva'", 3},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.registro);
        // A change to DECLARACAO has to reach the loaded declaration too, so it goes through
        // Altera; the other table needs the UPDATE alone.
        const auto muda = [&](const QString &atribuicoes) {
            if (c.tabela == "DECLARACAO")
                Altera(atribuicoes);
            else
                Executa("UPDATE " + c.tabela + " SET " + atribuicoes);
        };
        muda(c.atribuicoes);
        AbreArquivoOVN();
        caixa.exibidas.clear();
        EXPECT_FALSE(GravarRecibo());
        EXPECT_EQ(caixa.exibidas.size(), 1);
        EXPECT_EQ(ConteudoArquivoOVN().mid(PosicaoPrimeiroRegistro - 1).count("\r\n"), c.antes);
        // Undone so that the next case is refused for its own value.
        muda(c.desfaz);
    }
}

} // namespace
} // namespace zovi
