// Start-up and everyday work over an office's database: one fully filled declaration, or 2,000
// (its copies under 1,999 other companies, about 360 MB). The start-up is the work between the
// splash window's one-second delay and the main window: the steps before the main window and
// the headless steps of its load (the widgets are left out).
#include "escritorio.h"
#include "support/baseTeste.h"
#include "support/declaracaoCompleta.h"
#include "support/declaracaoVerificacao.h"

#include "delivery/copiaSeguranca.h"
#include "delivery/restauracaoCopia.h"
#include "platform/caixaMensagem.h"
#include "platform/grupoTrabalho.h"
#include "platform/pastaPrograma.h"
#include "sheets/engine/percursoFichas.h"
#include "shell/apoioShell.h"
#include "shell/arvoreFichas.h"
#include "shell/cargaPrincipal.h"
#include "shell/inicio.h"
#include "shell/manutencaoBanco.h"
#include "store/alteracaoCaracteristicas.h"
#include "store/bancoDados.h"
#include "store/consulta.h"
#include "store/controleDados.h"
#include "store/declaracaoCorrente.h"
#include "store/dicionarioFichas.h"
#include "store/estadoPrograma.h"
#include "store/instrucaoSqlite.h"
#include "store/listaDeclaracoes.h"
#include "store/recuperacao.h"
#include "store/tabelasDeclaracao.h"
#include "store/vinculosDados.h"

#include <benchmark/benchmark.h>

#include <QDir>
#include <QFileInfo>
#include <QLocale>
#include <QTemporaryDir>

#include <sqlite3.h>

#include <map>
#include <memory>

using namespace zovi;

namespace {

using bench::Escritorio;

Escritorio &EscritorioDe(int declaracoes) {
    return bench::EscritorioDe(declaracoes, teste::LinhasListaCheia);
}

void Conta(benchmark::State &state, const Escritorio &escritorio) {
    state.counters["MB"] = escritorio.megabytes;
    if (!escritorio.caixa.exibidas.isEmpty())
        state.SkipWithError(escritorio.caixa.exibidas.first().texto.toStdString().c_str());
}

// Arguments: declarations; how the run before ended (0 cleanly, 1 killed: the full check);
// 2 adds the compaction that every start used to run (the full check and VACUUM INTO).
void BM_Partida(benchmark::State &state) {
    Escritorio &escritorio = EscritorioDe(int(state.range(0)));
    escritorio.ambiente.reserva =
        state.range(1) == 0 ? Reserva::Reservada : Reserva::ReservadaAposQueda;
    qputenv("ZOVI2005_DIR", escritorio.pasta.Caminho().toUtf8());
    for (auto _ : state) {
        PreparaPrograma(escritorio.pasta.Caminho());
        if (state.range(1) == 2)
            CompactaBanco(Compactacao::Sempre);
        DefineVersaoPrograma();
        AbreBancoPrincipal();
        VerificaVersaoBanco();
        RecuperaOperacoesInterrompidas();
        benchmark::DoNotOptimize(ContaDeclaracoes());
        PreencheMeses();
        CarregaDicionarios();
        CarregaTabelasFichas();
        CriaPastaDeclaracoesGravadas();
        state.PauseTiming();
        FechaBancoPrincipal();
        state.ResumeTiming();
    }
    qunsetenv("ZOVI2005_DIR");
    QDir::setCurrent(QDir::tempPath());
    Conta(state, escritorio);
}
BENCHMARK(BM_Partida)
    ->ArgsProduct({{1, 2000}, {0, 1, 2}})
    ->Iterations(1)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMillisecond);

// The list of the open dialog: the rows and every cell's text.
void BM_ListaDeclaracoes(benchmark::State &state) {
    Escritorio &escritorio = EscritorioDe(int(state.range(0)));
    escritorio.Abre();
    for (auto _ : state) {
        ControleDados dados;
        VinculaDataDeclaracoesListadas(dados);
        ModeloListaDeclaracoes modelo(&dados);
        for (int linha = 0; linha < modelo.rowCount(); ++linha)
            for (int coluna = 0; coluna < modelo.columnCount(); ++coluna)
                benchmark::DoNotOptimize(modelo.data(modelo.index(linha, coluna)));
    }
    FechaBancoPrincipal();
    Conta(state, escritorio);
}
BENCHMARK(BM_ListaDeclaracoes)->Arg(1)->Arg(2000)->Unit(benchmark::kMillisecond);

// Opening one declaration: its record, its current records, the tree's index of sheets and
// its walk made ready.
void BM_AbreDeclaracao(benchmark::State &state) {
    Escritorio &escritorio = EscritorioDe(int(state.range(0)));
    escritorio.Abre();
    for (auto _ : state) {
        CarregaDeclaracaoPorChave(escritorio.chave);
        teste::DefineRegistrosCorrentes(escritorio.chave);
        MontaArvoreFichas();
        PreparaFichasDoPercurso();
    }
    LimpaDeclaracaoEEstabelecimento();
    FechaBancoPrincipal();
    Conta(state, escritorio);
}
BENCHMARK(BM_AbreDeclaracao)->Arg(1)->Arg(2000)->Unit(benchmark::kMillisecond);

// The backup of every declaration into one folder.
void BM_CopiaTodas(benchmark::State &state) {
    Escritorio &escritorio = EscritorioDe(int(state.range(0)));
    escritorio.Abre();
    QList<QSqlRecord> registros;
    QSqlQuery q = Executa("SELECT * FROM DECLARACAO ORDER BY In_Declaracao");
    while (q.next())
        registros.append(q.record());
    for (auto _ : state) {
        QTemporaryDir destino;
        double livre = 1e12;
        CorridaCopias corrida;
        for (int i = 0; i < registros.size(); ++i)
            GravaCopiaSeguranca(destino.path(), registros[i], livre, int(registros.size()), nullptr,
                                &corrida);
        ConcluiCorridaCopias(corrida, int(registros.size()));
    }
    state.counters["declaracoes"] = double(registros.size());
    escritorio.caixa.exibidas.removeIf(
        [](const auto &c) { return c.texto.startsWith("Declara") && c.texto.contains("sucesso"); });
    FechaBancoPrincipal();
    Conta(state, escritorio);
}
BENCHMARK(BM_CopiaTodas)->Arg(1)->Arg(50)->Arg(500)->Iterations(1)->Unit(benchmark::kMillisecond);

// The restore of one declaration from the backup of every declaration: it replaces the
// declaration it was taken from.
void BM_RecuperaUmaDeTodas(benchmark::State &state) {
    Escritorio &escritorio = EscritorioDe(int(state.range(0)));
    escritorio.Abre();
    QTemporaryDir destino;
    {
        double livre = 1e12;
        CorridaCopias corrida;
        QSqlQuery q = Executa("SELECT * FROM DECLARACAO ORDER BY In_Declaracao");
        for (int i = 0; q.next(); ++i)
            GravaCopiaSeguranca(destino.path(), q.record(), livre, 2, nullptr, &corrida);
        ConcluiCorridaCopias(corrida, 2);
    }
    const QList<ItemListaCopia> itens = MontaListaCopias(destino.path());
    // The pages a restore writes and reads from the file: its work on disk, whatever the host's
    // pace (what flatness in time depends on).
    const auto paginas = [](int medida) {
        int atual = 0, maximo = 0;
        sqlite3_db_status(ConexaoSqlite(BaseDados), medida, &atual, &maximo, 1);
        return double(atual);
    };
    paginas(SQLITE_DBSTATUS_CACHE_WRITE);
    paginas(SQLITE_DBSTATUS_CACHE_MISS);
    for (auto _ : state)
        RecuperaCopiaSeguranca(itens.value(0), 0, 1);
    using benchmark::Counter;
    state.counters["paginas_escritas"] =
        Counter(paginas(SQLITE_DBSTATUS_CACHE_WRITE), Counter::kAvgIterations);
    state.counters["paginas_lidas"] =
        Counter(paginas(SQLITE_DBSTATUS_CACHE_MISS), Counter::kAvgIterations);
    state.counters["copias"] = double(itens.size());
    // The question whether to replace the declaration (answered Yes) and the notice of success.
    escritorio.caixa.exibidas.removeIf([](const auto &c) {
        return c.texto.contains("sucesso") || c.texto.startsWith("Esta declaração já existe");
    });
    FechaBancoPrincipal();
    Conta(state, escritorio);
}
BENCHMARK(BM_RecuperaUmaDeTodas)->Arg(1)->Arg(500)->Arg(2000)->Unit(benchmark::kMillisecond);

} // namespace
