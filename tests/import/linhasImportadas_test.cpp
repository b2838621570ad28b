#include "import/records/linhasImportadas.h"
#include "store/consulta.h"
#include "support/importacaoTeste.h"

#include <QSqlQuery>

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

// A row goes back to the row of its own key, whichever row was opened last and whatever was
// added meanwhile; a key of another type of value is still the same row to SQL.
TEST_F(LinhasImportadas, GravaWritesTheRowOfItsKey) {
    Executa("CREATE TABLE T_PER (In_Seq INTEGER PRIMARY KEY, In_Decl INTEGER, In_Col INTEGER, "
            "Tx_A TEXT)");
    Executa("INSERT INTO T_PER (In_Decl, In_Col, Tx_A) VALUES (7, 1, 'a'), (7, 2, 'b')");
    const CondicaoCampos um{{"In_Decl", 7}, {"In_Col", 1}}, dois{{"In_Decl", 7}, {"In_Col", 2}};
    const auto grava = [](const CondicaoCampos &chave, const RegistroTabela &lida,
                          const char *texto) {
        RegistroTabela linha = lida;
        linha.valores[3] = QString(texto);
        GravaLinhaImportada("T_PER", chave, lida, linha);
    };
    const auto textos = [] {
        QStringList t;
        QSqlQuery q = Executa("SELECT Tx_A FROM T_PER ORDER BY In_Seq");
        while (q.next())
            t.append(q.value(0).toString());
        return t;
    };
    const RegistroTabela lidaUm = AbreLinhaImportada("T_PER", um);
    AbreLinhaImportada("T_PER", dois);
    grava(um, lidaUm, "c");
    EXPECT_EQ(textos(), QStringList({"c", "b"}));
    grava(dois, AbreLinhaImportada("T_PER", dois), "d");
    EXPECT_EQ(textos(), QStringList({"c", "d"}));

    const CondicaoCampos doisTexto{{"In_Decl", 7}, {"In_Col", QString("2")}};
    const RegistroTabela relida = AbreLinhaImportada("T_PER", dois);
    grava(doisTexto, relida, "e");
    EXPECT_EQ(textos(), QStringList({"c", "e"}));

    const RegistroTabela outra = AbreLinhaImportada("T_PER", um);
    InsereLinhaImportada("T_PER", {ColunasImportadas("T_PER"), {QVariant(), 7, 3, QString("f")}});
    grava(um, outra, "g");
    EXPECT_EQ(textos(), QStringList({"g", "e", "f"}));
}

// A column is found by its name whatever its case, as the readers set and the checks read it; a
// name the table lacks finds nothing, and a row of another list finds its own columns.
TEST_F(LinhasImportadas, ColumnFoundByNameInItsOwnList) {
    const auto lista = [](std::initializer_list<const char *> nomes) {
        auto colunas = new QList<ColunaEsquema>;
        for (const char *nome : nomes)
            colunas->append({QString(nome), QString("Text")});
        return std::shared_ptr<const QList<ColunaEsquema>>(colunas);
    };
    const RegistroTabela a{lista({"In_Seq", "Linha_01", "Tx_A"}), {1, 2, 3}};
    struct Caso {
        const char *nome;
        qsizetype posicao;
        QVariant valor;
    };
    const Caso casos[] = {{"Linha_01", 1, 2}, {"LINHA_01", 1, 2},  {"tx_a", 2, 3},
                          {"Tx_B", -1, {}},   {"Linha_1", -1, {}}, {"", -1, {}}};
    for (int vez = 0; vez < 2; ++vez)
        for (const Caso &c : casos) {
            SCOPED_TRACE(c.nome);
            EXPECT_EQ(a.Posicao(c.nome), c.posicao);
            EXPECT_EQ(a.Valor(c.nome), c.valor);
            EXPECT_EQ(a.Posicao(QLatin1StringView(c.nome)), c.posicao);
            EXPECT_EQ(a.Valor(QLatin1StringView(c.nome)), c.valor);
        }
    for (int i = 0; i < 200; ++i) {
        const RegistroTabela b{lista({"Tx_A", "In_Seq"}), {QString("b"), i}};
        ASSERT_EQ(b.Posicao("in_seq"), 1);
        ASSERT_EQ(b.Valor("TX_A").toString(), "b");
        ASSERT_EQ(b.Posicao("Linha_01"), -1);
    }
    EXPECT_EQ(a.Posicao("Tx_A"), 2);
    EXPECT_EQ(RegistroTabela{}.Posicao("Tx_A"), -1);
}

} // namespace
} // namespace zovi
