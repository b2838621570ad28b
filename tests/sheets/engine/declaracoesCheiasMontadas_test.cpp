// The fully filled declarations that tests and benchmarks share hold what the engine computes:
// building any of their sheets afresh writes nothing.
#include "support/declaracaoCompleta.h"
#include "support/declaracoesFormas.h"
#include "support/despejoDeclaracao.h"
#include "support/testeComMotor.h"

#include "sheets/engine/estadoFicha.h"
#include "sheets/engine/gravacaoFicha.h"
#include "store/consulta.h"
#include "store/instrucaoSqlite.h"

#include <sqlite3.h>

namespace zovi::teste {
namespace {

class DeclaracoesCheiasMontadas : public TesteComMotor,
                                  public ::testing::WithParamInterface<FixturaCheia> {};

TEST_P(DeclaracoesCheiasMontadas, MontarCadaFichaNaoGravaNada) {
    const qint64 chave = GetParam().cria();
    const QStringList antes = DespejoDeclaracao(chave);
    ASSERT_GT(antes.size(), 100);
    caixa.exibidas.clear();
    MontaFichasDeGrade(chave);
    EXPECT_EQ(TextosExibidos(caixa), QStringList{});
    const QStringList diferencas = DiferencasDespejo(antes, DespejoDeclaracao(chave));
    EXPECT_TRUE(diferencas.isEmpty()) << diferencas.join('\n').toStdString();
}

// A build saves its sheet with the columns it has just computed, not computed again: the save
// that computes each column again, as a window's does, finds nothing to write after it.
TEST_P(DeclaracoesCheiasMontadas, GravacaoQueCalculaDeNovoNadaMudaDepoisDaMontagem) {
    const qint64 chave = GetParam().cria();
    sqlite3 *banco = ConexaoSqlite(BaseDados);
    QStringList mudadas;
    caixa.exibidas.clear();
    MontaFichasDeGrade(chave, [&](FichaEmMontagem &montagem, const QString &ficha) {
        const sqlite3_int64 antes = sqlite3_total_changes64(banco);
        EXPECT_TRUE(Grava_Ficha(montagem, ficha)) << ficha.toStdString();
        if (sqlite3_total_changes64(banco) != antes)
            mudadas.append(ficha);
    });
    EXPECT_EQ(TextosExibidos(caixa), QStringList{});
    EXPECT_EQ(mudadas, QStringList{});
}

INSTANTIATE_TEST_SUITE_P(Fixturas, DeclaracoesCheiasMontadas, ::testing::ValuesIn(FixturasCheias()),
                         [](const auto &info) { return info.param.nome.toStdString(); });

} // namespace
} // namespace zovi::teste
