#include "printkit/windows/frmImprimir.h"

#include "fileformat/registrosRecibo.h"
#include "platform/caixaMensagem.h"
#include "platform/ponteiro.h"
#include "printkit/arquivosPdf.h"
#include "printkit/paginaImpressao.h"
#include "printkit/trabalhosImpressao.h"
#include "printkit/windows/qtCaixaImpressao.h"
#include "shell/windows/qtImpressora.h"
#include "store/ambiente.h"
#include "store/declaracaoCorrente.h"
#include "store/erros.h"
#include "store/estadoPrograma.h"
#include "store/textoErro.h"
#include "widgets/qtFormularios.h"

#include <QLabel>
#include <QPdfWriter>
#include <QPrinter>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace zovi {

namespace {
constexpr int IntervaloImpressao = 200;
const QSize TamanhoJanela(250, 124); // 3750 x 1860 twips

// A printer that prints to a file: the job draws into a PDF, titled so, that takes the file's
// name only when it is whole and the job was neither cancelled nor failed.
void ImprimeEmArquivo(const QString &arquivo, const QString &titulo) {
    try {
        SaidaPdf saida(arquivo, ImpressoraPrograma().pageLayout());
        saida.Dispositivo().setTitle(titulo);
        ExecutaTrabalhoImpressao(TipoImpressao, &saida.Dispositivo());
        if (ImpressaoCancelada)
            saida.Descarta();
        else
            saida.Conclui();
    } catch (const ErroZovi &erro) {
        ImpressaoCancelada = true;
        MostraCaixa(TextoDoErro(erro.Numero, erro.Descricao), Caixa::Critico, TituloAplicacao);
    }
}

// What the job prints, for the notice at its end.
QString NomeTrabalho() {
    switch (TipoImpressao) {
    case Impressao::Recibo:
        return "Recibo de entrega";
    case Impressao::ErrosImportacao:
        return QString::fromUtf8("Erros da importação");
    default:
        return QString::fromUtf8("Relatório de pendências");
    }
}

// The CNPJ the job's document is about: the receipt's, else the current declaration's.
QString CnpjTrabalho() {
    return TipoImpressao == Impressao::Recibo ? RegReciboIdentificacao.Nu_CNPJ.texto()
                                              : RegDeclaracao.Nu_CNPJ.texto();
}

// The job's document as its PDF file is named.
QString DocumentoTrabalho() {
    switch (TipoImpressao) {
    case Impressao::Recibo:
        return DocumentoPdf::Recibo;
    case Impressao::ErrosImportacao:
        return DocumentoPdf::ErrosImportacao;
    default:
        return DocumentoPdf::Pendencias;
    }
}

QString TituloTrabalho() {
    return TituloDocumento(NomeTrabalho(), CnpjTrabalho());
}
} // namespace

frmImprimir::frmImprimir(QWidget *parent)
    : frmImprimir(ImpressoraInstalada() ? &ImpressoraPrograma() : nullptr, parent) {
    impressoraPrograma = dispositivo != nullptr;
}

frmImprimir::frmImprimir(QPagedPaintDevice *dispositivoImpressao, QWidget *parent)
    : QDialog(parent), dispositivo(dispositivoImpressao) {
    MolduraDialogo(this);
    const CaixaImpressao caixa = MontaCaixaImpressao(this, "frmImprimir", "Impressão", 9.75);
    Label1 = caixa.rotulo;
    CmdCancela = caixa.cancela;
    connect(CmdCancela, &QPushButton::clicked, this, &frmImprimir::CmdCancela_Click);

    TmrImpressao = new QTimer(this);
    TmrImpressao->setSingleShot(true);
    connect(TmrImpressao, &QTimer::timeout, this, &frmImprimir::TmrImpressao_Timer);
    Form_Load();
}

void frmImprimir::Form_Load() {
    setFixedSize(TamanhoJanela);
    CentralizaFormulario(this);
    ImpressaoCancelada = false;
    if (TipoImpressao == Impressao::Pendencias || TipoImpressao == Impressao::ErrosImportacao)
        setWindowTitle("Impressão de Pendências");
    else
        setWindowTitle("Impressão do Recibo");
    TmrImpressao->start(IntervaloImpressao);
}

// The program's printer set to a PDF file: the document goes to a file of its own, named after
// it and its CNPJ; "" when the user declines it.
QString frmImprimir::ArquivoPdfTrabalho() const {
    return ConfirmaArquivoPdf(ArquivoPdfImpressora(), DocumentoTrabalho(), CnpjTrabalho());
}

void frmImprimir::TmrImpressao_Timer() {
    TmrImpressao->stop();
    QString destino;
    if (impressoraPrograma && !ArquivoPdfImpressora().isEmpty()) {
        destino = ArquivoPdfTrabalho();
        if (!destino.isEmpty())
            ImprimeEmArquivo(destino, TituloTrabalho());
        else
            ImpressaoCancelada = true;
    } else {
        if (impressoraPrograma) {
            destino = ImpressoraPrograma().printerName();
            ImpressoraPrograma().setDocName(TituloTrabalho());
        }
        ExecutaTrabalhoImpressao(TipoImpressao, dispositivo);
    }
    if (dispositivo && !ImpressaoCancelada)
        AvisoBarraStatus(AvisoImpressao(NomeTrabalho(),
                                        destino.isEmpty() ? QStringList() : QStringList{destino}));
    PonteiroPadrao();
    encerrando = true;
    accept();
}

// Esc presses Cancelar; the box itself closes only when its job ends.
void frmImprimir::reject() {
    if (encerrando)
        QDialog::reject();
    else
        CmdCancela_Click();
}

void frmImprimir::CmdCancela_Click() {
    ImpressaoCancelada = true;
    if (impressoraPrograma)
        ImpressoraPrograma().abort();
}

} // namespace zovi
