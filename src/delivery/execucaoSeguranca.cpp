#include "delivery/execucaoSeguranca.h"

#include "delivery/copiaSeguranca.h"
#include "delivery/pastasUsadas.h"
#include "platform/caixaMensagem.h"
#include "platform/unidades.h"
#include "store/erros.h"
#include "store/estadoPrograma.h"
#include "store/mascarasExibicao.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStorageInfo>

#include <algorithm>
#include <optional>

namespace zovi {

namespace {
// The share of a run of copies that its end (the syncs and the renames of the batch) takes, as
// measured over an office's 2,000 declarations: a twentieth.
constexpr double ParteConclusaoCopias = 5;

// The caption of the progress window with the declaration at hand, "n de N" in a run of many.
void MostraPosicao(JanelaSeguranca &janela, const char *acao, int indice, int quantidade) {
    if (quantidade > 1)
        janela.DefineLegenda(QString::fromUtf8(acao) + " cópia de segurança da declaração " +
                             QString::number(indice + 1) + " de " + QString::number(quantidade));
}

void LimpaSinais() {
    GravacaoCopiaCancelada = false;
    RecuperacaoCancelada = false;
    SegurancaInterrompida = false;
    ErroSegurancaRepetir = 0;
}
} // namespace

QString RaizPastaPrograma() {
    return QStorageInfo(DiretorioPrograma).rootPath();
}

bool PastaListavel(const QString &pasta) {
    const QDir dir(pasta);
    if (!dir.exists() || !dir.isReadable())
        return false;
    dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    return QFileInfo(pasta).isExecutable();
}

DestinoCopia::DestinoCopia()
    : tipoUnidade(TipoDaUnidade), pasta(PastaInicial(UsoPasta::CopiaSeguranca)) {
    EspacoLivreUnidade(pasta, EspacoLivreDestino, EspacoTotalDestino);
}

bool DestinoCopia::MudaUnidadeCopia(const QString &nova) {
    if (tipoUnidade(nova) == QString::number(TipoUnidade::CDROM)) {
        MostraCaixa("Unidade de CDROM selecionada. Impossível Gravar cópia de segurança nesta "
                    "unidade.",
                    Caixa::Critico, TituloAplicacao);
        pasta = RaizPastaPrograma();
        EspacoLivreUnidade(pasta, EspacoLivreDestino, EspacoTotalDestino);
        return false;
    }
    if (!PastaListavel(nova)) {
        MostraCaixa(TextoErroCopia(76), Caixa::Critico, TituloAplicacao);
        pasta = RaizPastaPrograma();
        EspacoLivreUnidade(pasta, EspacoLivreDestino, EspacoTotalDestino);
        return false;
    }
    pasta = nova;
    EspacoLivreUnidade(pasta, EspacoLivreDestino, EspacoTotalDestino);
    return true;
}

void ExecutaGravacaoCopias(const QString &pasta, const QList<QSqlRecord> &declaracoes,
                           JanelaSeguranca &janela) {
    QtdDeclaracoesSeguranca = 0;
    LimpaSinais();
    QCoreApplication::processEvents();
    EspacoLivreUnidade(pasta, EspacoLivreDestino, EspacoTotalDestino);
    const int quantidade = int(declaracoes.size());
    // The reading is prepared once for the run; should that fail, each copy reads and writes
    // on its own and reports the error as a single copy does.
    std::optional<CorridaCopias> corrida;
    try {
        corrida.emplace();
    } catch (const ErroZovi &) {
        corrida.reset();
    }
    // Each declaration an equal part of the bar, the run's end the last one.
    const double copias = ProgressoConcluido - (corrida ? ParteConclusaoCopias : 0);
    for (int i = 0; i < quantidade; ++i) {
        janela.MostraDeclaracao(TextosConfirmacao(declaracoes[i]));
        MostraPosicao(janela, "Gravando", i, quantidade);
        ParteProgresso parte(janela, copias * i / quantidade, copias * (i + 1) / quantidade);
        do {
            GravaCopiaSeguranca(pasta, declaracoes[i], EspacoLivreDestino, quantidade, &parte,
                                corrida ? &*corrida : nullptr);
            EspacoLivreUnidade(pasta, EspacoLivreDestino, EspacoTotalDestino);
        } while (ErroSegurancaRepetir != 0 && !GravacaoCopiaCancelada);
        if (SegurancaInterrompida)
            break;
        GravacaoCopiaCancelada = false;
    }
    // The copies written so far go in place, a stopped run's too.
    if (corrida) {
        ParteProgresso conclusao(janela, copias, ProgressoConcluido);
        ConcluiCorridaCopias(*corrida, quantidade, &conclusao);
    }
    InformaFimCorridaSeguranca(OperacaoGravacao, quantidade, &janela);
    GravacaoCopiaCancelada = RecuperacaoCancelada = false;
}

DadosConfirmacao DadosItemCopia(const ItemListaCopia &item) {
    return {item.nome, FormataMascara(item.cnpj, Mascara::CNPJ),
            item.situacao == "1" ? AnoExercicio : AnoCalendario,
            item.retificadora == "1" ? "Retificadora" : "Original"};
}

void ExecutaRecuperacaoCopias(const QList<ItemListaCopia> &itens, JanelaSeguranca &janela) {
    QtdDeclaracoesSeguranca = 0;
    LimpaSinais();
    QCoreApplication::processEvents();
    const int quantidade = int(itens.size());
    // Each file a part of the bar by its size: the lines it holds, its restore's work.
    QList<qint64> tamanhos;
    qint64 total = 0;
    for (const ItemListaCopia &item : itens)
        total += tamanhos.emplace_back(std::max<qint64>(1, QFileInfo(item.caminho).size()));
    qint64 antes = 0;
    for (int i = 0; i < quantidade; ++i) {
        janela.MostraDeclaracao(DadosItemCopia(itens[i]));
        MostraPosicao(janela, "Recuperando", i, quantidade);
        const double inicio = double(ProgressoConcluido) * antes / total;
        antes += tamanhos[i];
        ParteProgresso parte(janela, inicio, double(ProgressoConcluido) * antes / total);
        parte.Avanca(0, 1);
        if (!VerificaIntegridadeCopia(itens[i].caminho))
            continue; // its box named it
        do
            RecuperaCopiaSeguranca(itens[i], i, quantidade, &parte);
        while (ErroSegurancaRepetir != 0 && !RecuperacaoCancelada);
        if (SegurancaInterrompida)
            break;
    }
    InformaFimCorridaSeguranca(OperacaoRecuperacao, quantidade, &janela);
    GravacaoCopiaCancelada = RecuperacaoCancelada = false;
}

} // namespace zovi
