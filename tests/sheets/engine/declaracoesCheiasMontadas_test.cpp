// The fully filled declarations that tests and benchmarks share hold what the engine computes:
// building any of their sheets afresh writes nothing.
#include "support/declaracaoCompleta.h"
#include "support/declaracaoVerificacao.h"
#include "support/declaracoesFormas.h"
#include "support/despejoDeclaracao.h"
#include "support/testeComMotor.h"

#include <functional>

namespace zovi::teste {
namespace {

struct FixturaCheia {
    QString nome;
    std::function<qint64()> cria;
};

void PrintTo(const FixturaCheia &caso, std::ostream *saida) {
    *saida << caso.nome.toStdString();
}

std::vector<FixturaCheia> FixturasCheias() {
    // The verification's profiles (CriaDeclaracaoCheia) are not among them: they hold values set
    // by hand so that each limit check has its case, which a recalculation would undo.
    std::vector<FixturaCheia> casos = {{"Importavel", CriaDeclaracaoCheiaImportavel}};
    for (const DeclaracaoForma &forma : DeclaracoesFormas())
        casos.push_back({"Forma_" + forma.nome, [forma] { return CriaDeclaracaoForma(forma); }});
    return casos;
}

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
