/*
 * Checks how one declaration is marked as replaced by another, how that mark is undone, and which
 * declarations the list filter lets through. The tests insert rows into the DECLARACAO table of
 * the fixture's database, call the marking functions and compare the whole table, so a change to a
 * wrong row shows up too. The marking functions answer with a bool and leave their own name in
 * RotinaCorrente.
 */
#include "support/baseTeste.h"
#include "support/declaracoesTeste.h"

#include "store/bancoDados.h"
#include "store/consulta.h"
#include "store/marcadores.h"
#include "store/mensagens.h"

using namespace zovi;
using teste::DespejaTabela;
using teste::InsereDeclaracao;

namespace {

class Marcadores : public teste::TesteComBase {
protected:
    // Gives one string per row, the three columns joined by "|": a replaced row 1 whose partner is
    // 2 reads "1|999|2".
    QStringList Estados() {
        return DespejaTabela("DECLARACAO", {"In_Declaracao", "In_Operacao", "In_Decla_Excluida"});
    }
};

TEST_F(Marcadores, MarcaComoSubstituidaPelaOutra) {
    const qint64 e = InsereDeclaracao();
    const qint64 n = InsereDeclaracao(OperacaoImportacao, e);
    EXPECT_TRUE(MarcaDeclaracaoExistente(e, n));
    // Only the existing row changes, to operation 999 with the new key as partner; the new row
    // keeps its own link back to it.
    EXPECT_EQ(Estados(),
              QStringList({QString("%1|999|%2").arg(e).arg(n), QString("%1|1|%2").arg(n).arg(e)}));
    EXPECT_EQ(RotinaCorrente, "(MarcaDeclaracaoExistente)");
}

TEST_F(Marcadores, MarcarChaveInexistenteNaoMudaNada) {
    InsereDeclaracao();
    const QStringList antes = Estados();
    // True means that the statement ran, not that a row was found: no row has key 77.
    EXPECT_TRUE(MarcaDeclaracaoExistente(77, 1));
    EXPECT_EQ(Estados(), antes);
}

TEST_F(Marcadores, MarcarDeNovoSobrescreveAsDuasColunas) {
    const qint64 e = InsereDeclaracao(OperacaoSubstituida, 5);
    MarcaDeclaracaoExistente(e, 8);
    EXPECT_EQ(Estados(), QStringList({QString("%1|999|8").arg(e)}));
}

TEST_F(Marcadores, DesmarcaSoAPrimeiraQueNomeiaOParceiro) {
    const qint64 a = InsereDeclaracao(OperacaoSubstituida, 50);
    const qint64 b = InsereDeclaracao(OperacaoSubstituida, 50);
    const qint64 c = InsereDeclaracao(OperacaoSubstituida, 51);
    // The argument is the partner's key, not the row's own. Rows a and b both name 50, yet one
    // call resets just a to 0|0.
    EXPECT_TRUE(DesmarcaDeclaracaoExistente(50));
    EXPECT_EQ(Estados(), QStringList({QString("%1|0|0").arg(a), QString("%1|999|50").arg(b),
                                      QString("%1|999|51").arg(c)}));
    EXPECT_EQ(RotinaCorrente, "(DesmarcaDeclaracaoExistente)");
}

TEST_F(Marcadores, DesmarcarSemParceiroNaoMudaNada) {
    InsereDeclaracao(OperacaoSubstituida, 3);
    const QStringList antes = Estados();
    EXPECT_TRUE(DesmarcaDeclaracaoExistente(4));
    EXPECT_EQ(Estados(), antes);
}

TEST_F(Marcadores, ErroNoComandoEIgnoradoSemMensagem) {
    const qint64 e = InsereDeclaracao();
    Executa("CREATE TRIGGER trava BEFORE UPDATE ON DECLARACAO BEGIN "
            "SELECT RAISE(ABORT, 'travada'); END");
    EXPECT_FALSE(MarcaDeclaracaoExistente(e, 9));
    // The trigger runs per updated row, so the call must match one: the inserted row has partner
    // 0, and the update reaches it and fails.
    EXPECT_FALSE(DesmarcaDeclaracaoExistente(0));
    EXPECT_EQ(Estados(), QStringList({QString("%1|0|0").arg(e)}));
    EXPECT_TRUE(caixa.exibidas.isEmpty());
}

TEST_F(Marcadores, SoAsCompletasSemParceiroSaoListadas) {
    struct Caso {
        int operacao;
        qint64 excluida;
        bool listada;
    };
    const Caso casos[] = {{OperacaoNormal, 0, true},          {OperacaoNormal, 4, false},
                          {OperacaoImportacao, 0, false},     {OperacaoConcluida, 4, false},
                          {OperacaoTemporaria, 0, false},     {OperacaoAlteracaoCaso7, 0, false},
                          {OperacaoAlteracaoCaso9, 4, false}, {OperacaoSubstituida, 4, false}};
    QStringList esperadas;
    // The rows stay in the table together, so the filter has to pick the one normal declaration
    // without a partner out of all eight.
    for (const auto &c : casos) {
        const qint64 chave = InsereDeclaracao(c.operacao, c.excluida);
        if (c.listada)
            esperadas.append(QString::number(chave));
    }
    QSqlQuery q = Executa("SELECT In_Declaracao FROM DECLARACAO WHERE " +
                          FiltroDeclaracoesListadas + " ORDER BY In_Declaracao");
    QStringList listadas;
    while (q.next())
        listadas.append(q.value(0).toString());
    EXPECT_EQ(listadas, esperadas);
    EXPECT_EQ(ContaDeclaracoes(), esperadas.size());
}

} // namespace
