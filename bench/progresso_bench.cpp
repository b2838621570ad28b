// What the progress bar shows over the long runs of an office of 2,000 declarations: every
// update is recorded with its time, and each run reports the largest share of its time with
// the bar standing still ("parada") and whether it ever went back under the same caption
// ("voltou").
#include "escritorio.h"
#include "support/declaracaoCompleta.h"
#include "support/declaracaoVerificacao.h"

#include "delivery/copiaSeguranca.h"
#include "delivery/execucaoSeguranca.h"
#include "delivery/restauracaoCopia.h"
#include "platform/grupoTrabalho.h"
#include "platform/pastaPrograma.h"
#include "shell/manutencaoBanco.h"
#include "store/alteracaoCaracteristicas.h"
#include "store/bancoDados.h"
#include "store/consulta.h"
#include "store/declaracaoCorrente.h"
#include "store/dicionarioFichas.h"
#include "store/estadoPrograma.h"
#include "store/tabelasDeclaracao.h"
#include "verification/verificacao.h"

#include <benchmark/benchmark.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QSqlRecord>
#include <QTemporaryDir>

#include <algorithm>
#include <memory>

using namespace zovi;

namespace {

constexpr int Declaracoes = 2000;

// Every value and caption the run shows, with its time.
class RegistroProgresso : public JanelaSeguranca {
public:
    // The clock starts with the object, so it is built right before the run it measures; the wait
    // for the first change then counts as standing still.
    RegistroProgresso() { relogio.start(); }
    void DefineLegenda(const QString &nova) override { legenda = nova; }
    // A repeated value does not end a standstill: with changes at 1 s and 4 s and the same value
    // sent again at 3 s, the stop is 3 s. A first value of 0 is a repeat too, as ultimo starts
    // there.
    void DefineValor(int valor) override {
        if (valor == ultimo)
            return;
        // A fall is accepted when the caption has changed since the last recorded value: 100 and
        // then 0 under a new caption is a new stage, while 60 and then 40 under the same one sets
        // voltou.
        if (valor < ultimo && legenda == legendaDoUltimo)
            voltou = true;
        const qint64 agora = relogio.nsecsElapsed();
        maiorParada = std::max(maiorParada, agora - ultimaMudanca);
        ultimaMudanca = agora;
        ultimo = valor;
        legendaDoUltimo = legenda;
        ++mudancas;
    }
    void MostraDeclaracao(const DadosConfirmacao &) override {}

    // The run is over: the time since the last change counts as standing still too.
    void Conta(benchmark::State &state) {
        const qint64 fim = relogio.nsecsElapsed();
        maiorParada = std::max(maiorParada, fim - ultimaMudanca);
        // A run of 10 s whose longest stop was 4 s gives 0.4. The floor of 1 ns keeps the division
        // defined.
        state.counters["parada"] = double(maiorParada) / double(std::max<qint64>(1, fim));
        state.counters["voltou"] = voltou ? 1 : 0;
        state.counters["mudancas"] = mudancas;
        state.counters["segundos"] = double(fim) / 1e9;
    }

private:
    QElapsedTimer relogio;
    // legendaDoUltimo is the caption in force when ultimo was recorded, while legenda may already
    // belong to the next stage.
    QString legenda, legendaDoUltimo;
    int ultimo = 0;
    // Nanoseconds on relogio; zero stands for the start of the run.
    qint64 ultimaMudanca = 0;
    qint64 maiorParada = 0;
    bool voltou = false;
    int mudancas = 0;
};

bench::Escritorio &Escritorio() {
    return bench::EscritorioDe(Declaracoes, teste::LinhasListaCheia);
}

void Termina(benchmark::State &state, bench::Escritorio &escritorio) {
    // The notices of a run's end are expected; anything else is a failure.
    escritorio.caixa.exibidas.removeIf([](const auto &c) {
        return c.texto.contains("sucesso") || c.texto.startsWith("Esta declaração já existe");
    });
    if (!escritorio.caixa.exibidas.isEmpty())
        state.SkipWithError(escritorio.caixa.exibidas.first().texto.toStdString().c_str());
    // Emptied whether or not the run failed, so that the next benchmark does not answer for these
    // messages.
    escritorio.caixa.exibidas.clear();
}

// Copies the whole table into memory, so the list outlives the query. The main database must be
// open; the callers see to that with Abre.
QList<QSqlRecord> Registros() {
    QList<QSqlRecord> registros;
    QSqlQuery q = Executa("SELECT * FROM DECLARACAO ORDER BY In_Declaracao");
    while (q.next())
        registros.append(q.record());
    return registros;
}

// The backups of every declaration of the office, made at their first use.
QString PastaCopias() {
    // Kept for the whole process, so the backups are made once and shared; the folder is deleted
    // at exit. The first call opens the main database and closes it again, so callers must ask for
    // the folder before opening the database themselves.
    static std::unique_ptr<QTemporaryDir> pasta;
    if (!pasta) {
        pasta = std::make_unique<QTemporaryDir>();
        bench::Escritorio &escritorio = Escritorio();
        escritorio.Abre();
        // Needed as an argument only; its figures are not reported.
        RegistroProgresso calado;
        ExecutaGravacaoCopias(pasta->path(), Registros(), calado);
        FechaBancoPrincipal();
        escritorio.caixa.exibidas.clear();
    }
    return pasta->path();
}

void BM_ProgressoVerificacao(benchmark::State &state) {
    bench::Escritorio &escritorio = Escritorio();
    escritorio.Abre();
    teste::PreparaMotorFichas();
    // The verification works on the current declaration, so it is loaded ahead of the measured
    // loop and cleared afterwards, while the database is still open.
    CarregaDeclaracaoPorChave(escritorio.chave);
    teste::DefineRegistrosCorrentes(escritorio.chave);
    for (auto _ : state) {
        RegistroProgresso registro;
        VerificaPendencias(registro);
        registro.Conta(state);
    }
    LimpaDeclaracaoCorrente();
    FechaBancoPrincipal();
    Termina(state, escritorio);
}
// One iteration, here and below: Conta assigns the counters, so a second pass would overwrite the
// figures of the first.
BENCHMARK(BM_ProgressoVerificacao)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_ProgressoCopiaTodas(benchmark::State &state) {
    bench::Escritorio &escritorio = Escritorio();
    escritorio.Abre();
    // Read outside the loop, so that the query does not count as part of the run.
    const QList<QSqlRecord> registros = Registros();
    for (auto _ : state) {
        // A new folder for the pass, created before the recorder so that making it is not timed as
        // a standstill.
        QTemporaryDir destino;
        RegistroProgresso registro;
        ExecutaGravacaoCopias(destino.path(), registros, registro);
        registro.Conta(state);
    }
    FechaBancoPrincipal();
    Termina(state, escritorio);
}
BENCHMARK(BM_ProgressoCopiaTodas)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_ProgressoListaCopias(benchmark::State &state) {
    // Before Abre, because the first call closes the main database when it is done.
    const QString pasta = PastaCopias();
    bench::Escritorio &escritorio = Escritorio();
    escritorio.Abre();
    for (auto _ : state) {
        RegistroProgresso registro;
        const QList<ItemListaCopia> itens = MontaListaCopias(pasta, &registro);
        registro.Conta(state);
        state.counters["copias"] = double(itens.size());
    }
    FechaBancoPrincipal();
    Termina(state, escritorio);
}
BENCHMARK(BM_ProgressoListaCopias)->Iterations(1)->Unit(benchmark::kMillisecond);

// On a copy of the office: every declaration is replaced by its backup.
void BM_ProgressoRecuperaTodas(benchmark::State &state) {
    const QString copias = PastaCopias();
    bench::Escritorio &escritorio = Escritorio();
    QTemporaryDir pasta;
    // The recovery rewrites declarations, so it gets its own copy of these files and the shared
    // office keeps its contents for the other benchmarks. They are copied before the connection to
    // the copy is opened.
    for (const char *nome : {ArquivoBanco, ArquivoGrupoTrabalho, ArquivoConfiguracao})
        QFile::copy(QDir(escritorio.pasta.Caminho()).filePath(nome),
                    QDir(pasta.path()).filePath(nome));
    // DiretorioPrograma is global: it is set before the credentials and the connection are made,
    // and put back after the database is closed, so that later code finds the office again.
    DiretorioPrograma = pasta.path();
    MontaCredenciaisBanco();
    AbreBancoPrincipal();
    CarregaDicionarios();
    CarregaTabelasFichas();
    // Listed without a recorder and outside the loop, so that the recovery alone is measured.
    const QList<ItemListaCopia> itens = MontaListaCopias(copias);
    for (auto _ : state) {
        RegistroProgresso registro;
        ExecutaRecuperacaoCopias(itens, registro);
        registro.Conta(state);
    }
    state.counters["copias"] = double(itens.size());
    FechaBancoPrincipal();
    DiretorioPrograma = escritorio.pasta.Caminho();
    Termina(state, escritorio);
}
BENCHMARK(BM_ProgressoRecuperaTodas)->Iterations(1)->Unit(benchmark::kMillisecond);

// The start after a killed run checks the whole file.
void BM_ProgressoVerificacaoBanco(benchmark::State &state) {
    // Unlike the other benchmarks, this one does not open the main database first: it sets the
    // folder and the credentials and leaves the file to ReparaBanco.
    bench::Escritorio &escritorio = Escritorio();
    DiretorioPrograma = escritorio.pasta.Caminho();
    MontaCredenciaisBanco();
    for (auto _ : state) {
        RegistroProgresso registro;
        ReparaBanco(Verificacao::Completa, &registro);
        registro.Conta(state);
    }
    // Reported beside the times, since a check of the whole file grows with its size.
    state.counters["MB"] = escritorio.megabytes;
    Termina(state, escritorio);
}
BENCHMARK(BM_ProgressoVerificacaoBanco)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace
