// Verifies the large fully filled declaration, and prints the report of a run with many
// pending issues.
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

// One program folder with the large declaration, made once.
struct AmbienteVerificacao {
    AmbienteVerificacao() {
        QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
        DefineCaixa(&caixa);
        DefineMontagemIndiceFichas(MontaArvoreFichas);
        DiretorioPrograma = pasta.Caminho();
        MontaCredenciaisBanco();
        AbreBancoPrincipal();
        teste::PreparaMotorFichas();
        chave = teste::CriaDeclaracaoCheia(teste::PerfilCompleto(1));
    }
    void TornaCorrente() {
        CarregaDeclaracaoPorChave(chave);
        teste::DefineRegistrosCorrentes(chave);
    }

    teste::PastaProgramaTemporaria pasta;
    CaixaRoteirizada caixa;
    qint64 chave = 0;
};

AmbienteVerificacao &AmbienteVerificacaoUnico() {
    static AmbienteVerificacao ambiente;
    return ambiente;
}

void BM_VerificaPendencias(benchmark::State &state) {
    AmbienteVerificacao &ambiente = AmbienteVerificacaoUnico();
    ambiente.TornaCorrente();
    SemProgresso progresso;
    int pendencias = 0;
    for (auto _ : state)
        pendencias = VerificaPendencias(progresso);
    state.counters["pendencias"] = pendencias;
    if (!ambiente.caixa.exibidas.isEmpty())
        state.SkipWithError(ambiente.caixa.exibidas.first().texto.toStdString().c_str());
}
BENCHMARK(BM_VerificaPendencias)->Unit(benchmark::kMillisecond);

// Argument: the number of findings of the run printed.
void BM_ImprimeRelatorioPendencias(benchmark::State &state) {
    AmbienteVerificacao &ambiente = AmbienteVerificacaoUnico();
    ambiente.TornaCorrente();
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
    state.counters["pendencias"] = quantidade;
    if (!ambiente.caixa.exibidas.isEmpty())
        state.SkipWithError(ambiente.caixa.exibidas.first().texto.toStdString().c_str());
}
BENCHMARK(BM_ImprimeRelatorioPendencias)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond);

} // namespace
