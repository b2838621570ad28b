#include "import/checks/respostasGuardadas.h"
#include "import/records/linhasImportadas.h"
#include "store/consulta.h"
#include "support/importacaoTeste.h"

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
        EsqueceRespostasGuardadas();
        EXPECT_FALSE(Tipo5(7));
        Insere(7, c.ficha, c.tipo);
        Tipo5(7);
    }

    // Changed through the readers' update.
    Executa("DELETE FROM T_OPER WHERE In_Declaracao = 7");
    EsqueceRespostasGuardadas();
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
        EsqueceRespostasGuardadas("T_OPER");
        EXPECT_FALSE(Tipo5(7));
    }
    EsqueceRespostasGuardadas();
    EXPECT_TRUE(Tipo5(7));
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
