#include "import/records/linhasImportadas.h"
#include "store/consulta.h"
#include "store/indiceFichas.h"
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
    EXPECT_EQ(AbreLinhaImportada("T_LINHA", {{"In_Seq", 1}}).valores.value(1).toString(), "a");

    Executa("DROP TABLE T_LINHA");
    Executa("CREATE TABLE T_LINHA (In_Seq INTEGER PRIMARY KEY, Tx_A TEXT, Tx_B TEXT)");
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

// A table named in another case is the same table to the readers: the rows one name keeps are
// kept in step by a write under another, and dropped by a write of the store's.
TEST_F(LinhasImportadas, ATableNamedInAnyCaseIsOneTable) {
    Executa("CREATE TABLE T_PER (In_Seq INTEGER PRIMARY KEY, In_Decl INTEGER, In_Col INTEGER, "
            "Tx_A TEXT)");
    Executa("INSERT INTO T_PER (In_Decl, In_Col, Tx_A) VALUES (7, 1, 'a'), (7, 2, 'b')");
    const CondicaoCampos um{{"In_Decl", 7}, {"In_Col", 1}};
    struct Caso {
        const char *le, *grava; // grava empty: the store writes the row
    };
    const Caso casos[] = {
        {"T_PER", "t_per"}, {"t_per", "T_PER"}, {"T_Per", "t_pER"}, {"T_PER", ""}, {"t_per", ""},
    };
    int n = 0;
    for (const Caso &c : casos) {
        SCOPED_TRACE(std::string(c.le) + " " + c.grava);
        const QString texto = QString("v%1").arg(++n);
        const RegistroTabela lida = AbreLinhaImportada(c.le, um);
        if (*c.grava == '\0') {
            ExecutaComando("UPDATE T_PER SET Tx_A = ? WHERE In_Col = 1", {texto});
        } else {
            RegistroTabela linha = lida;
            linha.valores[3] = texto;
            GravaLinhaImportada(c.grava, um, lida, linha);
        }
        EXPECT_EQ(AbreLinhaImportada(c.le, um).valores.value(3).toString(), texto);
        EXPECT_EQ(AbreLinhaImportada(c.le, {{"In_Decl", 7}, {"In_Col", 2}}).valores.value(3),
                  QVariant(QString("b")));
    }
}

// The blank grid rows of a declaration just made, read by their grid keys alone while the table
// is unwritten: a row as SQLite holds it (values, types, Nulls, the defaults of the table as it
// stands), written back to its own row. A row changed meanwhile and a row added are read whole
// again once the table's kept rows are forgotten, as a failed record, a write of the table or a
// new row forgets them.
class LinhasEmBranco : public LinhasImportadas {
protected:
    void SetUp() override {
        LinhasImportadas::SetUp();
        indice = IndiceFichas;
        IndiceFichas = {};
        IndiceFichas[0] = {"2", "90", "0", "T_GRADE", "T", "", ""};
        CriaGrade();
    }
    void TearDown() override {
        IndiceFichas = indice;
        LinhasImportadas::TearDown();
    }

    // Blank rows of declaration 7 (two quarters, two columns) beside a row of declaration 6.
    static void CriaGrade(const QString &padraoTexto = "'0'") {
        Executa("DROP TABLE IF EXISTS T_GRADE");
        Executa("CREATE TABLE T_GRADE (In_Declaracao INTEGER, In_Ficha VARCHAR(4), "
                "In_Trimestre SMALLINT, In_Coluna SMALLINT, Linha_01 CURRENCY DEFAULT 0, "
                "Linha_02 CURRENCY, Tx_A VARCHAR(1) DEFAULT " +
                padraoTexto +
                ", Vl_A REAL DEFAULT 1.5, "
                "PRIMARY KEY (In_Declaracao, In_Ficha, In_Trimestre, In_Coluna))");
        Executa("INSERT INTO T_GRADE (In_Declaracao, In_Ficha, In_Trimestre, In_Coluna, "
                "Linha_01, Linha_02, Tx_A) VALUES (6, '90', 1, 1, 8, 9, 'x')");
        for (const int q : {1, 2})
            for (const int c : {1, 2})
                Executa("INSERT INTO T_GRADE (In_Declaracao, In_Ficha, In_Trimestre, In_Coluna) "
                        "VALUES (7, '90', ?, ?)",
                        {q, c});
        AnotaLinhasEmBranco(7);
    }

    static CondicaoCampos Chave(int q, int c) {
        return {{"In_Declaracao", 7}, {"In_Trimestre", q}, {"In_Coluna", c}};
    }
    // Every row of the declaration as the readers open it against the row as SQLite gives it.
    static void ConfereLinhas() {
        PercorreConsulta("SELECT * FROM T_GRADE WHERE In_Declaracao = 7", {},
                         [](const LinhaConsulta &q) {
                             const int trimestre = q.value(2).toInt(), coluna = q.value(3).toInt();
                             SCOPED_TRACE(trimestre * 10 + coluna);
                             const RegistroTabela aberta =
                                 AbreLinhaImportada("T_GRADE", Chave(trimestre, coluna));
                             ASSERT_EQ(aberta.valores.size(), 8);
                             for (int i = 0; i < 8; ++i) {
                                 const QVariant esperado = q.value(i);
                                 EXPECT_EQ(aberta.valores[i].typeId(), esperado.typeId()) << i;
                                 EXPECT_EQ(aberta.valores[i].isNull(), esperado.isNull()) << i;
                                 EXPECT_EQ(aberta.valores[i], esperado) << i;
                             }
                         });
    }

private:
    decltype(IndiceFichas) indice;
};

TEST_F(LinhasEmBranco, ReadAsStoredAndWrittenToTheirOwnRows) {
    ConfereLinhas();
    const RegistroTabela lida = AbreLinhaImportada("T_GRADE", Chave(2, 1));
    RegistroTabela linha = lida;
    linha.valores[4] = qlonglong(12345);
    GravaLinhaImportada("T_GRADE", Chave(2, 1), lida, linha);
    QStringList valores;
    QSqlQuery q = Executa("SELECT In_Declaracao, In_Trimestre, In_Coluna, Linha_01 FROM T_GRADE "
                          "ORDER BY rowid");
    while (q.next())
        valores.append(QString("%1/%2/%3=%4")
                           .arg(q.value(0).toInt())
                           .arg(q.value(1).toInt())
                           .arg(q.value(2).toInt())
                           .arg(q.value(3).toLongLong()));
    EXPECT_EQ(valores, QStringList({"6/1/1=8", "7/1/1=0", "7/1/2=0", "7/2/1=12345", "7/2/2=0"}));

    // The table made anew with other defaults.
    CriaGrade("NULL");
    ConfereLinhas();
    CriaGrade("'a'");
    ConfereLinhas();
}

TEST_F(LinhasEmBranco, RowsChangedOrAddedAreReadWhole) {
    struct Caso {
        const char *nome;
        std::function<void()> depois;
    };
    const Caso casos[] = {
        {"table written", [] {}},
        {"row added",
         [] {
             RegistroTabela nova{ColunasImportadas("T_GRADE"), {}};
             nova.valores = {7, QString("90"), 3, 1, qlonglong(4), QVariant(), QString("y"), 2.5};
             InsereLinhaImportada("T_GRADE", nova);
         }},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        CriaGrade();
        Executa("UPDATE T_GRADE SET Linha_01 = 5, Tx_A = NULL WHERE In_Declaracao = 7 AND "
                "In_Trimestre = 2 AND In_Coluna = 2");
        c.depois();
        ConfereLinhas();
    }
}

// The blank rows of one establishment after another, each group keyed by its own column: what
// one group's first read kept of a blank row does not carry its key into the next.
TEST_F(LinhasImportadas, BlankRowsOfEachEstablishmentKeepTheirKeys) {
    Executa("CREATE TABLE T_EST (In_Seq_Estabelecimento INTEGER, In_Ficha VARCHAR(4), "
            "In_Trimestre SMALLINT, In_Coluna SMALLINT, Linha_01 CURRENCY DEFAULT 0, "
            "PRIMARY KEY (In_Seq_Estabelecimento, In_Ficha, In_Trimestre, In_Coluna))");
    for (const int estabelecimento : {3, 4}) {
        SCOPED_TRACE(estabelecimento);
        for (const char *ficha : {"30", "31"})
            Executa("INSERT INTO T_EST (In_Seq_Estabelecimento, In_Ficha, In_Trimestre, "
                    "In_Coluna) VALUES (?, ?, 4, 1)",
                    {estabelecimento, QString(ficha)});
        AnotaLinhasEmBranco("T_EST", "In_Seq_Estabelecimento", estabelecimento);
        for (const char *ficha : {"31", "30"}) {
            const CondicaoCampos chave{{"In_Seq_Estabelecimento", estabelecimento},
                                       {"In_Ficha", QString(ficha)},
                                       {"In_Trimestre", 4},
                                       {"In_Coluna", 1}};
            const RegistroTabela lida = AbreLinhaImportada("T_EST", chave);
            EXPECT_EQ(lida.valores, QVariantList({qlonglong(estabelecimento), QString(ficha),
                                                  qlonglong(4), qlonglong(1), qlonglong(0)}));
            RegistroTabela linha = lida;
            linha.valores[4] = qlonglong(estabelecimento * 100 + QString(ficha).toInt());
            GravaLinhaImportada("T_EST", chave, lida, linha);
        }
    }
    QStringList linhas;
    QSqlQuery q = Executa("SELECT In_Seq_Estabelecimento, In_Ficha, Linha_01 FROM T_EST "
                          "ORDER BY rowid");
    while (q.next())
        linhas.append(q.value(0).toString() + "/" + q.value(1).toString() + "=" +
                      q.value(2).toString());
    EXPECT_EQ(linhas, QStringList({"3/30=330", "3/31=331", "4/30=430", "4/31=431"}));
}

// A blank row of a one-column key, read by its key alone until it is written.
TEST_F(LinhasImportadas, BlankRowOfOneColumnKeyReadUntilWritten) {
    Executa("CREATE TABLE T_UM (In_Seq_Empresa INTEGER, Linha_01 CURRENCY DEFAULT 0, Tx_A TEXT, "
            "PRIMARY KEY (In_Seq_Empresa))");
    const CondicaoCampos chave{{"In_Seq_Empresa", 9}};
    for (const int vez : {1, 2}) {
        Executa("DELETE FROM T_UM");
        Executa("INSERT INTO T_UM (In_Seq_Empresa) VALUES (9)");
        AnotaLinhasEmBranco("T_UM", "In_Seq_Empresa", 9);
        const RegistroTabela lida = AbreLinhaImportada("T_UM", chave);
        ASSERT_EQ(lida.valores.size(), 3);
        EXPECT_EQ(lida.valores[0], QVariant(qlonglong(9)));
        EXPECT_EQ(lida.valores[1], QVariant(qlonglong(0)));
        EXPECT_EQ(lida.valores[2].typeId(), QMetaType::QString);
        EXPECT_TRUE(lida.valores[2].isNull());
        RegistroTabela linha = lida;
        linha.valores[2] = QString("x%1").arg(vez);
        GravaLinhaImportada("T_UM", chave, lida, linha);
        EXPECT_EQ(AbreLinhaImportada("T_UM", chave).valores[2], QVariant(QString("x%1").arg(vez)));
    }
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
