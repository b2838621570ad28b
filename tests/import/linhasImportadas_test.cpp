#include "import/records/linhasImportadas.h"
#include "store/consulta.h"
#include "support/importacaoTeste.h"

#include <gtest/gtest.h>

namespace zovi {
namespace {

class LinhasImportadas : public teste::TesteImportacao {};

// The row is written back as the readers change it: a Null text is not an empty one, an equal
// value of another type is still written, and what did not change stays.
TEST_F(LinhasImportadas, GravaKeepsNullEmptyAndTypesApart) {
    Executa("CREATE TABLE T_LINHA (In_Seq INTEGER PRIMARY KEY, Tx_A TEXT, Tx_B TEXT, "
            "Nu_A INTEGER, Vl_A REAL, Vl_B REAL)");
    Executa("INSERT INTO T_LINHA VALUES (1, '', NULL, 5, 1.5, NULL)");
    const CondicaoCampos chave{{"In_Seq", 1}};
    const RegistroTabela lida = AbreLinhaImportada("T_LINHA", chave);
    RegistroTabela linha = lida;
    linha.valores[1] = QVariant(QString());    // '' -> Null
    linha.valores[2] = QVariant(QString(""));  // Null -> ''
    linha.valores[3] = QVariant(QString("5")); // the same number, as a text
    linha.valores[5] = QVariant(0.0);          // Null -> 0
    GravaLinhaImportada("T_LINHA", chave, lida, linha);
    QSqlQuery q = Executa("SELECT Tx_A IS NULL, Tx_B, typeof(Nu_A), Nu_A, Vl_A, Vl_B IS NULL, "
                          "Vl_B FROM T_LINHA");
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toInt(), 1);
    EXPECT_FALSE(q.value(1).isNull());
    EXPECT_EQ(q.value(1).toString(), "");
    EXPECT_EQ(q.value(2).toString(), "integer");
    EXPECT_EQ(q.value(3).toLongLong(), 5);
    EXPECT_EQ(q.value(4).toDouble(), 1.5);
    EXPECT_EQ(q.value(5).toInt(), 0);
    EXPECT_EQ(q.value(6).toDouble(), 0.0);

    // Written back unchanged, the row stays as it is.
    const RegistroTabela relida = AbreLinhaImportada("T_LINHA", chave);
    GravaLinhaImportada("T_LINHA", chave, relida, relida);
    EXPECT_EQ(AbreLinhaImportada("T_LINHA", chave).valores, relida.valores);
}

// What the readers keep of a table from one import to the next is built again once the schema
// was forgotten: a table made anew with one more column is written whole.
TEST_F(LinhasImportadas, KeptStatementsFollowATableMadeAnew) {
    Executa("CREATE TABLE T_LINHA (In_Seq INTEGER PRIMARY KEY, Tx_A TEXT)");
    InsereLinhaImportada("T_LINHA", {ColunasImportadas("T_LINHA"), {QVariant(), QString("a")}});
    EsqueceInstrucoesImportacao();
    EXPECT_EQ(AbreLinhaImportada("T_LINHA", {{"In_Seq", 1}}).valores.value(1).toString(), "a");

    Executa("DROP TABLE T_LINHA");
    Executa("CREATE TABLE T_LINHA (In_Seq INTEGER PRIMARY KEY, Tx_A TEXT, Tx_B TEXT)");
    EsqueceEsquema();
    EsqueceInstrucoesImportacao();
    const RegistroTabela linha{ColunasImportadas("T_LINHA"),
                               {QVariant(), QString("a"), QString("b")}};
    ASSERT_EQ(linha.colunas->size(), 3);
    const qint64 chave = InsereLinhaImportada("T_LINHA", linha);
    const CondicaoCampos condicao{{"In_Seq", chave}};
    RegistroTabela lida = AbreLinhaImportada("T_LINHA", condicao);
    EXPECT_EQ(lida.valores.value(2).toString(), "b");
    RegistroTabela alterada = lida;
    alterada.valores[2] = QString("c");
    GravaLinhaImportada("T_LINHA", condicao, lida, alterada);
    EXPECT_EQ(ValorUnico("SELECT Tx_B FROM T_LINHA WHERE In_Seq = ?", {chave}).toString(), "c");
}

} // namespace
} // namespace zovi
