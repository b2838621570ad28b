#include "printing/windows/frmImprimirRecibo.h"

#include "delivery/confirmacaoGravacao.h"
#include "delivery/windows/frmMostraDclaGerada.h"
#include "platform/unidades.h"
#include "printing/receipt/unidadesRecibo.h"
#include "shell/estadoComandos.h"
#include "shell/windows/frmAjuda.h"
#include "widgets/qtFormularios.h"

#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace zovi {

namespace {
constexpr int AjudaTransmissao = 6007;
constexpr int AjudaRecibo = 6010;
const QSize TamanhoJanela(447, 202); // 6705 x 3030 twips
} // namespace

frmImprimirRecibo::frmImprimirRecibo(QWidget *parent) : QDialog(parent) {
    MolduraDialogo(this);
    setObjectName("frmImprimirRecibo");
    setWindowTitle("Imprimir Recibo");
    setModal(true);
    setAutoFillBackground(true);
    QPalette paleta = palette();
    paleta.setColor(QPalette::Window, QColor(0xC0, 0xC0, 0xC0));
    setPalette(paleta);

    auto *Label1 = new QLabel(
        "Selecionar a unidade que contém a declaração gravada para entrega à OVN.", this);
    Label1->setWordWrap(true);
    Label1->setFont(QFont("MS Sans Serif", 8.25, QFont::Bold));
    Label1->setStyleSheet("color: #000080;");
    auto *fraUnidade = new QGroupBox(" Unidade ", this);
    fraUnidade->setStyleSheet("QGroupBox { color: #000080; font-weight: bold; }");
    cboUnidade = new QComboBox(fraUnidade);
    cboUnidade->setObjectName("cboUnidade");
    auto *unidade = new QVBoxLayout(fraUnidade);
    unidade->addWidget(cboUnidade);

    const auto botao = [this](const char *nome, const QString &texto) {
        auto *b = new QPushButton(texto, this);
        b->setObjectName(nome);
        b->setFont(QFont("Arial", 9, QFont::Bold));
        return b;
    };
    cmdOk = botao("cmdOk", "&Ok");
    cmdCancelar = botao("cmdCancelar", "&Cancelar");
    cmdAjuda = botao("cmdAjuda", "&Ajuda");
    cmdOk->setDefault(true);
    connect(cmdOk, &QPushButton::clicked, this, &frmImprimirRecibo::cmdOk_Click);
    connect(cmdCancelar, &QPushButton::clicked, this, &QDialog::reject);
    connect(cmdAjuda, &QPushButton::clicked, this, [this] { ExibeAjuda(this, contextoAjuda); });

    auto *esquerda = new QVBoxLayout;
    esquerda->addWidget(Label1);
    esquerda->addWidget(fraUnidade);
    auto *botoes = new QVBoxLayout;
    for (QPushButton *b : {cmdOk, cmdCancelar, cmdAjuda})
        botoes->addWidget(b);
    botoes->addStretch();
    auto *layout = new QHBoxLayout(this);
    layout->addLayout(esquerda, 1);
    layout->addLayout(botoes);

    // Form_Load
    setFixedSize(TamanhoJanela);
    CentralizaFormulario(this);
    CarregaUnidades();
    if (ModoRecibo == ModoReciboTolvex) {
        setWindowTitle("Transmitir via Internet");
        contextoAjuda = AjudaTransmissao;
    } else if (ModoRecibo == ModoReciboRecibo) {
        contextoAjuda = AjudaRecibo;
    }
}

void frmImprimirRecibo::CarregaUnidades() {
    cboUnidade->clear();
    const QStringList unidades = UnidadesRecibo();
    // Each unit shown with the folder it stands for, as when the declaration was written.
    for (const QString &unidade : unidades)
        cboUnidade->addItem(RotuloDaUnidade(unidade), unidade);
    const int disquetes = int(unidades.size()) - (unidades.contains(UnidadePrograma) ? 1 : 0);
    // Nothing to choose: Ok stays disabled.
    cmdOk->setEnabled(!unidades.isEmpty());
    if (unidades.isEmpty())
        return;
    cboUnidade->setCurrentIndex(unidades.contains(UnidadePrograma) ? disquetes : 0);
    if (disquetes == 1) {
        UnidadeRecibo = cboUnidade->currentData().toString();
    } else if (disquetes == 2) {
        const QString primeira = PrimeiraUnidadeDisponivel();
        cboUnidade->setCurrentIndex(primeira == "B:" ? 1 : 0);
        UnidadeRecibo = cboUnidade->currentData().toString();
    }
}

void frmImprimirRecibo::cmdOk_Click() {
    if (cboUnidade->currentIndex() < 0)
        return;
    cmdOk->setEnabled(false);
    UnidadeRecibo = cboUnidade->currentData().toString();
    if (UnidadeRecibo.left(2).toUpper() == UnidadePrograma) {
        frmMostraDclaGerada lista(this);
        lista.exec();
    } else {
        setEnabled(false);
        ExecutaReciboDisquete(UnidadeRecibo);
        setEnabled(true);
    }
    cmdOk->setEnabled(true);
    accept();
}

} // namespace zovi
