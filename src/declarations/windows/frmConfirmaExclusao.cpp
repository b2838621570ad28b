/*
 * Walks the user through the selected declarations, showing each one and deleting it on
 * confirmation. The object regras holds the selection and the current position; the buttons call
 * its Sim or Nao, and Terminou tells when to close. Of the two button panels one is used for the
 * whole life of the dialog: panel 0 for a single declaration, panel 1 otherwise. While a deletion
 * runs both panels are disabled, because events are still processed in between.
 */
#include "declarations/windows/frmConfirmaExclusao.h"

#include "store/erros.h"
#include "store/estadoPrograma.h"
#include "widgets/qtDescricoes.h"
#include "widgets/qtFormularios.h"
#include "widgets/qtVinculoCampos.h"

#include <QCoreApplication>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>

namespace zovi {

namespace {

constexpr int TwipsPorPixel = 15;
const QString TituloExcluir = "Excluir declaração";
const QString TituloExcluindo = "Excluindo declaração";
const QString Aguarde = "Aguarde...";

QRect Twips(int esquerda, int topo, int largura, int altura) {
    // Integer division: measures that are multiples of 15 convert exactly, such as 1425 to 95
    // pixels, and others lose the fraction.
    return {esquerda / TwipsPorPixel, topo / TwipsPorPixel, largura / TwipsPorPixel,
            altura / TwipsPorPixel};
}

QLabel *Rotulo(QWidget *pai, const QString &nome, const QString &texto, const QRect &lugar) {
    auto *rotulo = new QLabel(texto, pai);
    rotulo->setObjectName(nome);
    rotulo->setTextFormat(Qt::PlainText); // a name's ampersands show as typed
    rotulo->setGeometry(lugar);
    return rotulo;
}

QPushButton *Botao(QWidget *painel, const QString &nome, const QString &texto, int ordem) {
    auto *botao = new QPushButton(texto, painel);
    botao->setObjectName(nome);
    // Without autoDefault a focused button leaves Enter to the dialog, whose keyPressEvent turns
    // it into "&Sim".
    botao->setAutoDefault(false);
    // Buttons are 1365 twips wide at steps of 1425, which leaves a gap of 60, or 4 pixels.
    botao->setGeometry(Twips(ordem * 1425, 0, 1365, 495));
    return botao;
}

} // namespace

frmConfirmaExclusao::frmConfirmaExclusao(const QList<qint64> &selecionadas, QWidget *parent)
    : QDialog(parent), regras(selecionadas) {
    setObjectName("frmConfirmaExclusao");
    setWindowTitle(TituloAplicacao);
    MolduraDialogo(this);
    setModal(true);
    setFixedSize(6750 / TwipsPorPixel, 4050 / TwipsPorPixel);
    QFont fonte("MS Sans Serif", 8);
    fonte.setBold(true);
    setFont(fonte);

    fraExcluir = new QGroupBox(TituloExcluir, this);
    fraExcluir->setObjectName("fraExcluir");
    fraExcluir->setGeometry(Twips(120, 60, 6510, 2790));
    prgExcluir = new QProgressBar(fraExcluir);
    prgExcluir->setObjectName("prgExcluir");
    prgExcluir->setGeometry(Twips(150, 330, 6060, 375));
    prgExcluir->setRange(0, 100);
    prgExcluir->setValue(0);
    prgExcluir->setTextVisible(false);
    // The bar shows only while a deletion runs.
    prgExcluir->hide();
    Rotulo(fraExcluir, "lblTituloNome", "Nome Empresarial", Twips(150, 780, 6150, 225));
    Rotulo(fraExcluir, "lblNome", {}, Twips(150, 1005, 6150, 690))->setWordWrap(true);
    Rotulo(fraExcluir, "lblTituloCGC", "CNPJ", Twips(150, 1770, 2400, 225));
    Rotulo(fraExcluir, "lblCGC", {}, Twips(150, 1995, 2400, 225));
    Rotulo(fraExcluir, "lblTituloAno", "Ano-calendário", Twips(2700, 1770, 1500, 225));
    Rotulo(fraExcluir, "lblAnoCalendario", {}, Twips(2700, 1995, 1500, 225));
    Rotulo(fraExcluir, "lblTituloTipo", "Tipo", Twips(4350, 1770, 1800, 225));
    Rotulo(fraExcluir, "lblTipo", {}, Twips(4350, 1995, 1800, 225));

    lblEliminar = Rotulo(this, "lblEliminar", {}, Twips(120, 2940, 6510, 255));
    lblEliminar->setAlignment(Qt::AlignCenter);

    picBotoes[0] = new QWidget(this);
    picBotoes[0]->setObjectName("picBotoes_0");
    picBotoes[0]->setGeometry(Twips(1950, 3330, 2790, 495));
    auto *sim0 = Botao(picBotoes[0], "cmdSim_0", "&Sim", 0);
    auto *nao0 = Botao(picBotoes[0], "cmdNao_0", "&Não", 1);
    picBotoes[1] = new QWidget(this);
    picBotoes[1]->setObjectName("picBotoes_1");
    picBotoes[1]->setGeometry(Twips(510, 3330, 5700, 495));
    auto *sim1 = Botao(picBotoes[1], "cmdSim_1", "&Sim", 0);
    auto *nao1 = Botao(picBotoes[1], "cmdNao_1", "&Não", 1);
    auto *todas = Botao(picBotoes[1], "cmdTodas", "&Todas", 2);
    auto *cancelar = Botao(picBotoes[1], "cmdCancelar", "&Cancelar", 3);
    connect(sim0, &QPushButton::clicked, this, [this] { cmdSim_Click(0); });
    connect(sim1, &QPushButton::clicked, this, [this] { cmdSim_Click(1); });
    connect(nao0, &QPushButton::clicked, this, [this] { cmdNao_Click(); });
    connect(nao1, &QPushButton::clicked, this, [this] { cmdNao_Click(); });
    connect(todas, &QPushButton::clicked, this, [this] { cmdTodas_Click(); });
    // Calls done directly because reject() is overridden to do nothing.
    connect(cancelar, &QPushButton::clicked, this, [this] { done(Rejected); });

    // One declaration: only "&Sim" and "&Não"; the hidden panel is disabled and out of the tab
    // order.
    const int usado = regras.Quantidade() == 1 ? 0 : 1;
    // The index 1 - usado is the panel not in use. Hiding and disabling it also keeps
    // keyPressEvent and HabilitaPaineis from picking it.
    picBotoes[1 - usado]->hide();
    picBotoes[1 - usado]->setEnabled(false);
    for (QPushButton *botao : picBotoes[1 - usado]->findChildren<QPushButton *>())
        botao->setFocusPolicy(Qt::NoFocus);
    lblEliminar->setText("Confirma exclusão?");
    PreencheAtual();
}

void frmConfirmaExclusao::showEvent(QShowEvent *evento) {
    QDialog::showEvent(evento);
    CentralizaFormulario(this);
}

void frmConfirmaExclusao::PreencheAtual() {
    // Past the last declaration there is no current one to show, so the old texts stay.
    if (!regras.Terminou())
        PreencheDadosConfirmacao(this, RegistroDeclaracao(regras.Atual()));
}

void frmConfirmaExclusao::HabilitaPaineis(bool habilita) {
    // Disabling reaches both panels, but enabling skips one that is not visible, so the unused
    // panel stays disabled.
    for (QWidget *painel : picBotoes)
        if (painel->isVisible() || !habilita)
            painel->setEnabled(habilita);
}

void frmConfirmaExclusao::Progresso(int de, int ate) {
    // The bar does not measure the work: callers run it to 50 before a deletion and to 100 after
    // it.
    for (int valor = de; valor <= ate; ++valor)
        prgExcluir->setValue(valor);
}

void frmConfirmaExclusao::cmdSim_Click(int painel) {
    // Must come before processEvents, which could otherwise deliver a second click and start
    // another deletion inside this one.
    HabilitaPaineis(false);
    picBotoes[painel]->hide();
    prgExcluir->show();
    Progresso(1, 50);
    fraExcluir->setTitle(TituloExcluindo);
    lblEliminar->setText(Aguarde);
    // Lets the new title and "Aguarde..." be painted before the deletion blocks the window.
    QCoreApplication::processEvents();
    try {
        regras.Sim();
    } catch (const ErroZovi &erro) {
        // The list's Ok ends here, with the reason; what was deleted stays deleted.
        VinculoCampos::RelataErro(erro);
        done(Rejected);
        return;
    }
    QCoreApplication::processEvents();
    // The next declaration's data are filled in before the buttons return, so an answer always
    // refers to what is shown. After the last one the bar still runs to 100 and then the dialog
    // closes.
    if (!regras.Terminou()) {
        lblEliminar->setText("Confirma exclusão ?");
        PreencheAtual();
    }
    picBotoes[painel]->show();
    // HabilitaPaineis disabled this panel, and showing it does not enable it again.
    picBotoes[painel]->setEnabled(true);
    fraExcluir->setTitle(TituloExcluir);
    Progresso(51, 100);
    prgExcluir->hide();
    if (regras.Terminou())
        done(Accepted);
}

void frmConfirmaExclusao::cmdNao_Click() {
    regras.Nao();
    if (regras.Terminou()) {
        // Accepted means that the end of the selection was reached, not that anything was deleted.
        done(Accepted);
        return;
    }
    PreencheAtual();
}

void frmConfirmaExclusao::cmdTodas_Click() {
    HabilitaPaineis(false);
    prgExcluir->show();
    fraExcluir->setTitle(TituloExcluindo);
    lblEliminar->setText(Aguarde);
    try {
        // Sim moves on to the next declaration, which ends the loop. An error stops it at the
        // failing declaration and leaves the later ones undeleted.
        while (!regras.Terminou()) {
            PreencheAtual();
            Progresso(1, 50);
            regras.Sim();
            QCoreApplication::processEvents();
            Progresso(51, 100);
            // Back to zero so that the next declaration's run starts from an empty bar.
            prgExcluir->setValue(0);
        }
    } catch (const ErroZovi &erro) {
        VinculoCampos::RelataErro(erro);
        done(Rejected);
        return;
    }
    QCoreApplication::processEvents();
    HabilitaPaineis(true);
    done(Accepted);
}

void frmConfirmaExclusao::keyPressEvent(QKeyEvent *evento) {
    const int tecla = evento->key();
    if (tecla == Qt::Key_Return || tecla == Qt::Key_Enter) {
        // Finds the panel in use. During a single deletion panel 0 is disabled, so this yields 1,
        // and the isEnabled test below stops the click.
        const int painel = picBotoes[0]->isEnabled() && !picBotoes[0]->isHidden() ? 0 : 1;
        if (auto *sim =
                picBotoes[painel]->findChild<QPushButton *>(QString("cmdSim_%1").arg(painel));
            sim && picBotoes[painel]->isEnabled())
            sim->click();
        // Enter ends here even when nothing was clicked, so QDialog does not handle it.
        return;
    }
    if (tecla == Qt::Key_Escape)
        return;
    QDialog::keyPressEvent(evento);
}

} // namespace zovi
