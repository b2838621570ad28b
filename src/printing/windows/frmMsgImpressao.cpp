/*
 * Runs one print request behind a small dialog and decides where its documents go. Construction
 * lays out the box and arms a one-shot timer, whose handler runs the whole job in one call and
 * then accepts the dialog. The shared flags ImpressaoFichaCorrente and ImpressaoDeclaracaoCompleta
 * say what to print: they must be set before the form is built, and done() clears them. Cancelar
 * and Esc signal the running job instead of closing the form.
 */
#include "printing/windows/frmMsgImpressao.h"

#include "platform/ponteiro.h"
#include "printkit/arquivosPdf.h"
#include "printkit/paginaImpressao.h"
#include "printkit/trabalhosImpressao.h"
#include "printkit/windows/qtCaixaImpressao.h"
#include "shell/arvoreFichas.h"
#include "shell/estadoComandos.h"
#include "shell/windows/qtImpressora.h"
#include "store/ambiente.h"
#include "store/declaracaoCorrente.h"
#include "widgets/qtFormularios.h"

#include <QCoreApplication>
#include <QLabel>
#include <QPrinter>
#include <QPrinterInfo>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace zovi {

namespace {
constexpr int IntervaloImpressao = 100;
// At 15 twips a pixel: 3795 / 15 = 253 and 1725 / 15 = 115.
const QSize TamanhoJanela(253, 115); // 3795 x 1725 twips
} // namespace

NovoDocumento DocumentosImpressoraPrograma(QStringList *destinos) {
    if (const QString arquivo = ArquivoPdfImpressora(); !arquivo.isEmpty()) {
        // One file per declaration, named after what is printed and its CNPJ.
        return [arquivo, destinos]() -> std::unique_ptr<PaginaImpressao> {
            // Read when each document begins, not when the source is built, so every declaration
            // gets its own name: tab "05 " gives "Ficha05" before the CNPJ is added.
            const QString documento = ImpressaoFichaCorrente
                                          ? DocumentoPdf::Ficha + FichaCorrente.trimmed()
                                          : DocumentoPdf::Declaracao;
            const QString destino =
                ConfirmaArquivoPdf(arquivo, documento, RegDeclaracao.Nu_CNPJ.texto());
            // A null document means the user gave no file; nothing is added to destinos.
            if (destino.isEmpty())
                return nullptr;
            if (destinos && !destinos->contains(destino))
                destinos->append(destino);
            return std::make_unique<PaginaImpressao>(destino, TituloImpressao());
        };
    }
    if (QPrinterInfo::availablePrinterNames().isEmpty())
        return {};
    return [destinos] {
        const QString impressora = ImpressoraPrograma().printerName();
        if (destinos && !destinos->contains(impressora))
            destinos->append(impressora);
        // The job name must be set before PaginaImpressao begins painting, which starts the
        // printer's job.
        ImpressoraPrograma().setDocName(TituloImpressao());
        return std::make_unique<PaginaImpressao>(ImpressoraPrograma());
    };
}

// The address of destinos is taken before that member is constructed. This works because the
// source just stores the pointer and uses it when a document begins.
frmMsgImpressao::frmMsgImpressao(QWidget *parent)
    : frmMsgImpressao(DocumentosImpressoraPrograma(&destinos), parent) {
    impressoraPrograma = ArquivoPdfImpressora().isEmpty();
}

frmMsgImpressao::frmMsgImpressao(NovoDocumento fonte, QWidget *parent)
    : QDialog(parent), documentos(std::move(fonte)) {
    MolduraDialogo(this);
    const CaixaImpressao caixa =
        MontaCaixaImpressao(this, "frmMsgImpressao", "Imprimir Declaração", 11.25);
    Label1 = caixa.rotulo;
    CmdCancela = caixa.cancela;
    connect(CmdCancela, &QPushButton::clicked, this, &frmMsgImpressao::CmdCancela_Click);

    TmrImpressao = new QTimer(this);
    TmrImpressao->setSingleShot(true);
    connect(TmrImpressao, &QTimer::timeout, this, &frmMsgImpressao::TmrImpressao_Timer);
    // Comes last because it starts the timer created above.
    Form_Load();
}

void frmMsgImpressao::Form_Load() {
    setFixedSize(TamanhoJanela);
    CentralizaFormulario(this);
    if (ImpressaoFichaCorrente)
        setWindowTitle("Imprimir Ficha");
    else if (!ImpressaoDeclaracaoCompleta)
        setWindowTitle("Imprimir Pasta");
    form.CancelaImpressao = false;
    setCursor(Qt::WaitCursor);
    MontaArvoreFichas();
    form.PaginaImpressao = 0;
    // Leaves the constructor before the job starts, so the dialog can be shown first.
    TmrImpressao->start(IntervaloImpressao);
}

void frmMsgImpressao::TmrImpressao_Timer() {
    TmrImpressao->stop();
    // The events run below may deliver the timer again: the job starts once.
    if (iniciada)
        return;
    iniciada = true;
    QCoreApplication::processEvents();
    form.CancelaImpressao = false;
    const QString documento = ImpressaoFichaCorrente ? "Ficha " + FichaCorrente.trimmed()
                              : ImpressaoDeclaracaoCompleta
                                  ? QString::fromUtf8("Declaração")
                                  : QString::fromUtf8("Pastas da declaração");
    if (ExecutaImpressao(form, documentos) > 0 && !form.CancelaImpressao &&
        form.ErrosReportados == 0)
        AvisoBarraStatus(AvisoImpressao(documento, destinos));
    // From here reject() reaches QDialog instead of asking for another cancel.
    encerrando = true;
    accept();
}

// Esc presses Cancelar; the form itself closes only when its job ends.
void frmMsgImpressao::reject() {
    if (encerrando)
        QDialog::reject();
    else
        CmdCancela_Click();
}

// QDialog ends both accept() and reject() here, so the request flags are cleared on either path
// and do not leak into the next request.
void frmMsgImpressao::done(int resultado) {
    ImpressaoFichaCorrente = false;
    ImpressaoDeclaracaoCompleta = false;
    PonteiroPadrao();
    QDialog::done(resultado);
}

// The system printer's job needs its own abort, since PaginaImpressao::Aborta just ends the
// painter and drops a PDF.
void frmMsgImpressao::CmdCancela_Click() {
    if (impressoraPrograma && form.impressora)
        ImpressoraPrograma().abort();
    CancelaDocumento(form);
}

} // namespace zovi
