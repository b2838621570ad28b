// The fully filled declarations that tests and benchmarks share hold what the engine computes:
// building any of their sheets afresh writes nothing.
#include "support/declaracaoCompleta.h"
#include "support/declaracoesFormas.h"
#include "support/despejoDeclaracao.h"
#include "support/testeComMotor.h"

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

INSTANTIATE_TEST_SUITE_P(Fixturas, DeclaracoesCheiasMontadas, ::testing::ValuesIn(FixturasCheias()),
                         [](const auto &info) { return info.param.nome.toStdString(); });

} // namespace
} // namespace zovi::teste
