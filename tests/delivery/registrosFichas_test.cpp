/*
 * Checks the records of a declaration file one level below the full writing: the key and fields
 * laid out for each sheet, the identity record, the order of rows and children, and how a record
 * is appended. Monta_CHAVE_OVN and Monta_REG_OVN give texts from a row of the store, a dictionary
 * layout and the current declaration; the Grava functions append them to the file opened by
 * AbreArquivoOVN, which ConteudoArquivoOVN shows. The position, record count and running check
 * value are shared state, so a test opens the file anew when it needs a known start. Expected row
 * orders are partly taken from SQLite itself.
 */
#include "fileformat/arquivoDeclaracao.h"
#include "fileformat/leiauteFichas.h"
#include "fileformat/registrosFichas.h"
#include "fileformat/valoresControle.h"
#include "store/consulta.h"
#include "store/declaracaoCorrente.h"
#include "store/estadoPrograma.h"
#include "store/moeda.h"
#include "support/baseTeste.h"
#include "support/declaracaoArquivoTeste.h"
#include "support/linhasTeste.h"

#include <QSqlQuery>
#include <QSqlRecord>

namespace zovi {
namespace {

// Leaves each test with a built declaration and a freshly opened file, so records can be laid out
// or written at once.
class RegistrosTeste : public teste::TesteComBase {
protected:
    void SetUp() override {
        TesteComBase::SetUp();
        declaracao = teste::MontaDeclaracaoArquivo();
        AbreArquivoOVN();
    }

    // Updating the table does not change the declaration held in memory, from which the records
    // take their values; a test that updates DECLARACAO calls this before it writes.
    void RecarregaDeclaracao() {
        QSqlQuery q = Executa("SELECT * FROM DECLARACAO WHERE In_Declaracao = ?", {declaracao});
        q.next();
        CarregaDeclaracaoCorrente(q.record());
    }

    // Gives the first row that meets the condition. When there is none the test fails, but
    // value(0) still returns a default record, so the caller does not read past the end of the
    // list.
    RegistroTabela Linha(const QString &tabela, const QString &condicao = "1 = 1") {
        const QList<RegistroTabela> linhas = LeRegistros(tabela, condicao, {});
        EXPECT_FALSE(linhas.isEmpty());
        return linhas.value(0);
    }

    // Opens the file anew so that R01 is its first record. Positions count from 1, hence the - 1
    // before mid. The record's size of 113 includes its line end, which leaves the 111 characters
    // returned, the last ten being the check value.
    QString R01() {
        AbreArquivoOVN();
        EXPECT_TRUE(Grava_R01(113));
        return QString::fromLatin1(ConteudoArquivoOVN().mid(PosicaoPrimeiroRegistro - 1, 111));
    }

    qint64 declaracao = 0;
};

TEST_F(RegistrosTeste, KeysBySheet) {
    const RegistroTabela trimestral = Linha("PJ_IR_LUCRO_REAL", "In_Trimestre = 2");
    const RegistroTabela mensal = Linha("PJ_CALCULO_PIS_PASEP_PERFUMARIA");
    const RegistroTabela saldo = Linha("IPI_APURACAO_SALDO", "In_Periodo = '02'");
    // The 14 digits and "00" follow the sheet (4) and the numbers (4), so a key without a suffix
    // is 24 characters long. This is why the tests below read the fields from column 24.
    const QString fim = "11222333000181"
                        "00";
    // The row is held by reference, so the three rows read above must outlive the table of cases.
    struct Caso {
        QString ficha;
        const RegistroTabela &registro;
        QString sufixo;
        int sequencia;
        QString chave;
    };
    // A sheet's letter may be lost or kept: 12A gives "R12 ", 23C gives "R23C". The row's quarter
    // 2 appears as 02 on 12A and 14A, but not on 30 or 38A, which give 0001. A list sheet such as
    // 49 writes its sequence instead, 12 as 0012, and a sheet without a key rule gives an empty
    // key.
    const Caso casos[] = {
        {"02", trimestral, {}, 0, "R02 0000" + fim},
        {"12A", trimestral, {}, 0, "R12 0201" + fim},
        {"14A", trimestral, {}, 0, "R14 0201" + fim},
        {"23C", mensal, {}, 0, "R23C0501" + fim},
        {"11", mensal, {}, 0, "R11 0501" + fim},
        {"29", saldo, "000181", 0, "R29 0302" + fim + "000181"},
        {"30", trimestral, "000181", 0, "R30 0001" + fim + "000181"},
        {"38A", trimestral, {}, 0, "R38 0001" + fim},
        {"49", trimestral, {}, 12, "R49 0012" + fim},
        {"60", trimestral, {}, 0, ""},
    };
    for (const Caso &c : casos)
        EXPECT_EQ(Monta_CHAVE_OVN(c.ficha, c.registro, c.sufixo, c.sequencia), c.chave)
            << c.ficha.toStdString();

    // An annual declaration writes quarter 00, except on 14, 15 and 18A.
    RegDeclaracao.In_Forma_Apuracao = "1";
    EXPECT_EQ(Monta_CHAVE_OVN("12A", trimestral, {}, 0), "R12 0001" + fim);
    // The letter still decides here although both sheets write "R18 ": 18A keeps the quarter and
    // 18B does not.
    EXPECT_EQ(Monta_CHAVE_OVN("18A", trimestral, {}, 0), "R18 0201" + fim);
    EXPECT_EQ(Monta_CHAVE_OVN("18B", trimestral, {}, 0), "R18 0001" + fim);
    EXPECT_EQ(Monta_CHAVE_OVN("15", trimestral, {}, 0), "R15 0201" + fim);
}

TEST_F(RegistrosTeste, FormatsSignedAmountsAndListFields) {
    // 12A: Linha_01 1234.5 and Linha_02 -12.34 in format 11, width 14.
    const QString r12 = Monta_REG_OVN("12A", Linha("PJ_IR_LUCRO_REAL"), {}, 0);
    // Amounts are written in hundredths: 1234.5 becomes 123450, filled with zeros to 14. In -12.34
    // the sign takes the first of the 14 places and 1234 is filled to the 13 left.
    EXPECT_EQ(r12.mid(24, 28), "00000000123450-0000000001234");
    // The dictionary's size counts the ten characters of the check value and the two of the line
    // end, which are added when the record is written; the text here has 346.
    EXPECT_EQ(r12.size() + 12, 358);

    // 28: the two Booleans give one flag and the next field takes column 7.
    const QString r28 = Monta_REG_OVN("28", Linha("IPI_ESTABELECIMENTOS"), {}, 1);
    EXPECT_EQ(r28.mid(24), "00026201011120210"
                           "01013112");
    // 32 and 33: the "S" flag and the text fields.
    const QString r32 =
        Monta_REG_OVN("32", Linha("IPI_REMETENTE_DESTINATARIO_MERC_INS"), "000181", 1);
    // The suffix makes the key six characters longer, so the fields start at column 30.
    EXPECT_EQ(r32.mid(30), "33444555000172000000001000501");
    // 49: the name padded by format 2 and percentages in five digits.
    const QString r49 = Monta_REG_OVN("49", Linha("PJ_DIRIGENTES_SOCIOS_TITULAR"), {}, 1);
    EXPECT_EQ(r49.size() + 12, 194);
    // The last 14 of these columns hold the 11-digit number, set to the left and filled with three
    // blanks.
    EXPECT_EQ(r49.mid(24, 19), "1050112345678909   ");
    // Two characters and then two percentages of five digits, 05000 being 50.00.
    EXPECT_EQ(r49.mid(158, 12), "050500005000");
}

TEST_F(RegistrosTeste, SheetsTreatedApart) {
    // Empties the table before it adds the row, so that Linha, which is called without a
    // condition, can find no other.
    const auto linha = [&](const QString &tabela, QVariantMap valores) {
        valores.insert("In_Declaracao", declaracao);
        teste::EsvaziaTabela(tabela);
        teste::InsereLinha(tabela, valores);
        return Linha(tabela);
    };
    const auto valor = [](const char *texto) { return QVariant(teste::Valor(texto)); };
    const QString zeros14(14, '0');

    // 06C: a negative amount of format 10 is "-" and 13 digits.
    const QString r06 =
        Monta_REG_OVN("06C",
                      linha("PJ_DEMONSTRACAO_RESULTADO", {{"In_Ficha", "06C"},
                                                          {"In_Trimestre", 1},
                                                          {"In_Coluna", 1},
                                                          {"Linha_01", valor("-1.5")}}),
                      {}, 0);
    EXPECT_EQ(r06.mid(24, 14), "-0000000000150");
    EXPECT_EQ(r06.size() + 12, 526);

    // 36: each percentage of value column 1 is followed by fourteen zeros in place of the next
    // line; in value column 2 each amount by five.
    for (int coluna : {1, 2}) {
        const QString r36 =
            Monta_REG_OVN("36",
                          linha("PJ_APLICACOES_INCENTIVOS_FISCAIS", {{"In_Ficha", "36"},
                                                                     {"In_Trimestre", 1},
                                                                     {"In_Coluna", coluna},
                                                                     {"Linha_03", valor("7")},
                                                                     {"Linha_04", valor("12.5")}}),
                          {}, 0);
        // Linha_03 has columns 52 to 65 and Linha_04 columns 66 to 70. With value column 1, 12.5
        // is written as 01250 and the 14 columns after it stay zero; with value column 2, 7 is
        // written as 700 in 14 digits and the five columns of Linha_04 stay zero in spite of its
        // 12.5. Both records keep the same size.
        EXPECT_EQ(r36.size() + 12, 201) << coluna;
        if (coluna == 1)
            EXPECT_EQ(r36.mid(66, 19), "01250" + zeros14);
        else
            EXPECT_EQ(r36.mid(52, 19), "00000000000700"
                                       "00000");
    }

    // 38B: a "0" before its first amount.
    const QString r38 = Monta_REG_OVN(
        "38B",
        linha(
            "TC_RESUMO_ENTRADA_SAIDA_EXTERIOR",
            {{"In_Ficha", "38B"}, {"In_Trimestre", 1}, {"In_Coluna", 1}, {"Linha_01", valor("1")}}),
        {}, 0);
    EXPECT_EQ(r38.mid(24, 15), "0"
                               "00000000000100");
    EXPECT_EQ(r38.size() + 12, 191);

    // 56B: the bookkeeping option is "0" except in value column 2 of presumed profit.
    struct Caso56 {
        int coluna;
        const char *forma;
        QString campo;
    };
    for (const Caso56 &c : {Caso56{1, "2", "0"}, Caso56{2, "1", "0"}, Caso56{2, "2", "3"}}) {
        // The option depends on the declaration in memory as well as on the row. The row holds "3"
        // in the three cases, so a "0" in the record comes from the rule and not from the data.
        RegDeclaracao.In_Forma_Tributacao = c.forma;
        const QString r56 =
            Monta_REG_OVN("56B",
                          linha("PJ_INFORMACOES_GERAIS_PRESUMIDO", {{"In_Ficha", "56B"},
                                                                    {"In_Trimestre", 1},
                                                                    {"In_Coluna", c.coluna},
                                                                    {"In_Escrituracao", "3"}}),
                          {}, 0);
        EXPECT_EQ(r56.mid(24, 1), c.campo) << c.coluna << c.forma;
    }

    // 50A and 50B pass over the columns of the other sheets of their table.
    const QVariantMap socio = {{"Co_Pais", "105"},
                               {"In_PF_PJ", "1"},
                               {"Nu_CPF_CNPJ", "12345678909"},
                               {"No_Nome_Empresarial", "Ana"},
                               {"In_Qualificacao_Socio", "05"},
                               {"Va_Percentual_Total", valor("9")},
                               {"Va_Lucro", valor("1")},
                               {"Va_Juros_Capital", valor("2")},
                               {"Va_Rendimentos", valor("3")},
                               {"Va_IR_Retido_Fonte", valor("4")}};
    // Both sheets get the same values, so what differs between the two records comes from their
    // layouts. The total percentage of 9 is expected in neither.
    QVariantMap socio50A = socio, socio50B = socio;
    socio50A.insert("In_Ficha", "50A");
    socio50B.insert("In_Ficha", "50B");
    const QString r50A =
        Monta_REG_OVN("50A", linha("PJ_DIRIGENTES_SOCIOS_TITULAR", socio50A), {}, 1);
    EXPECT_EQ(r50A.size() + 12, 228);
    // Two characters and four amounts of 14 make 58, which from column 158 reach the end of the
    // text at 216, that is 228 less 12.
    EXPECT_EQ(r50A.mid(158, 58), "05"
                                 "00000000000100"
                                 "00000000000200"
                                 "00000000000300"
                                 "00000000000400");
    const QString r50B =
        Monta_REG_OVN("50B", linha("PJ_DIRIGENTES_SOCIOS_TITULAR", socio50B), {}, 1);
    EXPECT_EQ(r50B.size() + 12, 193);
    // 50B has no columns before the number, so it starts right after the key, where 50A and 49
    // have others first.
    EXPECT_EQ(r50B.mid(24, 14), "12345678909   ");
    EXPECT_EQ(r50B.right(28), "00000000000300"
                              "00000000000400");
}

TEST_F(RegistrosTeste, ATextLongerThanItsFieldIsGivenUpWithItsError) {
    // In a record of sheet 49 the name runs from column 43 to 158, which is 115 characters; 116 is
    // the shortest name that does not fit.
    const qint64 n = teste::InsereLinha("PJ_DIRIGENTES_SOCIOS_TITULAR",
                                        {{"In_Declaracao", declaracao},
                                         {"In_Ficha", "49"},
                                         {"No_Nome_Empresarial", QString(116, 'X')}});
    caixa.Responde(Caixa::RespCancela);
    // The text is not cut to its field: the whole record is given up as an empty string, after the
    // error has been shown.
    EXPECT_EQ(Monta_REG_OVN("49",
                            Linha("PJ_DIRIGENTES_SOCIOS_TITULAR",
                                  "In_Seq_Dirigentes = " + QString::number(n)),
                            {}, 1),
              QString());
    EXPECT_FALSE(caixa.exibidas.isEmpty());
}

// Every sheet's layout, read at once, is the one its own query of the dictionary gives: the
// same lines in the same order, the sheet's entry told once; a sheet without lines has none.
TEST_F(RegistrosTeste, LayoutsReadAtOnceMatchEachSheetsOwnQuery) {
    // Counts the sheets that have lines, so the check at the end can tell that the comparisons
    // really took place.
    int fichas = 0;
    QSqlQuery todas = Executa("SELECT Nu_Ficha, No_Tabela, Nu_Tamanho_Registro FROM DIC_FICHAS");
    while (todas.next()) {
        const QString ficha = todas.value(0).toString();
        const std::optional<LeiauteFicha> leiaute = SQLDicFichasDicLinhas(ficha);
        ASSERT_TRUE(leiaute) << ficha.toStdString();
        QSqlQuery q = Executa("SELECT Nu_Ordem_Layout, Nu_Pos_Inicial, Nu_Tamanho, Co_FormatoCol1, "
                              "Co_FormatoCol2, Co_FormatoCol3 FROM DIC_LINHAS WHERE Nu_Ficha = ? "
                              "AND In_Tipo_Apresentacao IN (0, 1, 3) AND Nu_Ordem_Layout <> 0 "
                              "ORDER BY Nu_Linha_Corrida, Nu_Ordem_Layout",
                              {ficha});
        // Both the index of the line and the number of rows seen. The check inside the loop
        // catches a layout with too few lines, and the one after it a layout with too many.
        qsizetype i = 0;
        for (; q.next(); ++i) {
            ASSERT_LT(i, leiaute->linhas.size()) << ficha.toStdString();
            const LinhaLeiaute &linha = leiaute->linhas[i];
            EXPECT_EQ(linha.Nu_Ordem_Layout, q.value(0).toInt()) << ficha.toStdString();
            EXPECT_EQ(linha.Nu_Pos_Inicial, q.value(1).toInt()) << ficha.toStdString();
            EXPECT_EQ(linha.Nu_Tamanho, q.value(2).toInt()) << ficha.toStdString();
            for (int c = 0; c < 3; ++c)
                EXPECT_EQ(linha.Co_Formato[c], q.value(3 + c).toInt()) << ficha.toStdString();
        }
        EXPECT_EQ(i, leiaute->linhas.size()) << ficha.toStdString();
        EXPECT_EQ(leiaute->Nu_Ficha, ficha);
        if (i > 0) {
            ++fichas;
            EXPECT_EQ(leiaute->No_Tabela, todas.value(1).toString()) << ficha.toStdString();
            EXPECT_EQ(leiaute->Nu_Tamanho_Registro, todas.value(2).toInt()) << ficha.toStdString();
        } else {
            // Nothing of its entry either.
            EXPECT_TRUE(leiaute->No_Tabela.isEmpty()) << ficha.toStdString();
            EXPECT_EQ(leiaute->Nu_Tamanho_Registro, 0) << ficha.toStdString();
        }
    }
    EXPECT_GT(fichas, 50);
    // A sheet that is not in the dictionary gives a layout without lines, not an empty optional.
    EXPECT_TRUE(SQLDicFichasDicLinhas("99Z")->linhas.isEmpty());

    // A change of the dictionary is seen at once: the layouts read are dropped by its write.
    EXPECT_NE(SQLDicFichasDicLinhas("43")->linhas.first().Nu_Tamanho, 77);
    Executa("UPDATE DIC_LINHAS SET Nu_Tamanho = 77 WHERE Nu_Ficha = '43'");
    EXPECT_EQ(SQLDicFichasDicLinhas("43")->linhas.first().Nu_Tamanho, 77);
}

TEST_F(RegistrosTeste, UnknownFormatCodeStopsTheRecord) {
    Executa("UPDATE DIC_LINHAS SET Co_FormatoCol1 = 99 WHERE Nu_Ficha = '37' OR "
            "(Nu_Ficha = '43' AND Nu_Ordem_Layout = 8)");
    // The unknown code sits on one line of the sheet; nothing is returned of the other lines
    // either.
    EXPECT_EQ(Monta_REG_OVN("43", Linha("LE_LUCROS_EXTERIOR"), {}, 1), QString());
    ASSERT_EQ(caixa.exibidas.size(), 1);
    EXPECT_EQ(caixa.exibidas.first().texto, " Campo: In_Tipo_Empresa  Tipo: 10  sem tratamento.");
}

// A refused record leaves the file's bytes, the next record's position and the count as they
// were; the record accepted after it starts where the refused one would have.
TEST_F(RegistrosTeste, ARefusedRecordLeavesTheFileAsItWas) {
    // A variable and not a literal, because Grava_Registro_OVN changes the text it is given by
    // adding the check value.
    QString primeiro = "R80 0000A";
    ASSERT_TRUE(Grava_Registro_OVN(primeiro, TamanhoSemTeste));
    const QByteArray antes = ConteudoArquivoOVN();
    // The bytes, the position and the count are kept apart from one another, so each has to be
    // compared after a refusal.
    const int32_t posicao = PosicaoGravacao;
    const int16_t registros = QtdRegistros;
    struct Caso {
        QString texto;
        int tamanho;
    };
    // The first text has 28 characters, which with the check value and the line end make 40, one
    // short of the 41 asked for. The second holds a character that is not accepted.
    for (const Caso &c : {Caso{"R12 0001" + QString(20, 'X'), 41}, Caso{"R80 0000{", 999}}) {
        QString texto = c.texto;
        EXPECT_FALSE(Grava_Registro_OVN(texto, c.tamanho)) << c.texto.toStdString();
        EXPECT_EQ(ConteudoArquivoOVN(), antes) << c.texto.toStdString();
        EXPECT_EQ(PosicaoGravacao, posicao);
        EXPECT_EQ(QtdRegistros, registros);
    }
    EXPECT_EQ(caixa.exibidas.size(), 2);
    QString segundo = "R80 0000B";
    ASSERT_TRUE(Grava_Registro_OVN(segundo, TamanhoSemTeste));
    // After the call segundo already includes its check value, so just the line end is added: 9 +
    // 10 + 2 = 21 bytes.
    EXPECT_EQ(ConteudoArquivoOVN().size(), antes.size() + segundo.size() + 2);
    // Positions count from 1, so the place kept before the refusals is byte posicao - 1 of the
    // content.
    EXPECT_EQ(ConteudoArquivoOVN().mid(posicao - 1), segundo.toLatin1() + "\r\n");
    EXPECT_EQ(PosicaoGravacao, posicao + segundo.size() + 2);
}

// A record is written folded and raised, its check value taken over the bytes written and
// chained on; the text comes back with that value after it.
TEST_F(RegistrosTeste, ARecordIsWrittenFoldedWithTheValueOfItsBytes) {
    const qsizetype inicio = ConteudoArquivoOVN().size();
    // A copy of the running value, so that working out the expected result does not move the
    // file's own chain. It must be taken before the record is written.
    int32_t acumulado = CrcAcumulado;
    // Taken over the folded capitals, not over the text handed in, since the value has to match
    // the bytes in the file.
    const QByteArray valor = CalcHash10("R80 0000ACAO D", acumulado);
    QString texto = QString::fromUtf8("r80 0000ação d");
    ASSERT_TRUE(Grava_Registro_OVN(texto, TamanhoSemTeste));
    EXPECT_EQ(ConteudoArquivoOVN().mid(inicio), "R80 0000ACAO D" + valor + "\r\n");
    EXPECT_EQ(CrcAcumulado, acumulado);
    EXPECT_TRUE(texto.endsWith(QString::fromLatin1(valor))) << texto.toStdString();
}

TEST_F(RegistrosTeste, IdentityRecord) {
    QString r01 = R01();
    EXPECT_EQ(r01.size(), 111);
    // The parts have 8, 14, 2, 12, 1, 4, 4 and 4 characters, 49 in all. The twelve zeros start at
    // column 24, and so the event's column is 36.
    EXPECT_EQ(r01.left(49), "R01 0000"
                            "11222333000181"
                            "00" +
                                QString(12, '0') +
                                "0"
                                "0000"
                                "0101"
                                "3112");
    EXPECT_EQ(r01.mid(36, 5), "00000");
    EXPECT_EQ(r01.mid(65, 3), "112");      // form, qualification, quarterly
    EXPECT_EQ(r01.mid(68, 8), "00000000"); // arbitration quarters, then "0000"
    EXPECT_EQ(r01.mid(76, 4), "1104");     // IPI, monthly, last month flagged: April

    struct Caso {
        QString atualizacao;
        int coluna;
        QString esperado;
    };
    // Each case reads the record from its own column on. An event dated 30062005 gives "2" and
    // "3006", without the year, and the same date gives 0000 when the situation is "0". The
    // amending flag is in column 23 and the number it refers to in columns 24 to 35, zeros unless
    // the flag is set.
    const Caso casos[] = {
        {"In_Situacao_Declaracao = '1', In_Evento = '2', Da_Evento = '30062005'", 36, "23006"},
        {"In_Situacao_Declaracao = '0', Da_Evento = '30062005'", 37, "0000"},
        {"In_Forma_Tributacao = '8', In_Trimestres_Apuracao_IR_CSLL = '1234'", 67,
         "0"
         "00001234"},
        {"In_Trimestres_Arbitramento = '0011'", 67,
         "20011"
         "0000"},
        {"In_IPI_Mensal = '0'", 77, "000"},
        {"In_Retificadora = '1', Nu_RecDecRetificada = '123456789012'", 23, "1123456789012"},
        {"In_Retificadora = '0', Nu_RecDecRetificada = '123456789012'", 23, "0000000000000"},
        // The credits' method only under the non-cumulative regime (a copied or stale one is
        // not written).
        {"In_PisPasepCofinsRegimeCumulativo = '2', In_Metodo = '3'", 63, "23"},
        {"In_PisPasepCofinsRegimeCumulativo = '1', In_Metodo = '3'", 63, "10"},
        {"In_PisPasepCofinsRegimeCumulativo = '0', In_Metodo = '2'", 63, "00"},
    };
    for (const Caso &c : casos) {
        // Puts back the fields changed by the cases before, so that their order does not matter;
        // the three cases on the contribution regime set both of their own fields. The case's text
        // has to come last, because SQLite takes the rightmost assignment when a column is named
        // twice.
        Executa("UPDATE DECLARACAO SET In_Situacao_Declaracao = '0', In_Evento = '0', "
                "Da_Evento = '', In_Forma_Tributacao = '1', In_Trimestres_Arbitramento = '0000', "
                "In_Trimestres_Apuracao_IR_CSLL = '1111', In_IPI_Mensal = '1', "
                "In_Retificadora = '0', Nu_RecDecRetificada = '', " +
                c.atualizacao);
        RecarregaDeclaracao();
        EXPECT_EQ(R01().mid(c.coluna, c.esperado.size()), c.esperado)
            << c.atualizacao.toStdString();
    }
}

TEST_F(RegistrosTeste, SheetRecordsInOrderWithChildrenAfterTheirParents) {
    AbreArquivoOVN();
    ASSERT_TRUE(Grava_FICHA_OVN("28", "IPI_ESTABELECIMENTOS"));
    QStringList tipos;
    // The records start after the 250 bytes of the header and its line end, and the size check
    // passes over the empty piece left after the last line end. Columns 24 to 29 hold the
    // establishment both on 28, as its first field, and on its children, as the suffix of the key.
    for (const QByteArray &linha : ConteudoArquivoOVN().mid(250).split('\n'))
        if (linha.size() > 30)
            tipos.append(QString::fromLatin1(linha.left(8) + linha.mid(24, 6)));
    // Each establishment is followed by all its children, sheet by sheet, before the next one
    // starts; sheet 29 gives one record for each of its two periods.
    EXPECT_EQ(tipos,
              (QStringList{"R28 0001000181", "R29 0301000181", "R29 0302000181", "R30 0002000181",
                           "R31 0002000181", "R32 0001000181", "R33 0001000181", "R34 0001000181",
                           "R35 0001000181", "R28 0002000262", "R29 0301000262", "R29 0302000262",
                           "R30 0002000262", "R31 0002000262", "R32 0001000262", "R33 0001000262",
                           "R34 0001000262", "R35 0001000262"}));

    // Children and sheets without rows add nothing; a sheet without dictionary entry stops.
    EXPECT_TRUE(Grava_FICHA_OVN("29", "IPI_APURACAO_SALDO"));
    EXPECT_TRUE(Grava_FICHA_OVN("53", "PJ_IR_FONTE"));
    EXPECT_FALSE(Grava_FICHA_OVN("99", "PJ_IR_FONTE"));
}

// The records of a sheet's rows written together are those of each row laid out on its own,
// also when the sheet was last laid out for rows of another column list (the same names, the
// amounts typed Double): the list's own column list decides how its values are taken.
TEST_F(RegistrosTeste, RowsWrittenTogetherAreLaidOutByTheirOwnColumnList) {
    struct Caso {
        QString ficha, tabela, condicao;
    };
    const Caso casos[] = {
        {"49", "PJ_DIRIGENTES_SOCIOS_TITULAR", "In_Ficha = '49'"},
        {"12A", "PJ_IR_LUCRO_REAL", "1 = 1"},
        {"43", "LE_LUCROS_EXTERIOR", "1 = 1"},
    };
    for (const Caso &c : casos) {
        const QList<RegistroTabela> linhas = LeRegistros(c.tabela, c.condicao, {});
        ASSERT_FALSE(linhas.isEmpty()) << c.ficha.toStdString();
        const int tamanho = TamanhoRegistro(c.ficha);
        // The records laid out one by one, with sequences from 1 on, as the joint writing numbers
        // them from the 1 it is given.
        QStringList proprios;
        for (qsizetype i = 0; i < linhas.size(); ++i)
            proprios.append(Monta_REG_OVN(c.ficha, linhas[i], {}, int(i) + 1));
        AbreArquivoOVN();
        for (QString proprio : proprios)
            ASSERT_TRUE(Grava_Registro_OVN(proprio, tamanho)) << c.ficha.toStdString();
        const QByteArray esperado = ConteudoArquivoOVN();

        // A copy of the columns in which just the type of the amounts changes, so names and
        // positions still match and the type alone can tell the two lists apart.
        QList<ColunaEsquema> outras = *linhas.first().colunas;
        for (ColunaEsquema &coluna : outras)
            if (coluna.tipo == "Currency")
                coluna.tipo = "Double";
        const RegistroTabela outra{std::make_shared<const QList<ColunaEsquema>>(outras),
                                   linhas.first().valores};
        // Laid out by the other list, the row gives another record.
        EXPECT_NE(Monta_REG_OVN(c.ficha, outra, {}, 1), proprios.first()) << c.ficha.toStdString();
        // The sheet was last laid out for the other column list just above. That is the state the
        // joint writing has to cope with, so the row of the other list must be laid out before
        // this point.
        AbreArquivoOVN();
        ASSERT_TRUE(Monta_FICHA_GERAL(c.ficha, linhas, {}, 1, tamanho)) << c.ficha.toStdString();
        EXPECT_EQ(ConteudoArquivoOVN(), esperado) << c.ficha.toStdString();
    }
}

TEST_F(RegistrosTeste, SheetsSharingATableEachTakeTheirOwnRowsInTheirOwnOrder) {
    // Same name, so each sheet's amount decides: 49 by total share, 50A by profit, 50B by
    // income, largest first.
    const QStringList fichas = {"49", "50A", "50B"};
    // Chosen so that each amount puts the rows in another order, largest first: 1, 3, 2 gives rows
    // 1, 2, 0; 2, 1, 3 gives rows 2, 0, 1; and 3, 2, 1 gives rows 0, 1, 2. A sheet sorted by
    // another's amount would show up at once.
    const qint64 percentuais[] = {1, 3, 2}, lucros[] = {2, 1, 3}, rendimentos[] = {3, 2, 1};
    // Gives each row a number of its own to be found by in the file. QString reads up to two
    // digits after a percent sign, so the second marker is %27 and the number ends in 77: sheet 1
    // and row 2 give 9876543211277.
    const auto marca = [](int ficha, int linha) {
        return QString("987654321%1%2777").arg(ficha).arg(linha);
    };
    for (int f = 0; f < fichas.size(); ++f)
        for (int k = 0; k < 3; ++k)
            Executa("INSERT INTO PJ_DIRIGENTES_SOCIOS_TITULAR (In_Declaracao, In_Ficha, "
                    "Nu_CPF_CNPJ, No_Nome_Empresarial, Va_Percentual_Total, Va_Lucro, "
                    "Va_Rendimentos) VALUES (?, ?, ?, 'ZZ SOCIO', ?, ?, ?)",
                    {declaracao, fichas[f], marca(f, k), percentuais[k] * Moeda::Escala,
                     lucros[k] * Moeda::Escala, rendimentos[k] * Moeda::Escala});
    AbreArquivoOVN();
    // One object serves the three sheets, so rows it has already read from the table for one sheet
    // must not be passed to another, nor keep that sheet's order.
    LinhasDeclaracao linhas(declaracao);
    for (const QString &ficha : fichas)
        ASSERT_TRUE(Grava_FICHA_OVN(ficha, "PJ_DIRIGENTES_SOCIOS_TITULAR", linhas));
    QStringList ordem;
    for (const QByteArray &linha : ConteudoArquivoOVN().mid(250).split('\n'))
        for (int f = 0; f < fichas.size(); ++f)
            for (int k = 0; k < 3; ++k)
                if (linha.contains(marca(f, k).toLatin1()))
                    ordem.append(QString::fromLatin1(linha.left(3)) + " " + marca(f, k));
    EXPECT_EQ(ordem,
              (QStringList{"R49 " + marca(0, 1), "R49 " + marca(0, 2), "R49 " + marca(0, 0),
                           "R50 " + marca(1, 2), "R50 " + marca(1, 0), "R50 " + marca(1, 1),
                           "R50 " + marca(2, 0), "R50 " + marca(2, 1), "R50 " + marca(2, 2)}));
}

TEST_F(RegistrosTeste, RowsOfATableOfSeveralSheetsComeInTheirOrderThenTheKeys) {
    // Sheets of one table in the same quarter and column, and periods of every kind SQLite
    // orders (Null, whole, real, text): the rows read for a sheet come as SQLite's ORDER BY puts
    // them, ties in the order of the table's key (here the sheet).
    const QString tabela = "PJ_DESPESAS_CUSTOS";
    // Leaves just the rows added below, so the twelve of the list can be counted exactly.
    Executa("DELETE FROM " + tabela + " WHERE In_Declaracao = ?", {declaracao});
    struct Linha {
        const char *ficha;
        QVariant trimestre;
        int coluna;
    };
    // Quarter 2 with column 1 is stored as 04C, 04A, 04B and has to come back as 04A, 04B, 04C,
    // which neither the order of storage nor the two named columns would give.
    const Linha linhas[] = {
        {"04C", 2, 1},    {"04A", 2, 1},          {"04B", 2, 1},   {"04A", 1, 2},
        {"04B", 1, 1},    {"04C", QVariant(), 1}, {"04A", 1.5, 1}, {"04B", "x", 1},
        {"04A", "10", 1}, {"04C", -3, 2},         {"04A", 2, 0},   {"04B", 1.0, 2},
    };
    for (const Linha &l : linhas)
        Executa("INSERT INTO " + tabela +
                    " (In_Declaracao, In_Ficha, In_Trimestre, In_Coluna) VALUES (?, ?, ?, ?)",
                {declaracao, l.ficha, l.trimestre, l.coluna});
    // Shows Null as "-", so that it cannot be mistaken for an empty text when the lists are
    // compared.
    const auto texto = [](const QVariant &ficha, const QVariant &trimestre,
                          const QVariant &coluna) {
        return ficha.toString() + " " + (trimestre.isNull() ? "-" : trimestre.toString()) + " " +
               coluna.toString();
    };
    QStringList esperada;
    QSqlQuery q = Executa("SELECT In_Ficha, In_Trimestre, In_Coluna FROM " + tabela +
                              " WHERE In_Declaracao = ? ORDER BY In_Trimestre, In_Coluna, "
                              "In_Ficha",
                          {declaracao});
    while (q.next())
        esperada.append(texto(q.value(0), q.value(1), q.value(2)));
    ASSERT_EQ(esperada.size(), std::size(linhas));

    LinhasDeclaracao lidas(declaracao);
    QStringList ordem;
    // Asked for 04A, it gives the rows of the three sheets, because the origin's flag is false;
    // the two tests below set it to true and get the rows of the sheet asked for.
    for (const RegistroTabela &r :
         lidas.DaFicha("04A", {tabela, "In_Trimestre, In_Coluna", false, {}, {}}))
        ordem.append(texto(r.Valor("In_Ficha"), r.Valor("In_Trimestre"), r.Valor("In_Coluna")));
    EXPECT_EQ(ordem, esperada);
}

TEST_F(RegistrosTeste, ChildRowsOfSeveralSheetsComeInSqlitesOwnOrderUnderEachParent) {
    // Two establishments, sheets 30 and 31 in one table, quarters of every kind SQLite orders:
    // each sheet's rows under each establishment come as SQLite's own ORDER BY puts them.
    QList<qint64> estabelecimentos;
    for (const char *cnpj : {"11111111000191", "22222222000191"})
        estabelecimentos.append(ExecutaInsercao("INSERT INTO IPI_ESTABELECIMENTOS (In_Declaracao, "
                                                "Nu_CNPJ_Estabelecimento) VALUES (?, ?)",
                                                {declaracao, cnpj}));
    // The values are stored from another starting point for each establishment, with sheet 31
    // before 30 and column 2 before 1, so the order of storage cannot pass for the right one.
    const QVariant trimestres[] = {2, QVariant(), 1, "x", 1.5, 4, -1};
    for (const qint64 e : estabelecimentos)
        for (const char *ficha : {"31", "30"})
            for (int t = 0; t < int(std::size(trimestres)); ++t)
                for (int coluna : {2, 1})
                    Executa("INSERT INTO IPI_CREDITOS_DEBITOS (In_Seq_Estabelecimento, In_Ficha, "
                            "In_Trimestre, In_Coluna) VALUES (?, ?, ?, ?)",
                            {e, ficha, trimestres[(t + int(e)) % std::size(trimestres)], coluna});
    const auto texto = [](const QVariant &trimestre, const QVariant &coluna) {
        return (trimestre.isNull() ? "-" : trimestre.toString()) + " " + coluna.toString();
    };
    LinhasDeclaracao lidas(declaracao);
    const OrigemLinhas origem{"IPI_CREDITOS_DEBITOS", "In_Trimestre, In_Coluna", true,
                              "In_Seq_Estabelecimento", "IPI_ESTABELECIMENTOS"};
    for (const qint64 e : estabelecimentos)
        for (const char *ficha : {"30", "31"}) {
            QStringList esperada;
            QSqlQuery q = Executa("SELECT In_Trimestre, In_Coluna FROM IPI_CREDITOS_DEBITOS "
                                  "WHERE In_Seq_Estabelecimento = ? AND In_Ficha = ? "
                                  "ORDER BY In_Trimestre, In_Coluna",
                                  {e, ficha});
            while (q.next())
                esperada.append(texto(q.value(0), q.value(1)));
            QStringList ordem;
            for (const RegistroTabela &r : lidas.DaFicha(ficha, origem, e))
                ordem.append(texto(r.Valor("In_Trimestre"), r.Valor("In_Coluna")));
            EXPECT_EQ(ordem, esperada) << ficha << " " << e;
            // Seven quarters in two columns make 14 rows. The count also keeps two empty lists
            // from passing as equal.
            EXPECT_EQ(ordem.size(), 2 * std::size(trimestres));
        }
}

TEST_F(RegistrosTeste, ListRowsComeInTheirOrderTiesAsStored) {
    // Operations of sheets 39 and 41 and their counterparts, ordered by plain names in either
    // direction over values of every kind SQLite orders (Null, whole, real, text, texts apart
    // only past U+FFFF), with ties: each sheet's rows, and its children's under each parent,
    // come as SQLite's ORDER BY puts them, ties in the order the rows were stored. A name (the
    // counterpart's) is ordered as the file writes it: "a" and "É" as "A" and "E", Null as
    // blank.
    Executa("DELETE FROM TC_ENTRADAS_SAIDAS_EXTERIOR WHERE In_Declaracao = ?", {declaracao});
    const QVariant valores[] = {5, QVariant(), 2.5, "x", 5, -1, "10"};
    // QString holds a character past U+FFFF as two surrogate units, which lie below U+E000.
    // Comparing units would therefore put it before the characters from U+E000 to U+FFFF, while
    // SQLite, comparing UTF-8 bytes, puts it after them.
    const QString textos[] = {"Z",
                              QString::fromUtf8("\xc3\x89"),
                              "a",
                              QString::fromUtf8("\xef\xbf\xbd"),
                              QString::fromUtf8("\xf0\x9d\x84\x9e"),
                              "Z",
                              QString()};
    // Kept in the order of insertion; each operation then gets nine counterparts, four of sheet 40
    // and five of sheet 42, so each pair of parent and sheet has rows.
    QList<qint64> operacoes;
    for (int i = 0; i < 14; ++i)
        operacoes.append(ExecutaInsercao(
            "INSERT INTO TC_ENTRADAS_SAIDAS_EXTERIOR (In_Declaracao, In_Ficha, Co_Tipo_Operacao, "
            "Va_Total, Va_Juros) VALUES (?, ?, ?, ?, ?)",
            {declaracao, i % 3 ? "39" : "41", textos[i % 7], valores[i % 4], valores[i % 7]}));
    for (const qint64 operacao : operacoes)
        for (int k = 0; k < 9; ++k)
            Executa("INSERT INTO TC_REMETENTES_DESTINATARIO_DIVISAS (In_Seq_Ent_Sai, In_Ficha, "
                    "No_Empresa, Co_Pais, In_Condicao_Pessoa) VALUES (?, ?, ?, ?, ?)",
                    {operacao, k % 2 ? "40" : "42", textos[(k + operacao) % 7], valores[k % 7],
                     valores[(k + 1) % 4]});
    const auto texto = [](const QList<QVariant> &v) {
        QStringList partes;
        for (const QVariant &valor : v)
            partes.append(valor.isNull() ? "-" : valor.toString());
        return partes.join(' ');
    };
    struct Caso {
        OrigemLinhas origem;
        QStringList colunas; // the row's identity first, then the sheet and the parent
        QString condicao;
        QString ordemEsperada; // the order with the names of these rows as the file writes them
    };
    // The first origin spells a column in another case than the table does, so names in an order
    // must be matched without regard to case. Its texts are expected as stored, accents included;
    // folding is expected for the counterpart's name alone.
    const Caso casos[] = {
        {{"TC_ENTRADAS_SAIDAS_EXTERIOR",
          "co_tipo_Operacao ASC, Va_Total DESC, Va_Juros DESC",
          true,
          {},
          {}},
         {"In_Seq_Ent_Sai", "In_Ficha", "In_Declaracao", "Co_Tipo_Operacao", "Va_Total",
          "Va_Juros"},
         "In_Declaracao = ?",
         "co_tipo_Operacao ASC, Va_Total DESC, Va_Juros DESC"},
        {{"TC_REMETENTES_DESTINATARIO_DIVISAS", "No_Empresa DESC, Co_Pais, In_Condicao_Pessoa",
          true, "In_Seq_Ent_Sai", "TC_ENTRADAS_SAIDAS_EXTERIOR"},
         {"In_Seq_Rem_Dest", "In_Ficha", "In_Seq_Ent_Sai", "No_Empresa", "Co_Pais",
          "In_Condicao_Pessoa"},
         "In_Seq_Ent_Sai IN (SELECT In_Seq_Ent_Sai FROM TC_ENTRADAS_SAIDAS_EXTERIOR WHERE "
         "In_Declaracao = ?)",
         QString::fromUtf8("upper(replace(ifnull(No_Empresa, ''), 'É', 'E')) DESC, Co_Pais, "
                           "In_Condicao_Pessoa")},
    };
    LinhasDeclaracao lidas(declaracao);
    for (const Caso &c : casos) {
        const bool filha = !c.origem.colunaPai.isEmpty();
        QHash<QString, QStringList> esperadas; // by sheet and parent
        // The parent goes first and rowid last: rows of one parent stay together, and ties come in
        // the order they were stored.
        QSqlQuery q = Executa("SELECT " + c.colunas.join(", ") + " FROM " + c.origem.tabela +
                                  " WHERE " + c.condicao + " ORDER BY " +
                                  (filha ? c.origem.colunaPai + ", " : QString()) +
                                  c.ordemEsperada + ", rowid",
                              {declaracao});
        while (q.next()) {
            QList<QVariant> linha;
            for (int i = 0; i < c.colunas.size(); ++i)
                linha.append(q.value(i));
            // The key is taken apart again below to ask for the same group. Rows without a parent
            // go under "0", which becomes the 0 passed to DaFicha as the parent.
            esperadas[linha[1].toString() + " " + (filha ? linha[2].toString() : "0")].append(
                texto(linha));
        }
        // Two sheets under each of the 14 operations make 28 groups for the counterparts, and the
        // operations themselves make 2. A group that got no rows would not be in the hash and so
        // would not be compared.
        ASSERT_EQ(esperadas.size(), filha ? 2 * operacoes.size() : 2);
        for (auto e = esperadas.cbegin(); e != esperadas.cend(); ++e) {
            const QStringList grupo = e.key().split(' ');
            QStringList ordem;
            for (const RegistroTabela &r :
                 lidas.DaFicha(grupo[0], c.origem, grupo[1].toLongLong())) {
                QList<QVariant> linha;
                for (const QString &coluna : c.colunas)
                    linha.append(r.Valor(coluna));
                ordem.append(texto(linha));
            }
            EXPECT_EQ(ordem, e.value()) << qPrintable(c.origem.tabela + " " + e.key());
        }
    }
}

TEST_F(RegistrosTeste, FixedRecordOfSheet37) {
    AbreArquivoOVN();
    ASSERT_TRUE(Grava_FICHA_OVN("37", "PJ_ATIVIDADES_INCENTIVADAS"));
    // The 82 characters are the key of 24, the fields of 48 and the check value of 10.
    const QByteArray linha = ConteudoArquivoOVN().mid(250, 82);
    EXPECT_EQ(linha.left(8), "R37 0001");
    // The report's name is filled with blanks to 30, and with the two flags before it and two
    // dates of eight after it makes 48.
    EXPECT_EQ(linha.mid(24, 48), "10" + QByteArray("LAUDO 12").leftJustified(30) +
                                     "01012000"
                                     "00000000");
}

TEST(MesmoNomeColuna, AgreesWithQtCaseInsensitiveComparison) {
    // A letter past ASCII in both cases: the pair has to match each other, but neither may match a
    // plain E, since ignoring case does not remove accents.
    const QString upperE = QString::fromUtf8("LINHA_\u00c9"),
                  lowerE = QString::fromUtf8("linha_\u00e9");
    struct Case {
        QString a, b;
        bool mesmo;
    } cases[] = {
        {"Linha_07", "Linha_07", true},
        {"Linha_07", "LINHA_07", true},
        {"in_ficha", "In_Ficha", true},
        {"Linha_07", "Linha_01", false},
        {"Linha_07", "Linha_7", false},
        {"A@", "A`", false}, // differ in the case bit only
        {"A[", "A{", false},
        {upperE, lowerE, true},
        {upperE, "LINHA_E", false},
        {"", "", true},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(MesmoNomeColuna(c.a, c.b), c.mesmo)
            << c.a.toStdString() << " " << c.b.toStdString();
        // Compares with Qt's own result as well, so that a wrong expectation in the table cannot
        // pass unseen.
        EXPECT_EQ(MesmoNomeColuna(c.a, c.b), c.a.compare(c.b, Qt::CaseInsensitive) == 0);
    }
}

} // namespace
} // namespace zovi
