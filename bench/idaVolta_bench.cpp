// Writes the large fully filled form-1 declaration to its file and imports it back over itself
// (the listed declaration replaced), the import's recalculation included. Beside it the floor
// (soleira_ms, on disk, and soleira_sem_descarga_ms): the same row changes replayed with plain
// statements; razao and razao_sem_descarga are the program's medians over the floor's.
#include "gravaEImporta.h"
#include "medidaDisco.h"
#include "soleiraEscritas.h"
#include "support/baseTeste.h"
#include "support/declaracaoCompleta.h"
#include "support/declaracaoVerificacao.h"
#include "support/gravacaoSemTela.h"

#include "delivery/gravacaoDeclaracao.h"
#include "import/importacaoDeclaracao.h"
#include "import/leituraEmCurso.h"
#include "platform/caixaMensagem.h"
#include "sheets/engine/recalculoDeclaracao.h"
#include "shell/arvoreFichas.h"
#include "store/alteracaoCaracteristicas.h"
#include "store/bancoDados.h"
#include "store/declaracaoCorrente.h"
#include "store/dicionarioFichas.h"
#include "store/estadoPrograma.h"
#include "store/instrucaoSqlite.h"
#include "store/tabelasDeclaracao.h"

#include <benchmark/benchmark.h>

#include <QDir>
#include <QElapsedTimer>

using namespace zovi;

namespace {

qint64 nanossegundosRecalculo = 0;

// The import's recalculation, timed: the hook steps aside and runs the program's own walk.
void RecalculoCronometrado(int &gravar) {
    DefineRecalculoDeclaracao({});
    QElapsedTimer relogio;
    relogio.start();
    Recalcula_Declaracao(gravar);
    nanossegundosRecalculo += relogio.nsecsElapsed();
}

void BM_GravaEImportaDeclaracaoCheia(benchmark::State &state) {
    teste::PastaProgramaTemporaria pasta;
    CaixaRoteirizada caixa;
    DefineCaixa(&caixa);
    auto montagemAnterior = DefineMontagemIndiceFichas(MontaArvoreFichas);
    DiretorioPrograma = pasta.Caminho();
    MontaCredenciaisBanco();
    AbreBancoPrincipal();
    CarregaDicionarios();
    teste::PreparaMotorFichas();
    CarregaTabelasFichas();
    AnoCalendario = "2004";
    AnoExercicio = "2005";
    DefinePainelImportacao(nullptr);
    qint64 chave = teste::CriaDeclaracaoCheiaImportavel();

    teste::GravacaoSemTela dialogo;
    nanossegundosRecalculo = 0;
    qint64 nanossegundosTotal = 0;
    // The counters cover the timed runs on disk only.
    qint64 recalculoEmDisco = 0, totalEmDisco = 0;
    std::vector<double> temposEmDisco;
    bool emDisco = true;
    // The declaration is open when the user asks for its file.
    const auto abre = [&] {
        CarregaDeclaracaoPorChave(chave);
        teste::DefineRegistrosCorrentes(chave);
    };
    const auto executa = [&] {
        caixa.exibidas.clear();
        caixa.respostas = {Caixa::RespSim};
        DefineRecalculoDeclaracao(RecalculoCronometrado);
        QElapsedTimer relogio;
        relogio.start();
        LeituraEmCurso leitura;
        const bool gravado = bench::GravaEImporta(dialogo, leitura);
        nanossegundosTotal += relogio.nsecsElapsed();
        if (emDisco)
            temposEmDisco.push_back(relogio.nsecsElapsed() / 1e6);
        if (!gravado || leitura.ImportacaoRejeitada || leitura.IdDeclaracaoImportada == 0) {
            const QString texto =
                caixa.exibidas.isEmpty() ? QString("no message") : caixa.exibidas.last().texto;
            state.SkipWithError(("the round trip failed: " + texto.toStdString()).c_str());
            return false;
        }
        chave = leitura.IdDeclaracaoImportada;
        return true;
    };
    bench::EscritasGravadas gravadas;
    bench::MedidaSoleira medida;
    bench::MedeEmDiscoESemDescarga(
        state, executa,
        [&] {
            recalculoEmDisco = nanossegundosRecalculo;
            totalEmDisco = nanossegundosTotal;
            emDisco = false;
            // One more run, untimed, recorded from a copy of the database as it starts.
            sqlite3 *banco = ConexaoSqlite(BaseDados);
            const QString estado = QDir(pasta.Caminho()).filePath("estado_inicial.mdb");
            abre();
            if (!bench::CopiaBanco(banco, estado)) {
                medida.erro = "the database could not be copied";
                return;
            }
            bench::GravadorEscritas gravador(banco);
            if (!executa())
                return;
            gravadas = gravador.Encerra();
            medida =
                bench::MedeSoleira(gravadas, estado, QDir(pasta.Caminho()).filePath("soleira.mdb"));
        },
        abre);
    if (!medida.erro.isEmpty())
        state.SkipWithError(medida.erro.toStdString().c_str());
    state.counters["comandos"] = double(gravadas.escritas.size());
    state.counters["linhas_diretas"] = double(gravadas.LinhasDiretas());
    state.counters["total_changes"] = double(gravadas.alteracoes);
    state.counters["soleira_ms"] = medida.emDiscoMs;
    state.counters["soleira_sem_descarga_ms"] = medida.semDescargaMs;
    if (medida.emDiscoMs > 0 && medida.semDescargaMs > 0) {
        state.counters["razao"] = bench::Mediana(temposEmDisco) / medida.emDiscoMs;
        state.counters["razao_sem_descarga"] =
            state.counters["sem_descarga_ms"] / medida.semDescargaMs;
    }
    DefineRecalculoDeclaracao({});
    if (totalEmDisco > 0) {
        state.counters["recalculo_ms"] =
            benchmark::Counter(recalculoEmDisco / 1e6, benchmark::Counter::kAvgIterations);
        state.counters["parte_recalculo"] = double(recalculoEmDisco) / totalEmDisco;
    }
    LimpaDeclaracaoCorrente();
    DefineMontagemIndiceFichas(montagemAnterior);
    FechaBancoPrincipal();
    DefineCaixa(nullptr);
}
BENCHMARK(BM_GravaEImportaDeclaracaoCheia)->Unit(benchmark::kMillisecond);

} // namespace
