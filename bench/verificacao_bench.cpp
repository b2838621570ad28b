// Verifies the large fully filled declaration, its list sheets grown, and prints the report of a
// run with many pending issues.
#include "escritorio.h"
#include "support/baseTeste.h"
#include "support/declaracaoCompleta.h"
#include "support/declaracaoVerificacao.h"

#include "platform/caixaMensagem.h"
#include "platform/grupoTrabalho.h"
#include "shell/arvoreFichas.h"
#include "store/alteracaoCaracteristicas.h"
#include "store/bancoDados.h"
#include "store/consulta.h"
#include "store/declaracaoCorrente.h"
#include "store/estadoPrograma.h"
#include "store/pendencias.h"
#include "verification/passosVerificacao.h"
#include "verification/relatorioPendencias.h"
#include "verification/verificacao.h"

#include <benchmark/benchmark.h>

#include <QLocale>
#include <QPdfWriter>
#include <QTemporaryDir>

using namespace zovi;

namespace {

class SemProgresso : public Progresso {
public:
    void DefineLegenda(const QString &) override {}
    void DefineValor(int) override {}
};

// The large declaration with the rows given on each list sheet, current.
bench::Escritorio &DeclaracaoCorrente(int linhasPorLista) {
    bench::Escritorio &escritorio = bench::EscritorioDe(1, linhasPorLista);
    escritorio.Abre();
    teste::PreparaMotorFichas();
    CarregaDeclaracaoPorChave(escritorio.chave);
    teste::DefineRegistrosCorrentes(escritorio.chave);
    return escritorio;
}

void Conta(benchmark::State &state, const bench::Escritorio &escritorio, int pendencias) {
    state.counters["pendencias"] = pendencias;
    if (!escritorio.caixa.exibidas.isEmpty())
        state.SkipWithError(escritorio.caixa.exibidas.first().texto.toStdString().c_str());
    FechaBancoPrincipal();
}

// Argument: the rows of each list sheet.
void BM_VerificaPendencias(benchmark::State &state) {
    bench::Escritorio &escritorio = DeclaracaoCorrente(int(state.range(0)));
    SemProgresso progresso;
    int pendencias = 0;
    for (auto _ : state)
        pendencias = VerificaPendencias(progresso);
    Conta(state, escritorio, pendencias);
}
BENCHMARK(BM_VerificaPendencias)
    ->Arg(teste::LinhasListaCheia)
    ->Arg(1000)
    ->Arg(5000)
    ->Unit(benchmark::kMillisecond);

// Argument: the number of findings of the run printed.
void BM_ImprimeRelatorioPendencias(benchmark::State &state) {
    bench::Escritorio &escritorio = DeclaracaoCorrente(teste::LinhasListaCheia);
    const int quantidade = int(state.range(0));
    const QString ficha = CodigoFichaDeclaracao("49");
    std::vector<PassoVerificacao> originais = PassosVerificacao();
    for (auto &p : PassosVerificacao())
        if (p.nome == "VerificaFicha49")
            p.verifica = [quantidade, ficha](Progresso &) {
                for (int n = 1; n <= quantidade; ++n)
                    GravaPendencia(n % 2 ? "001450" : "001430", ficha, "", n);
            };
    SemProgresso progresso;
    VerificaPendencias(progresso);
    PassosVerificacao() = originais;
    QTemporaryDir pasta;
    for (auto _ : state) {
        QPdfWriter pdf(pasta.filePath("pendencias.pdf"));
        ImprimeRelatorioPendencias(&pdf);
    }
    Conta(state, escritorio, quantidade);
}
BENCHMARK(BM_ImprimeRelatorioPendencias)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond);

} // namespace
