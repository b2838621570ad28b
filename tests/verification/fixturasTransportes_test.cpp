// The fully filled declarations that tests and benchmarks share hold in each line the value
// carried to it: their verification finds no line that differs from its transport ("001430"),
// which a line calculated only in the transports leaves.
#include "support/declaracaoCompleta.h"
#include "support/declaracaoVerificacao.h"
#include "support/declaracoesFormas.h"
#include "support/progressoGravado.h"
#include "support/testeComMotor.h"

#include "store/declaracaoCorrente.h"
#include "store/indiceFichas.h"
#include "verification/verificacao.h"

namespace zovi::teste {
namespace {

class TransportesDasFixturas : public TesteComMotor,
                               public ::testing::WithParamInterface<FixturaCheia> {
protected:
    void TearDown() override {
        // The index the loaded declaration built.
        IndiceFichas = {};
        LimpaDeclaracaoCorrente();
        TesteComMotor::TearDown();
    }
};

TEST_P(TransportesDasFixturas, CadaLinhaGuardaOValorTransportado) {
    const qint64 chave = GetParam().cria();
    CarregaDeclaracaoPorChave(chave);
    DefineRegistrosCorrentes(chave);
    ProgressoGravado progresso;
    VerificaPendencias(progresso);
    QStringList diferentes;
    for (const QString &pendencia : PendenciasVerificadas(chave))
        if (pendencia.startsWith("001430"))
            diferentes.append(pendencia);
    EXPECT_TRUE(diferentes.isEmpty()) << diferentes.join('\n').toStdString();
}

INSTANTIATE_TEST_SUITE_P(Fixturas, TransportesDasFixturas, ::testing::ValuesIn(FixturasCheias()),
                         [](const auto &info) { return info.param.nome.toStdString(); });

} // namespace
} // namespace zovi::teste
