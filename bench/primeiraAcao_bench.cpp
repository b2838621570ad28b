// The first action after a start, each in a fresh process (processoFrio.h): the first
// recalculation of a filled declaration that writes what it computes (the rows that
// BM_RecalculaDeclaracaoQueGrava writes), and the first write + import of the large form-1
// declaration (as BM_GravaEImportaDeclaracaoCheia). Beside each, the same operation run again
// warm in that child: primeira_* and quente_* are the medians over five children of the
// instructions (user mode, Minstr), times (ms; in user and kernel mode beside) and page faults;
// razao_fria is first over warm in instructions, razao_fria_tempo in time. Before the first
// recalculation, abertura_* is the program's start and the declaration's opening in that child
// (what is done once there is not in the first run). The benchmark's time is the first run's
// median.
#include "gravaEImporta.h"
#include "processoFrio.h"
#include "restauracaoTabelas.h"
#include "soleiraEscritas.h"
#include "support/baseTeste.h"
#include "support/declaracaoCompleta.h"
#include "support/declaracaoVerificacao.h"
#include "support/gravacaoSemTela.h"

#include "delivery/gravacaoDeclaracao.h"
#include "import/importacaoDeclaracao.h"
#include "import/leituraEmCurso.h"
#include "platform/caixaMensagem.h"
#include "platform/grupoTrabalho.h"
#include "platform/pastaPrograma.h"
#include "sheets/engine/percursoFichas.h"
#include "sheets/engine/recalculoDeclaracao.h"
#include "shell/arvoreFichas.h"
#include "store/alteracaoCaracteristicas.h"
#include "store/bancoDados.h"
#include "store/consulta.h"
#include "store/declaracaoCorrente.h"
#include "store/dicionarioFichas.h"
#include "store/erros.h"
#include "store/estadoPrograma.h"
#include "store/instrucaoSqlite.h"
#include "store/tabelasDeclaracao.h"

#include <benchmark/benchmark.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLocale>
#include <QTemporaryDir>

#include <sys/resource.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

using namespace zovi;

namespace zovi::bench {

namespace {

constexpr int Filhos = 5;
const char *const ArquivosPasta[] = {ArquivoBanco, ArquivoGrupoTrabalho, ArquivoConfiguracao};
const QString ArquivoEstado = "estado_inicial.mdb";

// The program's work set up in the child as a start and the opening of a declaration leave it
// (the steps the benchmarks over a declaration take).
void IniciaPrograma(const QString &pasta, CaixaRoteirizada &caixa) {
    QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
    DefineCaixa(&caixa);
    DefineMontagemIndiceFichas(MontaArvoreFichas);
    DiretorioPrograma = pasta;
    MontaCredenciaisBanco();
    AbreBancoPrincipal();
    teste::PreparaMotorFichas();
    CarregaTabelasFichas();
    AnoCalendario = "2004";
    AnoExercicio = "2005";
}

void AbreDeclaracao(qint64 chave) {
    CarregaDeclaracaoPorChave(chave);
    teste::DefineRegistrosCorrentes(chave);
    // As the main window opens a declaration's environment.
    MontaArvoreFichas();
    PreparaFichasDoPercurso();
}

// Instructions and time of a run; the time in user and kernel mode and the page faults
// (getrusage) tell what the instructions leave out.
struct Medida {
    double instrucoes = 0;
    double ms = 0;
    double usuarioMs = 0;
    double sistemaMs = 0;
    double faltas = 0;
};
Medida Mede(ContadorInstrucoes &contador, const char *rotulo,
            const std::function<void()> &executa) {
    const auto uso = [] {
        rusage r{};
        getrusage(RUSAGE_SELF, &r);
        return r;
    };
    const auto ms = [](const timeval &t) { return t.tv_sec * 1e3 + t.tv_usec / 1e3; };
    const rusage antes = uso();
    QElapsedTimer relogio;
    relogio.start();
    contador.Inicia();
    executa();
    const auto instrucoes = contador.Para(rotulo);
    const double decorrido = relogio.nsecsElapsed() / 1e6;
    const rusage depois = uso();
    return {double(instrucoes), decorrido, ms(depois.ru_utime) - ms(antes.ru_utime),
            ms(depois.ru_stime) - ms(antes.ru_stime),
            double(depois.ru_minflt + depois.ru_majflt - antes.ru_minflt - antes.ru_majflt)};
}

void RelataMedidas(const Medida &primeira, const Medida &quente,
                   QHash<QString, double> valores = {}) {
    for (const auto &[nome, m] : {std::pair{QString("primeira"), primeira}, {"quente", quente}}) {
        valores.insert(nome + "_instr", m.instrucoes);
        valores.insert(nome + "_ms", m.ms);
        valores.insert(nome + "_usuario_ms", m.usuarioMs);
        valores.insert(nome + "_sistema_ms", m.sistemaMs);
        valores.insert(nome + "_faltas", m.faltas);
    }
    Relata(valores);
}

// The boxes shown but the fixture's expected one (its second foreign company has no result
// rows: sheet 44 says so).
QString BoxInesperada(const CaixaRoteirizada &caixa) {
    for (const auto &exibida : caixa.exibidas)
        if (!exibida.texto.endsWith("ficha 44"))
            return exibida.texto;
    return {};
}

void Recalcula() {
    int gravar = -1;
    Recalcula_Declaracao(gravar);
}

// Child: a declaration of the form never recalculated in the folder's database, a copy of that
// database beside it, and the tables its first recalculation writes. Arguments: folder, form.
int PreparaRecalculo(const QStringList &argumentos) {
    const QString pasta = argumentos.value(0);
    CaixaRoteirizada caixa;
    IniciaPrograma(pasta, caixa);
    const qint64 chave =
        teste::CriaDeclaracaoCompleta(teste::PerfilCompleto(argumentos.value(1).toInt()));
    AbreDeclaracao(chave);
    if (!CopiaBanco(ConexaoSqlite(BaseDados), QDir(pasta).filePath(ArquivoEstado))) {
        RelataErro("the database could not be copied");
        return 1;
    }
    GravadorEscritas gravador(ConexaoSqlite(BaseDados));
    Recalcula();
    const EscritasGravadas gravadas = gravador.Encerra();
    FechaBancoPrincipal();
    QStringList tabelas;
    for (const std::string &t : gravadas.Tabelas())
        tabelas.append(QString::fromStdString(t));
    QFile lista(QDir(pasta).filePath("tabelas.txt"));
    if (!lista.open(QIODevice::WriteOnly) || lista.write(tabelas.join(',').toUtf8()) < 0) {
        RelataErro("the list of tables could not be written");
        return 1;
    }
    Relata({{"chave", double(chave)}, {"alteracoes", double(gravadas.alteracoes)}});
    return 0;
}

// Child: the first recalculation after the start, then the same rows restored (untimed) and
// the recalculation run again. Arguments: folder, key, the file of the state, the tables.
int MedeRecalculo(const QStringList &argumentos) {
    const QString pasta = argumentos.value(0);
    const qint64 chave = argumentos.value(1).toLongLong();
    std::vector<std::string> tabelas;
    for (const QString &t : argumentos.value(3).split(',', Qt::SkipEmptyParts))
        tabelas.push_back(t.toStdString());
    CaixaRoteirizada caixa;
    ContadorInstrucoes contador;
    const Medida abertura = Mede(contador, "abertura", [&] {
        IniciaPrograma(pasta, caixa);
        AbreDeclaracao(chave);
    });
    sqlite3 *banco = ConexaoSqlite(BaseDados);
    // Made before the first run: its temporary tables change the schema.
    RestauracaoTabelas restauracao(tabelas, argumentos.value(2));
    sqlite3_int64 antes = sqlite3_total_changes64(banco);
    const Medida primeira = Mede(contador, "primeira", Recalcula);
    const sqlite3_int64 alteracoesPrimeira = sqlite3_total_changes64(banco) - antes;
    restauracao.Restaura();
    antes = sqlite3_total_changes64(banco);
    const Medida quente = Mede(contador, "quente", Recalcula);
    const sqlite3_int64 alteracoesQuente = sqlite3_total_changes64(banco) - antes;
    if (const QString texto = BoxInesperada(caixa); !texto.isEmpty()) {
        RelataErro(texto);
        return 1;
    }
    if (alteracoesPrimeira != alteracoesQuente) {
        RelataErro("the warm run did not change the rows the first one did");
        return 1;
    }
    RelataMedidas(primeira, quente,
                  {{"alteracoes", double(alteracoesPrimeira)},
                   {"abertura_instr", abertura.instrucoes},
                   {"abertura_ms", abertura.ms}});
    return 0;
}

// Child: the large form-1 declaration that the import takes back, in the folder's database.
// Argument: folder.
int PreparaIdaVolta(const QStringList &argumentos) {
    CaixaRoteirizada caixa;
    IniciaPrograma(argumentos.value(0), caixa);
    const qint64 chave = teste::CriaDeclaracaoCheiaImportavelDigitada();
    FechaBancoPrincipal();
    Relata({{"chave", double(chave)}});
    return 0;
}

// Child: the first write + import after the start (the declaration open), then the same again
// over the declaration imported. Arguments: folder, key.
int MedeIdaVolta(const QStringList &argumentos) {
    qint64 chave = argumentos.value(1).toLongLong();
    CaixaRoteirizada caixa;
    IniciaPrograma(argumentos.value(0), caixa);
    DefinePainelImportacao(nullptr);
    teste::GravacaoSemTela dialogo;
    QString falha;
    const auto executa = [&] {
        caixa.exibidas.clear();
        caixa.respostas = {Caixa::RespSim};
        LeituraEmCurso leitura;
        const bool gravado = GravaEImporta(dialogo, leitura);
        if (!gravado || leitura.ImportacaoRejeitada || leitura.IdDeclaracaoImportada == 0)
            falha = caixa.exibidas.isEmpty() ? QString("no message") : caixa.exibidas.last().texto;
        chave = leitura.IdDeclaracaoImportada;
    };
    ContadorInstrucoes contador;
    AbreDeclaracao(chave);
    const Medida primeira = Mede(contador, "primeira", executa);
    AbreDeclaracao(chave);
    const Medida quente = falha.isEmpty() ? Mede(contador, "quente", executa) : Medida{};
    if (!falha.isEmpty()) {
        RelataErro("the round trip failed: " + falha);
        return 1;
    }
    RelataMedidas(primeira, quente);
    LimpaDeclaracaoCorrente();
    FechaBancoPrincipal();
    return 0;
}

// A folder of its own for a child, with the program's files of `origem` (the database from
// `banco`, when given).
bool CopiaPasta(const QString &origem, const QString &destino, const QString &banco = {}) {
    for (const char *nome : ArquivosPasta) {
        const QString de =
            banco.isEmpty() || QString(nome) != ArquivoBanco ? QDir(origem).filePath(nome) : banco;
        if (!QFile::copy(de, QDir(destino).filePath(nome)))
            return false;
    }
    return true;
}

double Mediana(std::vector<RelatoFilho> &relatos, const QString &nome) {
    std::vector<double> valores;
    for (const RelatoFilho &r : relatos)
        valores.push_back(r.Valor(nome));
    std::sort(valores.begin(), valores.end());
    return valores[valores.size() / 2];
}

// Runs the measuring child five times, each in a copy of the prepared folder, and reports
// the medians. Without the processor's counter, the instructions come from one more child run
// under callgrind (its counts do not vary from run to run).
void MedeFilhos(benchmark::State &state, const QString &trabalho, const QString &preparada,
                const QStringList &argumentos, const QString &banco = {}) {
    std::vector<RelatoFilho> relatos;
    const auto roda = [&](bool contado) {
        QTemporaryDir pasta;
        if (!CopiaPasta(preparada, pasta.path(), banco)) {
            state.SkipWithError("the program folder could not be copied");
            return false;
        }
        RelatoFilho relato = RodaFilho(trabalho, QStringList{pasta.path()} + argumentos, contado);
        if (!relato.erro.isEmpty()) {
            state.SkipWithError(relato.erro.toStdString().c_str());
            return false;
        }
        relatos.push_back(std::move(relato));
        return true;
    };
    for (auto _ : state) {
        for (int i = 0; i < Filhos; ++i)
            if (!roda(false))
                return;
        state.SetIterationTime(Mediana(relatos, "primeira_ms") / 1000);
    }
    for (const char *medida : {"ms", "usuario_ms", "sistema_ms", "faltas"})
        for (const char *vez : {"primeira_", "quente_"})
            state.counters[std::string(vez) + medida] = Mediana(relatos, QString(vez) + medida);
    if (relatos.front().valores.contains("abertura_ms"))
        state.counters["abertura_ms"] = Mediana(relatos, "abertura_ms");
    if (state.counters["quente_ms"] > 0)
        state.counters["razao_fria_tempo"] =
            state.counters["primeira_ms"] / state.counters["quente_ms"];
    if (!ContadorDoProcessador()) {
        relatos.clear();
        if (!roda(true))
            return;
    }
    const double primeira = Mediana(relatos, "primeira_instr");
    const double quente = Mediana(relatos, "quente_instr");
    if (relatos.front().valores.contains("abertura_instr"))
        state.counters["abertura_Minstr"] = Mediana(relatos, "abertura_instr") / 1e6;
    state.counters["primeira_Minstr"] = primeira / 1e6;
    state.counters["quente_Minstr"] = quente / 1e6;
    if (primeira > 0 && quente > 0)
        state.counters["razao_fria"] = primeira / quente;
}

// Argument: the form of taxation.
void BM_PrimeiroRecalculoQueGrava(benchmark::State &state) {
    teste::PastaProgramaTemporaria preparada;
    const RelatoFilho preparo =
        RodaFilho("prepara_recalculo", {preparada.Caminho(), QString::number(state.range(0))});
    QFile lista(QDir(preparada.Caminho()).filePath("tabelas.txt"));
    if (!preparo.erro.isEmpty() || !lista.open(QIODevice::ReadOnly)) {
        state.SkipWithError(("the preparation failed: " + preparo.erro).toStdString().c_str());
        return;
    }
    const QString estado = QDir(preparada.Caminho()).filePath(ArquivoEstado);
    MedeFilhos(state, "recalculo", preparada.Caminho(),
               {QString::number(qint64(preparo.Valor("chave"))), estado,
                QString::fromUtf8(lista.readAll())},
               estado);
    state.counters["total_changes"] = preparo.Valor("alteracoes");
}
BENCHMARK(BM_PrimeiroRecalculoQueGrava)
    ->Arg(1)
    ->ArgName("forma")
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

void BM_PrimeiraGravacaoEImportacao(benchmark::State &state) {
    teste::PastaProgramaTemporaria preparada;
    const RelatoFilho preparo = RodaFilho("prepara_ida_volta", {preparada.Caminho()});
    if (!preparo.erro.isEmpty()) {
        state.SkipWithError(("the preparation failed: " + preparo.erro).toStdString().c_str());
        return;
    }
    MedeFilhos(state, "ida_volta", preparada.Caminho(),
               {QString::number(qint64(preparo.Valor("chave")))});
}
BENCHMARK(BM_PrimeiraGravacaoEImportacao)
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

} // namespace

int ExecutaFilho(int argc, char **argv) {
    if (argc < 3 || QString(argv[1]) != "--processo_frio")
        return -1;
    const QString trabalho = argv[2];
    QStringList argumentos;
    for (int i = 3; i < argc; ++i)
        argumentos.append(QString::fromLocal8Bit(argv[i]));
    try {
        if (trabalho == "prepara_recalculo")
            return PreparaRecalculo(argumentos);
        if (trabalho == "recalculo")
            return MedeRecalculo(argumentos);
        if (trabalho == "prepara_ida_volta")
            return PreparaIdaVolta(argumentos);
        if (trabalho == "ida_volta")
            return MedeIdaVolta(argumentos);
        RelataErro("no such work: " + trabalho);
    } catch (const ErroZovi &erro) {
        RelataErro(erro.Descricao);
    } catch (const std::exception &erro) {
        RelataErro(QString::fromUtf8(erro.what()));
    }
    return 1;
}

} // namespace zovi::bench
