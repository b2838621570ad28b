// Builds, loads and saves every grid sheet of a filled declaration, as the whole-declaration
// recalculation does, for each form of taxation.
#include "medidaDisco.h"
#include "restauracaoTabelas.h"
#include "soleiraEscritas.h"
#include "support/baseTeste.h"
#include "support/declaracaoCompleta.h"

#include "platform/caixaMensagem.h"
#include "platform/grupoTrabalho.h"
#include "sheets/engine/configuracaoFicha.h"
#include "sheets/engine/dicionarioLinhas.h"
#include "sheets/engine/estadoFicha.h"
#include "sheets/engine/recalculoDeclaracao.h"
#include "shell/arvoreFichas.h"
#include "store/alteracaoCaracteristicas.h"
#include "store/bancoDados.h"
#include "store/consulta.h"
#include "store/estadoPrograma.h"
#include "store/instrucaoSqlite.h"

#include <benchmark/benchmark.h>

#include <QDir>
#include <QElapsedTimer>
#include <QLocale>

#include <array>
#include <memory>
#include <string>
#include <vector>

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
    // In one transaction with a savepoint per save, as the recalculation runs them; each sheet
    // is built into one value held here.
    FichaEmMontagem montagem;
    bench::MedeEmDiscoESemDescarga(state, [&fichas, &montagem] {
        ExecutaEmEtapasIsoladas([&fichas, &montagem] {
            for (const QString &ficha : fichas)
                Monta_Ficha_Oculta(montagem, ficha, ApresentacaoTela);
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

// The whole recalculation of a filled declaration run again over what it wrote: it reads every
// sheet, finds each value as it stands and writes no row. Argument: the form of taxation; on
// disk, the figure without the flushes beside it.
void BM_RecalculaDeclaracaoSemEscrita(benchmark::State &state) {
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
BENCHMARK(BM_RecalculaDeclaracaoSemEscrita)
    ->Args({1})
    ->Args({2})
    ->Args({9})
    ->ArgName("forma")
    ->Unit(benchmark::kMillisecond);

// The whole recalculation of a filled declaration that writes what it computes: each run starts,
// untimed, from the rows of a declaration never recalculated, so that it rewrites them as the
// first recalculation of the declaration did. Beside it the floor (soleira_ms, on disk, and
// soleira_sem_descarga_ms): the same row changes replayed with plain statements; razao and
// razao_sem_descarga are the program's medians over the floor's. parte_transporte_soleira: the
// share of the floor without syncs that the inserts of transported values take alone (their rows
// are what the declaration holds, so no build of the sheets writes fewer). Argument: the form of
// taxation.
void BM_RecalculaDeclaracaoQueGrava(benchmark::State &state) {
    AmbienteMotor &ambiente = AmbienteMotorUnico();
    // A declaration of its own, never recalculated, as the state every run starts from.
    const qint64 chave = teste::CriaDeclaracaoCompleta(teste::PerfilCompleto(int(state.range(0))));
    CarregaDeclaracaoPorChave(chave);
    teste::DefineRegistrosCorrentes(chave);
    sqlite3 *banco = ConexaoSqlite(BaseDados);
    const QString estado = QDir(ambiente.pasta.Caminho()).filePath("estado_inicial.mdb");
    const QString soleira = QDir(ambiente.pasta.Caminho()).filePath("soleira.mdb");
    if (!bench::CopiaBanco(banco, estado)) {
        state.SkipWithError("the database could not be copied");
        return;
    }
    const auto recalcula = [] {
        int gravar = -1;
        Recalcula_Declaracao(gravar);
    };
    // The first recalculation of the declaration, recorded: the rows every run writes again.
    bench::EscritasGravadas gravadas;
    {
        bench::GravadorEscritas gravador(banco);
        recalcula();
        gravadas = gravador.Encerra();
    }
    auto restauracao = std::make_unique<bench::RestauracaoTabelas>(gravadas.Tabelas(), estado);
    int linhasRestauradas = 0;
    sqlite3_int64 alteracoesAntes = 0;
    bool diferente = false;
    const auto prepara = [&] {
        linhasRestauradas = restauracao->Restaura();
        alteracoesAntes = sqlite3_total_changes64(banco);
    };
    // Once untimed: the statements the attachment expired are prepared again here.
    prepara();
    recalcula();
    std::vector<double> tempos;
    bool emDisco = true;
    bench::MedeEmDiscoESemDescarga(
        state,
        [&] {
            QElapsedTimer relogio;
            relogio.start();
            recalcula();
            if (emDisco)
                tempos.push_back(relogio.nsecsElapsed() / 1e6);
            // Every run changes the rows the first one did.
            diferente = diferente ||
                        sqlite3_total_changes64(banco) - alteracoesAntes != gravadas.alteracoes;
            return true;
        },
        [&] { emDisco = false; }, prepara);
    const bench::MedidaSoleira medida = bench::MedeSoleira(gravadas, estado, soleira);
    const bench::MedidaSoleira transportes =
        bench::MedeSoleira(gravadas.DaTabela("TRANSPORTE"), estado, soleira);
    // The program's figure without the flushes, as MedeEmDiscoESemDescarga gave it.
    const double semDescarga = state.counters["sem_descarga_ms"];
    restauracao.reset();
    state.counters["fichas"] = double(teste::FichasDeGrade().size());
    state.counters["comandos"] = double(gravadas.escritas.size());
    state.counters["updates"] = gravadas.Contagem("UPDATE");
    state.counters["inserts"] = gravadas.Contagem("INSERT");
    state.counters["linhas_updates"] = double(gravadas.Linhas("UPDATE"));
    state.counters["linhas_inserts"] = double(gravadas.Linhas("INSERT"));
    state.counters["total_changes"] = double(gravadas.alteracoes);
    state.counters["linhas_restauradas"] = linhasRestauradas;
    state.counters["soleira_ms"] = medida.emDiscoMs;
    state.counters["soleira_sem_descarga_ms"] = medida.semDescargaMs;
    if (medida.emDiscoMs > 0 && medida.semDescargaMs > 0) {
        state.counters["razao"] = bench::Mediana(tempos) / medida.emDiscoMs;
        state.counters["razao_sem_descarga"] = semDescarga / medida.semDescargaMs;
        state.counters["parte_transporte_soleira"] =
            transportes.semDescargaMs / medida.semDescargaMs;
    }
    for (const auto &exibida : ambiente.caixa.exibidas)
        if (!exibida.texto.endsWith("ficha 44")) {
            state.SkipWithError(exibida.texto.toStdString().c_str());
            break;
        }
    ambiente.caixa.exibidas.clear();
    if (diferente)
        state.SkipWithError("a run did not change the rows the first recalculation did");
    else if (!medida.erro.isEmpty())
        state.SkipWithError(medida.erro.toStdString().c_str());
    else if (!transportes.erro.isEmpty())
        state.SkipWithError(transportes.erro.toStdString().c_str());
}
BENCHMARK(BM_RecalculaDeclaracaoQueGrava)
    ->Args({1})
    ->Args({2})
    ->Args({9})
    ->ArgName("forma")
    ->Unit(benchmark::kMillisecond);

} // namespace
