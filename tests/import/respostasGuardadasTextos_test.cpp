#include "import/checks/respostasGuardadas.h"
#include "import/records/linhasImportadas.h"
#include "store/consulta.h"
#include "support/importacaoTeste.h"

#include <gtest/gtest.h>

namespace zovi {
namespace {

class RespostasPorTexto : public teste::TesteImportacao {
protected:
    void SetUp() override {
        TesteImportacao::SetUp();
        for (const char *tabela : {"T_UM", "T_DOIS", "T_TRES"})
            Executa(QString("CREATE TABLE %1 (In_Seq INTEGER PRIMARY KEY, In_Declaracao INTEGER, "
                            "In_Ficha TEXT, Co_Tipo TEXT)")
                        .arg(tabela));
    }

    // The kept answer, checked against the store's own.
    static bool Existe(const QString &tabela, const QString &sql, const QVariantList &valores,
                       const char *coluna = nullptr, const QVariant &comparado = {}) {
        const bool guardada = coluna
                                  ? ExisteLinhaGuardada(tabela, sql, valores, {{coluna, comparado}})
                                  : ExisteLinhaGuardada(tabela, sql, valores);
        EXPECT_EQ(guardada, ValorUnico(sql, valores).isValid())
            << tabela.toStdString() << ": " << sql.toStdString();
        return guardada;
    }
};

// Questions of several texts about several tables, with the same values, each keep their own
// answer: whatever the case the table is named in, in whatever order they are asked, and after
// another table's answers are forgotten.
TEST_F(RespostasPorTexto, EachTextAndTableKeepsItsOwnAnswer) {
    Executa("INSERT INTO T_UM (In_Declaracao, In_Ficha, Co_Tipo) VALUES (7, '39', '5')");
    Executa("INSERT INTO T_DOIS (In_Declaracao, In_Ficha, Co_Tipo) VALUES (7, '41', '3')");
    const auto texto = [](const char *tabela, const char *condicao) {
        return QString("SELECT 1 FROM %1 WHERE In_Declaracao = ? AND %2").arg(tabela, condicao);
    };
    struct Pergunta {
        const char *tabela;
        QString sql;
        QVariant ficha;
        bool existe;
    };
    const QList<Pergunta> perguntas = {
        {"T_UM", texto("T_UM", "In_Ficha = ?"), QString("39"), true},
        {"t_um", texto("T_UM", "In_Ficha <> ?"), QString("39"), false},
        {"T_UM", texto("T_UM", "In_Ficha = ?"), QString("41"), false},
        {"T_UM", texto("T_UM", "In_Ficha <> ?"), QString("41"), true},
        {"T_DOIS", texto("T_DOIS", "In_Ficha = ?"), QString("39"), false},
        {"T_DOIS", texto("T_DOIS", "In_Ficha = ?"), QString("41"), true},
        {"T_DOIS", texto("T_DOIS", "In_Ficha <> ?"), QString("41"), false},
        {"T_TRES", texto("T_TRES", "In_Ficha = ?"), QString("39"), false},
        {"T_UM", texto("T_UM", "In_Ficha = ?"), 39, true},
        {"T_UM", texto("T_UM", "In_Ficha = ?"), QVariant(), false},
    };
    LeituraComRespostasGuardadas leitura;
    for (int vez = 0; vez < 3; ++vez) {
        SCOPED_TRACE(vez);
        for (const Pergunta &p : perguntas)
            EXPECT_EQ(Existe(p.tabela, p.sql, {7, p.ficha}), p.existe) << p.sql.toStdString();
        for (qsizetype i = perguntas.size() - 1; i >= 0; --i)
            EXPECT_EQ(Existe(perguntas[i].tabela, perguntas[i].sql, {7, perguntas[i].ficha}),
                      perguntas[i].existe);
        // The first table's answers go with a write of it, and the others' places in the list
        // with them.
        Executa(QString("UPDATE %1 SET Co_Tipo = Co_Tipo").arg(vez == 0 ? "t_um" : "T_DOIS"));
    }

    // A row added to one table turns a kept "no" of that table only.
    const QString tipo5 = texto("T_DOIS", "Co_Tipo = '5'");
    const QString tipo5Tres = texto("T_TRES", "Co_Tipo = '5'");
    EXPECT_FALSE(Existe("T_DOIS", tipo5, {7}, "Co_Tipo", QString("5")));
    EXPECT_FALSE(Existe("T_TRES", tipo5Tres, {7}, "Co_Tipo", QString("5")));
    InsereLinhaImportada("T_DOIS",
                         {ColunasImportadas("T_DOIS"), {{}, 7, QString("39"), QString("5")}});
    EXPECT_TRUE(Existe("T_DOIS", tipo5, {7}, "Co_Tipo", QString("5")));
    EXPECT_FALSE(Existe("T_TRES", tipo5Tres, {7}, "Co_Tipo", QString("5")));
}

// The rows the import adds to a table may come with column lists of other orders (or lacking the
// compared column): each row's compared values are found in its own list.
TEST_F(RespostasPorTexto, AddedRowsOfOtherColumnListsAreComparedByTheirOwn) {
    const auto lista = [](std::initializer_list<const char *> nomes) {
        auto colunas = new QList<ColunaEsquema>;
        for (const char *nome : nomes)
            colunas->append({QString(nome), QString("Text")});
        return std::shared_ptr<const QList<ColunaEsquema>>(colunas);
    };
    const auto tabela = lista({"In_Seq", "In_Declaracao", "In_Ficha", "Co_Tipo"});
    const auto semSequencia = lista({"In_Declaracao", "In_Ficha", "Co_Tipo"});
    const auto invertida = lista({"co_tipo", "In_Declaracao", "In_Ficha", "In_Seq"});
    const auto semTipo = lista({"In_Declaracao", "In_Ficha"});
    const QString sql = "SELECT 1 FROM T_UM WHERE In_Declaracao = ? AND Co_Tipo = '5'";
    const QString grupo = "SELECT Co_Tipo FROM T_UM WHERE In_Declaracao = ? AND In_Ficha = ?";
    const QString membro =
        "SELECT 1 FROM T_UM WHERE In_Declaracao = ? AND In_Ficha = ? AND Co_Tipo = ?";
    const auto tipo = [&](const QString &t) {
        const bool guardada =
            ExisteValorGuardado("T_UM", grupo, {{"In_Declaracao", 7}, {"In_Ficha", QString("39")}},
                                membro, {"Co_Tipo", t});
        EXPECT_EQ(guardada, ValorUnico(membro, {7, QString("39"), t}).isValid()) << t.toStdString();
        return guardada;
    };
    struct Caso {
        const char *nome;
        RegistroTabela linha;
        bool tipo5;
    };
    const Caso casos[] = {
        {"the table's own list, another type",
         {tabela, {{}, 7, QString("39"), QString("3")}},
         false},
        {"a list without the column", {semTipo, {7, QString("39")}}, false},
        {"a list without the sequence, another type",
         {semSequencia, {7, QString("39"), QString("4")}},
         false},
        // Where the list before held the type, this one holds the sheet.
        {"an inverted list, type 5", {invertida, {QString("5"), 7, QString("39"), {}}}, true},
        {"the table's list again", {tabela, {{}, 7, QString("39"), QString("6")}}, true},
    };
    LeituraComRespostasGuardadas leitura;
    EXPECT_FALSE(Existe("T_UM", sql, {7}, "Co_Tipo", QString("5")));
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        // Read as the store holds the group, then grown with each row.
        EXPECT_FALSE(tipo("9"));
        InsereLinhaImportada("T_UM", c.linha);
        EXPECT_EQ(Existe("T_UM", sql, {7}, "Co_Tipo", QString("5")), c.tipo5);
        for (const char *t : {"3", "4", "5", "6"})
            tipo(t);
    }
}

} // namespace
} // namespace zovi
