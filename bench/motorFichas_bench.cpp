// Builds, loads and saves every grid sheet of a filled declaration, as the whole-declaration
// recalculation does, for each form of taxation.
#include "medidaDisco.h"
#include "support/baseTeste.h"
#include "support/declaracaoCompleta.h"

#include "platform/caixaMensagem.h"
#include "platform/grupoTrabalho.h"
#include "sheets/engine/configuracaoFicha.h"
#include "sheets/engine/dicionarioLinhas.h"
#include "sheets/engine/recalculoDeclaracao.h"
#include "shell/arvoreFichas.h"
#include "store/alteracaoCaracteristicas.h"
#include "store/bancoDados.h"
#include "store/consulta.h"
#include "store/estadoPrograma.h"

#include <benchmark/benchmark.h>

#include <QLocale>

#include <array>

using namespace zovi;

namespace {

// One program folder with a filled declaration of each form of taxation, made once.
struct AmbienteMotor {
    AmbienteMotor() {
        QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
        DefineCaixa(&caixa);
        DefineMontagemIndiceFichas(MontaArvoreFichas);
        DiretorioPrograma = pasta.Caminho();
        MontaCredenciaisBanco();
        AbreBancoPrincipal();
        teste::PreparaMotorFichas();
        for (int forma = 1; forma <= 9; ++forma)
            chaves[forma - 1] = teste::CriaDeclaracaoCompleta(teste::PerfilCompleto(forma));
    }

    teste::PastaProgramaTemporaria pasta;
    CaixaRoteirizada caixa;
    std::array<qint64, 9> chaves{};
};

AmbienteMotor &AmbienteMotorUnico() {
    static AmbienteMotor ambiente;
    return ambiente;
}

// Argument: the form of taxation. On disk with the program's settings; the figure without the
// flushes beside it.
void BM_MontaCarregaGravaDeclaracao(benchmark::State &state) {
    AmbienteMotor &ambiente = AmbienteMotorUnico();
    const qint64 chave = ambiente.chaves[state.range(0) - 1];
    CarregaDeclaracaoPorChave(chave);
    teste::DefineRegistrosCorrentes(chave);
    const QStringList fichas = teste::FichasDeGrade();
    // In one transaction with a savepoint per save, as the recalculation runs them.
    bench::MedeEmDiscoESemDescarga(state, [&fichas] {
        ExecutaEmEtapasIsoladas([&fichas] {
            for (const QString &ficha : fichas)
                Monta_Ficha_Oculta(ficha, ApresentacaoTela);
        });
        return true;
    });
    state.counters["fichas"] = double(fichas.size());
    if (!ambiente.caixa.exibidas.isEmpty())
        state.SkipWithError(ambiente.caixa.exibidas.first().texto.toStdString().c_str());
}
BENCHMARK(BM_MontaCarregaGravaDeclaracao)
    ->DenseRange(1, 9, 1)
    ->ArgName("forma")
    ->Unit(benchmark::kMillisecond);

// The whole recalculation of a filled declaration (every sheet its profile shows, each built,
// saved and its transported values written), as the creation and the import run it.
// Argument: the form of taxation; on disk, the figure without the flushes beside it.
void BM_RecalculaDeclaracao(benchmark::State &state) {
    AmbienteMotor &ambiente = AmbienteMotorUnico();
    const qint64 chave = ambiente.chaves[state.range(0) - 1];
    CarregaDeclaracaoPorChave(chave);
    teste::DefineRegistrosCorrentes(chave);
    bench::MedeEmDiscoESemDescarga(state, [] {
        int gravar = -1;
        Recalcula_Declaracao(gravar);
        return true;
    });
    state.counters["fichas"] = double(teste::FichasDeGrade().size());
    // The fixture's second foreign company has no result rows: its sheet 44 says so.
    for (const auto &exibida : ambiente.caixa.exibidas)
        if (!exibida.texto.endsWith("ficha 44")) {
            state.SkipWithError(exibida.texto.toStdString().c_str());
            break;
        }
    ambiente.caixa.exibidas.clear();
}
BENCHMARK(BM_RecalculaDeclaracao)
    ->Args({1})
    ->Args({2})
    ->Args({9})
    ->ArgName("forma")
    ->Unit(benchmark::kMillisecond);

} // namespace
