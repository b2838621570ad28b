// The one application of the benchmark run: widgets, fonts and printing need the GUI one. Made
// before any benchmark and gone before the benchmarks' own statics, so nothing outlives it.
#include "processoFrio.h"

#include "app/alocador.h"

#include <benchmark/benchmark.h>

#include <QApplication>

int main(int argc, char **argv) {
    // As the program does.
    zovi::ReservaMemoriaAlocador();
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication aplicacao(argc, argv);
    // A child started by a benchmark of a fresh process runs its work and ends.
    if (const int codigo = zovi::bench::ExecutaFilho(argc, argv); codigo >= 0)
        return codigo;
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
