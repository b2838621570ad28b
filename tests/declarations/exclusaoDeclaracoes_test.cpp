// Deleting declarations: the selection in selection order, "&Todas", the confirmation asked
// declaration by declaration and what a deletion removes.
#include "apoioDeclaracoes.h"

#include "declarations/criacaoDeclaracao.h"
#include "declarations/exclusaoDeclaracoes.h"
#include "store/linhasFicha.h"
#include "store/tabelasDeclaracao.h"
#include "support/declaracoesTeste.h"

using namespace zovi;

namespace {

class ExclusaoDeclaracoes : public teste::TesteCriacao {};

// A repeated choice keeps its first place and a deselected key loses it. Choosing 30, 10, 20, 10
// gives 30, 10, 20. Taking 30 out leaves 10, 20, and choosing it again puts it at the end.
TEST_F(ExclusaoDeclaracoes, SelecaoGuardaAOrdemEmQueAsLinhasForamEscolhidas) {
    SelecaoDeclaracoes selecao;
    for (qint64 chave : {30, 10, 20, 10})
        selecao.Seleciona(chave);
    selecao.Deseleciona(30);
    selecao.Seleciona(30);
    EXPECT_EQ(selecao.Chaves(), (QList<qint64>{10, 20, 30}));
}

TEST_F(ExclusaoDeclaracoes, TodasSelecionaTudoEDepoisNada) {
    SelecaoDeclaracoes selecao;
    selecao.Seleciona(3);
    // With only 3 selected, Todas fills the selection in the order of its argument, so 3 does not
    // stay first, and returns true. The same call on a full selection empties it and returns
    // false.
    EXPECT_TRUE(selecao.Todas({1, 2, 3}));
    EXPECT_EQ(selecao.Chaves(), (QList<qint64>{1, 2, 3}));
    EXPECT_FALSE(selecao.Todas({1, 2, 3}));
    EXPECT_TRUE(selecao.Chaves().isEmpty());
}

TEST_F(ExclusaoDeclaracoes, RespostasDecidemQuaisSaem) {
    // "NSN" keeps positions 0 and 2 and deletes position 1. T is played as Sim until the
    // confirmation ends, so "NT" keeps only the declaration refused before it.
    struct Caso {
        const char *respostas; // S sim, N não, T todas
        QList<int> restantes;  // positions of the three selected that remain
    } casos[] = {
        {"NSN", {0, 2}},
        {"NT", {0}},
        {"T", {}},
        {"SSS", {}},
    };
    for (const Caso &c : casos) {
        // Each case starts from an empty table, so the dump below can hold only the three keys
        // inserted here.
        Executa("DELETE FROM DECLARACAO");
        const QList<qint64> chaves = {teste::InsereDeclaracao(), teste::InsereDeclaracao(),
                                      teste::InsereDeclaracao()};
        ConfirmacaoExclusao confirmacao(chaves);
        for (const char *r = c.respostas; *r; ++r) {
            if (*r == 'N')
                confirmacao.Nao();
            else if (*r == 'S')
                confirmacao.Sim();
            else
                while (!confirmacao.Terminou())
                    confirmacao.Sim();
        }
        EXPECT_TRUE(confirmacao.Terminou()) << c.respostas;
        QStringList esperadas;
        for (int posicao : c.restantes)
            esperadas.append(QString::number(chaves[posicao]));
        EXPECT_EQ(teste::DespejaTabela("DECLARACAO", {"In_Declaracao"}), esperadas) << c.respostas;
    }
}

TEST_F(ExclusaoDeclaracoes, ExcluirADeclaracaoAbertaLimpaARegistroCorrente) {
    const qint64 outra = teste::InsereDeclaracao();
    CriaNovaDeclaracao(0, 0, 7);
    CarregaFields(true);
    const qint64 aberta = RegDeclaracao.In_Declaracao;
    // Deleting a declaration that is not open must leave the current record alone. Only deleting
    // the open one returns RegDeclaracao to its blank value.
    ExcluiDeclaracaoEscolhida(outra);
    EXPECT_EQ(RegDeclaracao.In_Declaracao, aberta);
    ExcluiDeclaracaoEscolhida(aberta);
    EXPECT_EQ(RegDeclaracao, TypeDeclaracao());
}

TEST_F(ExclusaoDeclaracoes, NenhumaLinhaDaChaveFicaEmTabelaAlguma) {
    CriaNovaDeclaracao(0, 0, 7);
    CarregaFields(true);
    const qint64 chave = RegDeclaracao.In_Declaracao;
    teste::InsereLinhasDeTrabalho(chave);
    Executa("INSERT INTO PJ_BENS_EXTERIOR (In_Declaracao) VALUES (?)", {chave});
    const qint64 mantida = teste::InsereDeclaracao();
    // The second declaration gets a row of its own, so a deletion that ignored the key would show
    // up in the last count.
    Executa("INSERT INTO ERRO_PENDENCIA (In_Declaracao) VALUES (?)", {mantida});

    // Stops the test if there are no rows to delete, since the empty list expected below would
    // then prove nothing.
    ASSERT_EQ(Linhas("PJ_BALANCO_PATRIMONIAL_ATIVO"), 2);
    ExcluiDeclaracaoEscolhida(chave);

    EXPECT_EQ(teste::TabelasComLinhasDaDeclaracao(chave), QStringList());
    EXPECT_EQ(Linhas("ERRO_PENDENCIA"), 1);
}

} // namespace
