#include "delivery/windows/frmUtil_Conf_Backup_Restaura.h"

#include "delivery/copiaSeguranca.h"
#include "platform/ponteiro.h"
#include "widgets/qtFormularios.h"

#include <QCloseEvent>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace zovi {

namespace {
constexpr int IntervaloTimer = 200;
}

frmUtil_Conf_Backup_Restaura::frmUtil_Conf_Backup_Restaura(QWidget *parent, int operacao,
                                                           Corrida corrida)
    : QDialog(parent), operacao(operacao), corrida(std::move(corrida)) {
    setObjectName("frmUtil_Conf_Backup_Restaura");
    MolduraDialogo(this);
    setModal(true);
    // The title of the dialog that opened it, not the window system's stand-in.
    setWindowTitle(operacao == OperacaoRecuperacao ? TituloRecuperacao : TituloGravacaoCopia);

    Frame1 = new QGroupBox(QString(operacao == OperacaoRecuperacao ? "Recuperando " : "Gravando ") +
                               "cópia de segurança da declaração",
                           this);
    Frame1->setObjectName("Frame1");
    auto *campos = new QFormLayout(Frame1);
    const auto rotulo = [&](const char *nome, const QString &titulo) {
        auto *l = new QLabel(Frame1);
        l->setObjectName(nome);
        l->setMinimumWidth(360);
        campos->addRow(titulo, l);
        return l;
    };
    lblNome = rotulo("lblNome", "Nome Empresarial");
    lblCGC = rotulo("lblCGC", "CNPJ");
    lblAnoCalendario = rotulo("lblAnoCalendario", "Ano-calendário");
    lblTipo = rotulo("lblTipo", "Tipo");
    ProgressBar1 = new QProgressBar(this);
    ProgressBar1->setObjectName("ProgressBar1");
    ProgressBar1->setRange(0, 100);
    cmdCancelar = new QPushButton("&Cancelar", this);
    cmdCancelar->setObjectName("cmdCancelar");
    cmdCancelar->setAutoDefault(false);
    connect(cmdCancelar, &QPushButton::clicked, this, [this] { cmdCancelar_Click(); });

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(Frame1);
    layout->addWidget(ProgressBar1);
    layout->addWidget(cmdCancelar, 0, Qt::AlignHCenter);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    Timer1 = new QTimer(this);
    Timer1->setObjectName("Timer1");
    Timer1->setSingleShot(true);
    Timer1->setInterval(IntervaloTimer);
    connect(Timer1, &QTimer::timeout, this, [this] { Timer1_Timer(); });
    PonteiroAmpulheta();
    Timer1->start();
}

void frmUtil_Conf_Backup_Restaura::showEvent(QShowEvent *evento) {
    QDialog::showEvent(evento);
    CentralizaFormulario(this);
}

void frmUtil_Conf_Backup_Restaura::closeEvent(QCloseEvent *evento) {
    if (executando) { // the run closes the window when it ends
        evento->ignore();
        return;
    }
    PonteiroPadrao();
    QDialog::closeEvent(evento);
}

void frmUtil_Conf_Backup_Restaura::reject() {
    if (executando)
        cmdCancelar_Click();
    else
        QDialog::reject();
}

void frmUtil_Conf_Backup_Restaura::DefineLegenda(const QString &legenda) {
    Frame1->setTitle(legenda);
}

void frmUtil_Conf_Backup_Restaura::DefineValor(int valor) {
    ProgressBar1->setValue(valor);
}

void frmUtil_Conf_Backup_Restaura::MostraDeclaracao(const DadosConfirmacao &dados) {
    lblNome->setText(dados.nome);
    lblCGC->setText(dados.cnpj);
    lblAnoCalendario->setText(dados.anoCalendario);
    lblTipo->setText(dados.tipo);
    repaint();
}

void frmUtil_Conf_Backup_Restaura::cmdCancelar_Click() {
    if (operacao == OperacaoGravacao)
        GravacaoCopiaCancelada = true;
    else
        RecuperacaoCancelada = true;
}

void frmUtil_Conf_Backup_Restaura::LancaErroDaCorrida() const {
    if (erroDaCorrida)
        std::rethrow_exception(erroDaCorrida);
}

void frmUtil_Conf_Backup_Restaura::Timer1_Timer() {
    executando = true;
    try {
        corrida(*this);
    } catch (...) {
        erroDaCorrida = std::current_exception();
    }
    executando = false;
    GravacaoCopiaCancelada = RecuperacaoCancelada = false;
    PonteiroPadrao();
    accept();
}

} // namespace zovi
