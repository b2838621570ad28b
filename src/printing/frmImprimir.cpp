#include "printing/frmImprimir.h"

#include "platform/ponteiro.h"
#include "printing/trabalhosImpressao.h"
#include "shell/qtImpressora.h"
#include "store/qtFormularios.h"

#include <QLabel>
#include <QPrinter>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace zovi {

namespace {
constexpr int IntervaloImpressao = 200;
const QSize TamanhoJanela(250, 124); // 3750 x 1860 twips
} // namespace

frmImprimir::frmImprimir(QWidget *parent)
    : frmImprimir(ImpressoraInstalada() ? &ImpressoraPrograma() : nullptr, parent) {
    impressoraPrograma = dispositivo != nullptr;
}

frmImprimir::frmImprimir(QPagedPaintDevice *dispositivoImpressao, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      dispositivo(dispositivoImpressao) {
    setObjectName("frmImprimir");
    setWindowTitle("Impressão");
    setModal(true);
    setAutoFillBackground(true);
    QPalette paleta = palette();
    paleta.setColor(QPalette::Window, QColor(0xC0, 0xC0, 0xC0));
    setPalette(paleta);

    Label1 = new QLabel("Imprimindo...", this);
    Label1->setObjectName("Label1");
    Label1->setFont(QFont("Arial", 9.75, QFont::Bold));
    Label1->setStyleSheet("color: #000080;");
    Label1->setAlignment(Qt::AlignCenter);
    CmdCancela = new QPushButton("&Cancelar", this);
    CmdCancela->setObjectName("CmdCancela");
    CmdCancela->setFont(QFont("Arial", 9, QFont::Bold));
    CmdCancela->setDefault(true);
    CmdCancela->setCursor(Qt::ArrowCursor);
    connect(CmdCancela, &QPushButton::clicked, this, &frmImprimir::CmdCancela_Click);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(Label1);
    layout->addWidget(CmdCancela, 0, Qt::AlignHCenter);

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

void frmImprimir::TmrImpressao_Timer() {
    TmrImpressao->stop();
    ExecutaTrabalhoImpressao(TipoImpressao, dispositivo);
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
