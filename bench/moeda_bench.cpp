/*
 * Times formatting one fixed amount as text and parsing another from text.
 */
#include "store/moeda.h"

#include <benchmark/benchmark.h>

using zovi::Moeda;

static void BM_MoedaFormata(benchmark::State &state) {
    // RitmoHospedeiro formats this same value, so change both together or ritmo_ns stops being
    // comparable.
    const Moeda valor = Moeda::DeBruto(12345678912345);
    for (auto _ : state)
        benchmark::DoNotOptimize(valor.Formata(2));
}
BENCHMARK(BM_MoedaFormata);

static void BM_MoedaDeTexto(benchmark::State &state) {
    const QString texto = "1.234.567.891,23";
    for (auto _ : state)
        benchmark::DoNotOptimize(Moeda::DeTexto(texto));
}
BENCHMARK(BM_MoedaDeTexto);
