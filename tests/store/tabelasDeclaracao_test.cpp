#include "support/baseTeste.h"

#include "store/consulta.h"
#include "store/tabelasDeclaracao.h"

using namespace zovi;

namespace {

TEST(TabelasDeclaracao, ListaTemAs74PosicoesDoArquivoDeCopia) {
    QStringList aTabelas = {"resto", "de", "antes"};
    ListaTabelasDeclaracao(aTabelas);
    ASSERT_EQ(aTabelas.size(), UltimaTabelaDeclaracao + 1);
    EXPECT_EQ(PrimeiraTabelaDeclaracao, 1);
    EXPECT_TRUE(aTabelas[0].isEmpty());
    const QList<QPair<int, QString>> posicoes = {{1, "DECLARACAO"},
                                                 {3, "GRUPO_IRPJ"},
                                                 {20, "GRUPO_PISPASEP_COFINS"},
                                                 {24, "PJ_CALCULO_PIS_PASEP_COMBUSTIVEIS"},
                                                 {47, "GRUPO_INFO"},
                                                 {64, "PJ_INFORMACOES_PAES"},
                                                 {65, "TC_ENTRADAS_SAIDAS_EXTERIOR"},
                                                 {67, "LE_LUCROS_EXTERIOR"},
                                                 {69, "IPI_ESTABELECIMENTOS"},
                                                 {74, "TRANSPORTE"}};
    for (const auto &[posicao, tabela] : posicoes)
        EXPECT_EQ(aTabelas[posicao], tabela) << posicao;
    EXPECT_EQ(QSet<QString>(aTabelas.begin() + 1, aTabelas.end()).size(), 74) << "no repeats";
}

TEST(TabelasDeclaracao, FichasQueDividemTabela) {
    aTabelasFichas = {};
    CarregaTabelasFichas();
    const QList<QPair<int, int>> pares = {{30, 31}, {32, 34}, {33, 35},
                                          {39, 41}, {40, 42}, {49, 50}};
    for (const auto &[a, b] : pares) {
        EXPECT_FALSE(aTabelasFichas[a].isEmpty()) << a;
        EXPECT_EQ(aTabelasFichas[a], aTabelasFichas[b]) << a << "/" << b;
    }
    EXPECT_EQ(aTabelasFichas[31], "IPI_CREDITOS_DEBITOS");
    EXPECT_EQ(aTabelasFichas[56], "PJ_INFORMACOES_GERAIS_PRESUMIDO");
    for (int ficha = PrimeiraFichaTabela; ficha <= UltimaFichaTabela; ++ficha)
        EXPECT_FALSE(aTabelasFichas[ficha].isEmpty()) << ficha;
}

// Every sheet table but the two that name the PIS/Pasep and Cofins families is a
// per-declaration table.
TEST(TabelasDeclaracao, FichasApontamTabelasDaLista) {
    QStringList aTabelas;
    ListaTabelasDeclaracao(aTabelas);
    CarregaTabelasFichas();
    for (int ficha = PrimeiraFichaTabela; ficha <= UltimaFichaTabela; ++ficha) {
        const bool familia = ficha == 23 || ficha == 27;
        EXPECT_EQ(aTabelas.contains(aTabelasFichas[ficha]), !familia) << ficha;
    }
}

class TabelasNaBase : public teste::TesteComBase {};

// The shipped schema numbers its per-declaration tables as the backup does.
TEST_F(TabelasNaBase, PosicoesDoEsquemaSaoAsDaLista) {
    QStringList aTabelas;
    ListaTabelasDeclaracao(aTabelas);
    QSqlQuery q = Executa("SELECT Nu_Posicao_Copia, No_Tabela FROM ESQUEMA_TABELAS WHERE "
                          "Nu_Posicao_Copia IS NOT NULL");
    int comPosicao = 0;
    while (q.next()) {
        ++comPosicao;
        const int posicao = q.value(0).toInt();
        ASSERT_GE(posicao, PrimeiraTabelaDeclaracao);
        ASSERT_LE(posicao, UltimaTabelaDeclaracao);
        EXPECT_EQ(q.value(1).toString().toUpper(), aTabelas[posicao]) << posicao;
    }
    EXPECT_GT(comPosicao, 0);
}

} // namespace
