#pragma once

#include "store/consulta.h"
#include "store/moeda.h"

#include <benchmark/benchmark.h>

#include <QElapsedTimer>

#include <algorithm>
#include <functional>
#include <vector>

namespace zovi::bench {

constexpr int RodadasSemDescarga = 5;
// The program's synchronous setting (EXTRA), which AbreConexao gives every connection.
constexpr int SincroniaPrograma = 3;

// The host's own pace at the time of a measure: nanoseconds to format one amount, the work of
// BM_MoedaFormata, which touches neither disk nor a growing heap. A figure well above that
// benchmark's on a quiet machine says the host itself ran slow while the benchmark beside it ran.
inline double RitmoHospedeiro() {
    constexpr int Vezes = 20000;
    const Moeda valor = Moeda::DeBruto(12345678912345);
    QElapsedTimer relogio;
    relogio.start();
    for (int i = 0; i < Vezes; ++i)
        benchmark::DoNotOptimize(valor.Formata(2));
    return double(relogio.nsecsElapsed()) / Vezes;
}

// Times `executa` with the program's own durability (synchronous EXTRA over the rollback journal
// of a real file, as AbreConexao sets it; skipped on a connection without it) as the benchmark's
// figure, then reports beside it, as the counter "sem_descarga_ms", the median of five runs with
// the flushes off: the engine's own share, and as "ritmo_ns" the host's pace (RitmoHospedeiro)
// before and after the timed runs, averaged.
// `executa` returns false to stop the run (it has reported its error); `emDisco` runs between
// the two measures; `prepara`, untimed, before each run (the state a user is in when they start).
template <typename Executa>
void MedeEmDiscoESemDescarga(benchmark::State &state, Executa &&executa,
                             const std::function<void()> &emDisco = {},
                             const std::function<void()> &prepara = {}) {
    if (ValorUnico("PRAGMA synchronous").toInt() != SincroniaPrograma) {
        state.SkipWithError("the connection was not opened with the program's durability");
        return;
    }
    const double ritmoAntes = RitmoHospedeiro();
    for (auto _ : state) {
        if (prepara) {
            state.PauseTiming();
            prepara();
            state.ResumeTiming();
        }
        if (!executa())
            return;
    }
    state.counters["ritmo_ns"] = (ritmoAntes + RitmoHospedeiro()) / 2;
    if (emDisco)
        emDisco();
    ExecutaComando("PRAGMA synchronous = OFF");
    std::vector<double> tempos;
    for (int i = 0; i < RodadasSemDescarga; ++i) {
        if (prepara)
            prepara();
        QElapsedTimer relogio;
        relogio.start();
        const bool concluida = executa();
        tempos.push_back(relogio.nsecsElapsed() / 1e6);
        if (!concluida)
            break;
    }
    ExecutaComando("PRAGMA synchronous = EXTRA");
    std::sort(tempos.begin(), tempos.end());
    state.counters["sem_descarga_ms"] = tempos[tempos.size() / 2];
}

} // namespace zovi::bench
