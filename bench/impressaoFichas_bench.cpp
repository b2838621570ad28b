// Prints every folder of the large fully filled declaration through the driver to one PDF; and
// the sheets that have printers of their own with the blank templates.
#include "support/baseTeste.h"
#include "support/declaracaoCompleta.h"
#include "support/declaracaoVerificacao.h"

#include "platform/caixaMensagem.h"
#include "platform/grupoTrabalho.h"
#include "printing/jobs/impressaoPastas.h"
#include "printing/paginaFicha.h"
#include "printing/sheets/fichaEmBranco.h"
#include "printing/sheets/fichaRet.h"
#include "printing/sheets/fichaSocios.h"
#include "printing/sheets/fichasCadastrais.h"
#include "printing/sheets/fichasComercioExterior.h"
#include "printing/sheets/fichasEstabelecimento.h"
#include "printing/sheets/fichasExterior.h"
#include "printing/sheets/fichasLista.h"
#include "printing/sheets/impressorasInstaladas.h"
#include "printkit/paginaImpressao.h"
#include "shell/arvoreFichas.h"
#include "shell/estadoComandos.h"
#include "store/alteracaoCaracteristicas.h"
#include "store/bancoDados.h"
#include "store/consulta.h"
#include "store/declaracaoCorrente.h"
#include "store/estadoPrograma.h"

#include <benchmark/benchmark.h>

#include <QLocale>
#include <QTemporaryDir>

#include <functional>

using namespace zovi;

namespace {

// Fills one full declaration in a temporary program folder. The sheet index and the sheet printers
// are registered before the declaration is made, and chave keeps its key for both benchmarks.
struct AmbienteImpressao {
    AmbienteImpressao() {
        QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
        DefineCaixa(&caixa);
        DefineMontagemIndiceFichas(MontaArvoreFichas);
        InstalaImpressorasFichas();
        DiretorioPrograma = pasta.Caminho();
        MontaCredenciaisBanco();
        AbreBancoPrincipal();
        teste::PreparaMotorFichas();
        chave = teste::CriaDeclaracaoCheia(teste::PerfilCompleto(1));
    }
    teste::PastaProgramaTemporaria pasta;
    CaixaRoteirizada caixa;
    qint64 chave = 0;
};

// One database for both benchmarks.
AmbienteImpressao &AmbienteComum() {
    // Made on the first call and kept until the program ends, so whichever benchmark runs first
    // pays for it, before its timed loop.
    static AmbienteImpressao ambiente;
    return ambiente;
}

// The rows of a sheet's table of the declaration, in the sheet's order.
RegistrosImpressao Linhas(const QString &tabela, const QString &ordem, qint64 chave,
                          const QString &filtro = {}) {
    // Table, filter and order become part of the SQL text, so they must be fixed names from this
    // code; only the key is bound. A filter has to begin with " AND", as it follows the first
    // condition directly.
    RegistrosImpressao linhas;
    QSqlQuery consulta = Executa("SELECT * FROM " + NomeTabela(tabela) +
                                     " WHERE In_Declaracao = ?" + filtro + " ORDER BY " + ordem,
                                 {chave});
    while (consulta.next())
        linhas.registros.append(consulta.record());
    return linhas;
}

void BM_ImprimeFichasProprias(benchmark::State &state) {
    AmbienteImpressao &ambiente = AmbienteComum();
    // The current declaration is global state, so each benchmark loads it again rather than count
    // on the other.
    CarregaDeclaracaoPorChave(ambiente.chave);
    teste::DefineRegistrosCorrentes(ambiente.chave);
    QSqlQuery declaracao =
        Executa("SELECT * FROM DECLARACAO WHERE In_Declaracao = ?", {ambiente.chave});
    // Stays on its single row, so record() can be taken again in every pass.
    declaracao.next();
    const qint64 chave = ambiente.chave;
    // Pairs a table, its order and filter with the printer that takes the rows; std::function lets
    // plain functions and lambdas that fix a sheet code share one list.
    struct Lista {
        QString tabela, ordem, filtro;
        std::function<void(FormImpressao &)> imprime;
    };
    // Sheets 49, 50A and 50B read the same table without a filter, so each printer receives all
    // its rows and is told the sheet by code. Sheets 39 and 41 instead share a table split by
    // In_Ficha.
    const QList<Lista> listas = {
        {"REPRESENTANTE_RESPONSAVEL", "In_Declaracao", {}, ImprimeFicha03},
        {"PJ_CALCULO_RET", "N", {}, ImprimeFicha19},
        {"IPI_ESTABELECIMENTOS", "Nu_CNPJ_Estabelecimento", {}, ImprimeFicha28},
        {"TC_ENTRADAS_SAIDAS_EXTERIOR", "Nu_Ordem", " AND In_Ficha = '39'",
         [](FormImpressao &f) { ImprimeOperacoesTC(f, "39"); }},
        {"TC_ENTRADAS_SAIDAS_EXTERIOR", "Nu_Ordem", " AND In_Ficha = '41'",
         [](FormImpressao &f) { ImprimeOperacoesTC(f, "41"); }},
        {"LE_LUCROS_EXTERIOR", "No_Empresa", {}, ImprimeFicha43},
        {"PJ_DIRIGENTES_SOCIOS_TITULAR",
         "N",
         {},
         [](FormImpressao &f) { ImprimeFichaSocios(f, "49"); }},
        {"PJ_DIRIGENTES_SOCIOS_TITULAR",
         "N",
         {},
         [](FormImpressao &f) { ImprimeFichaSocios(f, "50A"); }},
        {"PJ_DIRIGENTES_SOCIOS_TITULAR",
         "N",
         {},
         [](FormImpressao &f) { ImprimeFichaSocios(f, "50B"); }},
        {"PJ_COLIGADAS_CONTROLADAS", "N", {}, ImprimeFicha51},
        {"PJ_DADOS_SUCESSORAS", "N", {}, ImprimeFicha52},
        {"PJ_IR_FONTE", "N", {}, ImprimeFicha53},
        {"PJ_BENS_EXTERIOR", "Nu_Ordem", {}, ImprimeFicha54},
        {"PJ_FUNDOS_CLUBES_INVESTIMENTO", "N", {}, ImprimeFicha55},
    };
    const QStringList modelos = {"19", "28", "32", "33",  "34",  "35", "37", "39", "40", "41", "42",
                                 "43", "44", "49", "50A", "50B", "51", "52", "53", "54", "55"};
    QTemporaryDir pasta;
    int paginas = 0;
    for (auto _ : state) {
        PaginaImpressao impressora(pasta.filePath("fichas.pdf"));
        impressora.DefineFonte("Courier New", 11);
        // Printer and form are made anew per pass; the form is declared second and so destroyed
        // first, before the printer it points to.
        FormImpressao form;
        form.impressora = &impressora;
        form.RsDeclaracao = declaracao.record();
        ImprimeFicha01(form);
        ImprimeFicha02(form);
        for (const Lista &lista : listas) {
            // The rows are queried inside the timed loop, so reading them is part of the measure.
            form.RsFicha = Linhas(lista.tabela, lista.ordem, chave, lista.filtro);
            if (!form.RsFicha.Vazio())
                lista.imprime(form);
        }
        for (const QString &ficha : modelos)
            ImprimeFichaEmBranco(form, ficha);
        impressora.Termina();
        // Read after Termina and overwritten per pass, so the counter shows the last pass.
        paginas = impressora.Pagina();
    }
    state.counters["paginas"] = paginas;
    // No message is expected while printing. The list is shared by both benchmarks and not emptied
    // here, so a message from the setup or from the other one fails this run as well.
    if (!ambiente.caixa.exibidas.isEmpty())
        state.SkipWithError(ambiente.caixa.exibidas.first().texto.toStdString().c_str());
}
BENCHMARK(BM_ImprimeFichasProprias)->Unit(benchmark::kMillisecond);

void BM_ImprimeTodasAsPastas(benchmark::State &state) {
    AmbienteImpressao &ambiente = AmbienteComum();
    CarregaDeclaracaoPorChave(ambiente.chave);
    teste::DefineRegistrosCorrentes(ambiente.chave);
    ImpressaoFichaCorrente = false;
    QSqlQuery declaracao =
        Executa("SELECT * FROM DECLARACAO WHERE In_Declaracao = ?", {ambiente.chave});
    declaracao.next();
    QTemporaryDir pasta;
    int paginas = 0;
    for (auto _ : state) {
        PaginaImpressao impressora(pasta.filePath("declaracao.pdf"));
        impressora.DefineFonte("Courier New", 11);
        FormImpressao form;
        form.impressora = &impressora;
        form.RsDeclaracao = declaracao.record();
        // One call covers the whole declaration; unlike the other benchmark, no rows are put in
        // RsFicha here.
        Imprime_Pastas(form, "TODAS");
        impressora.Termina();
        paginas = impressora.Pagina();
    }
    state.counters["paginas"] = paginas;
    if (!ambiente.caixa.exibidas.isEmpty())
        state.SkipWithError(ambiente.caixa.exibidas.first().texto.toStdString().c_str());
}
BENCHMARK(BM_ImprimeTodasAsPastas)->Unit(benchmark::kMillisecond);

} // namespace
