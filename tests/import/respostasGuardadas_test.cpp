#include "import/checks/respostasGuardadas.h"
#include "import/records/linhasImportadas.h"
#include "store/consulta.h"
#include "support/importacaoTeste.h"

#include <QSqlQuery>

#include <gtest/gtest.h>

namespace zovi {
namespace {

class RespostasGuardadas : public teste::TesteImportacao {
protected:
    void SetUp() override {
        TesteImportacao::SetUp();
        Executa("CREATE TABLE T_OPER (In_Seq INTEGER PRIMARY KEY, In_Declaracao INTEGER, "
                "In_Ficha TEXT, Co_Tipo TEXT)");
    }

    // The kept answer, checked against the store's own at every step.
    bool Tipo5(int declaracao) {
        const QString sql = "SELECT 1 FROM T_OPER WHERE In_Declaracao = ? AND "
                            "CAST(In_Ficha AS INTEGER) = 39 AND Co_Tipo = '5'";
        const bool guardada =
            ExisteLinhaGuardada("t_oper", sql, {declaracao}, {{"Co_Tipo", QString("5")}});
        EXPECT_EQ(guardada, ValorUnico(sql, {declaracao}).isValid());
        return guardada;
    }

    qint64 Insere(int declaracao, const QVariant &ficha, const QVariant &tipo) {
        return InsereLinhaImportada("T_OPER",
                                    {ColunasImportadas("T_OPER"), {{}, declaracao, ficha, tipo}});
    }
};

// A "no" kept while the records are read turns to "yes" with a row added that may match (a text
// "5", a value of another type, a Null left to the store), or changed in place, and never
// misses a row that came back with an undone step.
TEST_F(RespostasGuardadas, KeptNoFollowsTheRowsTheImportWrites) {
    LeituraComRespostasGuardadas leitura;
    EXPECT_FALSE(Tipo5(7));
    Insere(7, "39", "3");
    Insere(8, "39", "5");
    EXPECT_FALSE(Tipo5(7));

    struct Caso {
        const char *nome;
        QVariant ficha, tipo;
    };
    const Caso casos[] = {
        {"a text 5 on a padded code", " 039", QString("5")},
        {"a number", "39", 5},
        {"a Null", "39", QVariant()},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        Executa("DELETE FROM T_OPER WHERE In_Declaracao = 7");
        EXPECT_FALSE(Tipo5(7));
        Insere(7, c.ficha, c.tipo);
        Tipo5(7);
    }

    // Changed through the readers' update.
    Executa("DELETE FROM T_OPER WHERE In_Declaracao = 7");
    const qint64 seq = Insere(7, "39", "3");
    EXPECT_FALSE(Tipo5(7));
    const CondicaoCampos chave{{"In_Seq", seq}};
    const RegistroTabela lida = AbreLinhaImportada("T_OPER", chave);
    RegistroTabela linha = lida;
    linha.valores[3] = QString("5");
    GravaLinhaImportada("T_OPER", chave, lida, linha);
    EXPECT_TRUE(Tipo5(7));

    // A record's step that took the row out is undone: the row is back, and so is the answer.
    {
        Transacao passo(BaseDados, Transacao::Etapas::Isoladas);
        Executa("DELETE FROM T_OPER WHERE In_Declaracao = 7");
        EXPECT_FALSE(Tipo5(7));
    }
    EXPECT_TRUE(Tipo5(7));
}

// A number of a sheet's people, asked for every person read: the numbers kept for the sheet grow
// with the rows added to it, and a row that may belong to it in a way the texts cannot tell
// (a Null sheet, a declaration as a text, a number as a number) leaves the question to the store.
TEST_F(RespostasGuardadas, KeptNumbersOfASheetGrowWithItsRows) {
    Executa("CREATE TABLE T_PESSOA (In_Seq INTEGER PRIMARY KEY, In_Declaracao INTEGER, "
            "In_Ficha TEXT, Nu_Numero TEXT)");
    Executa("INSERT INTO T_PESSOA (In_Declaracao, In_Ficha, Nu_Numero) VALUES (7, '49', '111'), "
            "(7, '49', NULL)");
    const auto repetido = [](const QString &numero) {
        const QString sql = "SELECT 1 FROM T_PESSOA WHERE In_Declaracao = ? AND In_Ficha = ? AND "
                            "Nu_Numero = ?";
        const bool guardada = ExisteValorGuardado(
            "T_PESSOA", "SELECT Nu_Numero FROM T_PESSOA WHERE In_Declaracao = ? AND In_Ficha = ?",
            {{"In_Declaracao", 7}, {"In_Ficha", QString("49")}}, sql, {"Nu_Numero", numero});
        EXPECT_EQ(guardada, ValorUnico(sql, {7, QString("49"), numero}).isValid())
            << numero.toStdString();
        return guardada;
    };
    const auto insere = [](const QVariant &declaracao, const QVariant &ficha,
                           const QVariant &numero) {
        InsereLinhaImportada("T_PESSOA",
                             {ColunasImportadas("T_PESSOA"), {{}, declaracao, ficha, numero}});
    };
    LeituraComRespostasGuardadas leitura;
    EXPECT_TRUE(repetido("111"));
    EXPECT_FALSE(repetido("222"));
    // A Null number (also a null text written) equals no number, not even an empty one.
    EXPECT_FALSE(repetido(""));
    insere(7, "49", QString());
    EXPECT_FALSE(repetido(""));
    EXPECT_FALSE(repetido(QString()));
    insere(7, "49", "222");
    insere(7, "50", "333");
    insere(8, "49", "444");
    insere(7, "49", QVariant());
    EXPECT_TRUE(repetido("222"));
    EXPECT_FALSE(repetido("333"));
    EXPECT_FALSE(repetido("444"));

    insere(7, QVariant(), "555");
    EXPECT_FALSE(repetido("555"));
    insere(QString("7"), "49", "666");
    EXPECT_TRUE(repetido("666"));
    insere(7, "49", 777);
    EXPECT_TRUE(repetido("777"));
}

// A "yes" is kept while the records are read (only a write through the store takes it away);
// without compared columns a "no" is not kept, and the rows added turn it.
TEST_F(RespostasGuardadas, KeptYesLastsUntilTheTableIsWrittenOtherwise) {
    const QString sql = "SELECT 1 FROM T_OPER WHERE In_Declaracao = ? AND In_Ficha = ?";
    const auto existe = [&](const char *ficha) {
        return ExisteLinhaGuardada("T_OPER", sql, {7, QString(ficha)});
    };
    LeituraComRespostasGuardadas leitura;
    EXPECT_FALSE(existe("39"));
    const qint64 seq = Insere(7, "39", "3");
    EXPECT_TRUE(existe("39"));
    EXPECT_FALSE(existe("41"));

    // Taken away unseen (past the store), the row is still there for the kept answer; once the
    // store writes the table, it is gone.
    QSqlQuery semAviso(BaseDados);
    semAviso.prepare("DELETE FROM T_OPER WHERE In_Seq = ?");
    semAviso.addBindValue(seq);
    ASSERT_TRUE(semAviso.exec());
    EXPECT_TRUE(existe("39"));
    Executa("INSERT INTO T_OPER (In_Declaracao, In_Ficha, Co_Tipo) VALUES (9, '00', '0')");
    EXPECT_FALSE(existe("39"));

    // Changed through the readers' update, which tells of itself.
    const qint64 outra = Insere(7, "39", "3");
    EXPECT_TRUE(existe("39"));
    const CondicaoCampos chave{{"In_Seq", outra}};
    const RegistroTabela lida = AbreLinhaImportada("T_OPER", chave);
    RegistroTabela linha = lida;
    linha.valores[2] = QString("41");
    GravaLinhaImportada("T_OPER", chave, lida, linha);
    EXPECT_FALSE(existe("39"));
    EXPECT_TRUE(existe("41"));
}

// Outside the record phase nothing is kept: a row written by anyone is seen at once.
TEST_F(RespostasGuardadas, OutsideTheReadingEveryQuestionGoesToTheStore) {
    {
        LeituraComRespostasGuardadas leitura;
        EXPECT_FALSE(Tipo5(7));
    }
    Executa("INSERT INTO T_OPER (In_Declaracao, In_Ficha, Co_Tipo) VALUES (7, '39', '5')");
    EXPECT_TRUE(Tipo5(7));
}

} // namespace
} // namespace zovi
