#include "delivery/windows/frmConfirmaGerar.h"

#include "platform/ponteiro.h"
#include "shell/lancadorDialogos.h"
#include "store/erros.h"
#include "store/mensagens.h"
#include "widgets/qtDescricoes.h"
#include "widgets/qtFormularios.h"

#include <QApplication>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace zovi {

namespace {
constexpr int IntervaloInicio = 200;
const QString LegendaVerificacao = QString::fromUtf8("Verificando pendências da declaração");
} // namespace

frmConfirmaGerar::frmConfirmaGerar(QList<qint64> declaracoes, QWidget *parent)
    : QDialog(parent), regras(std::move(declaracoes)) {
    setObjectName("frmConfirmaGerar");
    setWindowTitle(QString::fromUtf8("Gravar Declaração para Entrega à OVN"));
    MolduraDialogo(this);
    setModal(true);

    FraPendencias = new QGroupBox(LegendaVerificacao, this);
    FraPendencias->setObjectName("FraPendencias");
    ProEscala = new QProgressBar(FraPendencias);
    ProEscala->setObjectName("ProEscala");
    ProEscala->setRange(0, 100);
    auto *dados = new QFormLayout;
    const auto rotulo = [this, dados](const char *nome, const QString &titulo) {
        auto *l = new QLabel(this);
        l->setObjectName(nome);
        dados->addRow(titulo, l);
    };
    rotulo("lblNome", "Nome Empresarial");
    rotulo("lblCGC", "CNPJ");
    rotulo("lblAnoCalendario", QString::fromUtf8("Ano-calendário"));
    rotulo("lblTipo", "Tipo");
    auto *layoutPendencias = new QVBoxLayout(FraPendencias);
    layoutPendencias->addLayout(dados);
    layoutPendencias->addWidget(ProEscala);

    lblmensagem = new QLabel(this);
    lblmensagem->setObjectName("lblmensagem");
    lblmensagem->setWordWrap(true);
    fraDrive = new QGroupBox(" Unidade ", this);
    fraDrive->setObjectName("fraDrive");
    cboUnidade = new QComboBox(fraDrive);
    cboUnidade->setObjectName("cboUnidade");
    (new QVBoxLayout(fraDrive))->addWidget(cboUnidade);
    Label1 = new QLabel(this);
    Label1->setObjectName("Label1");
    Label1->setWordWrap(true);

    panBotoes = new QWidget(this);
    panBotoes->setObjectName("panBotoes");
    auto *botoes = new QHBoxLayout(panBotoes);
    const auto botao = [this, botoes](const char *nome, const QString &texto) {
        auto *b = new QPushButton(texto, panBotoes);
        b->setObjectName(nome);
        b->setAutoDefault(false);
        botoes->addWidget(b);
        return b;
    };
    cmdGravar = botao("cmdGravar", "&Gravar");
    cmdExibirpendencias = botao("cmdExibirpendencias", QString::fromUtf8("&Pendências"));
    cmdCancelar = botao("cmdCancelar", "&Cancelar");
    cmdEncerrar = botao("cmdEncerrar", "&Encerrar");
    connect(cmdGravar, &QPushButton::clicked, this, &frmConfirmaGerar::cmdGravar_Click);
    connect(cmdExibirpendencias, &QPushButton::clicked, this, [] { Lancador().frmVerifica(); });
    connect(cmdCancelar, &QPushButton::clicked, this, &frmConfirmaGerar::ProximaDeclaracao);
    connect(cmdEncerrar, &QPushButton::clicked, this, &QDialog::accept);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(FraPendencias);
    layout->addWidget(lblmensagem);
    layout->addWidget(fraDrive);
    layout->addWidget(Label1);
    layout->addWidget(panBotoes);
    resize(560, 400);

    // Nothing may be written before the verdict.
    cmdGravar->setEnabled(false);
    cmdExibirpendencias->setEnabled(false);
    // One declaration: nothing is left for Encerrar to leave out.
    cmdEncerrar->setEnabled(regras.Quantidade() > 1);
    PreencheRotulos();
    Timer1 = new QTimer(this);
    Timer1->setSingleShot(true);
    Timer1->setInterval(IntervaloInicio);
    connect(Timer1, &QTimer::timeout, this, &frmConfirmaGerar::Timer1_Timer);
}

void frmConfirmaGerar::showEvent(QShowEvent *evento) {
    QDialog::showEvent(evento);
    CentralizaFormulario(this);
    if (!Timer1->property("iniciado").toBool()) {
        Timer1->setProperty("iniciado", true);
        Timer1->start();
    }
}

QString frmConfirmaGerar::UnidadeEscolhida() const {
    return cboUnidade->currentText();
}

void frmConfirmaGerar::MostraDestino(const QString &texto) {
    Label1->setText(texto);
}

void frmConfirmaGerar::DefineLegenda(const QString &legenda) {
    FraPendencias->setTitle(legenda);
}

void frmConfirmaGerar::DefineValor(int valor) {
    ProEscala->setValue(valor);
    QApplication::processEvents();
}

void frmConfirmaGerar::PreencheRotulos() {
    const QSqlRecord registro = regras.Registro();
    if (!registro.isEmpty())
        PreencheDadosConfirmacao(this, registro);
}

void frmConfirmaGerar::Timer1_Timer() {
    const UnidadesGravacao unidades = ConfirmacaoGravacao::PreparaUnidades();
    cboUnidade->clear();
    cboUnidade->addItems(unidades.itens);
    cboUnidade->setCurrentIndex(unidades.selecionada);
    cmdGravar->setEnabled(false);
    VerificaDeclaracaoSelecionada();
}

void frmConfirmaGerar::VerificaDeclaracaoSelecionada() {
    FraPendencias->show();
    PonteiroAmpulheta();
    cmdCancelar->setEnabled(true);
    fraDrive->hide();
    panBotoes->hide();
    lblmensagem->hide();
    // A failure that the verification's own handling did not take (the labels read the
    // declaration too) is no verdict: it is said, and the buttons come back with Cancelar.
    VereditoGravacao veredito;
    try {
        PreencheRotulos();
        QApplication::processEvents();
        veredito = regras.VerificaDeclaracaoSelecionada(*this);
        PreencheRotulos();
    } catch (const ErroZovi &erro) {
        PonteiroPadrao();
        ExibeErroOuTexto(erro.Numero, erro.Descricao);
        veredito = {};
    }
    cmdGravar->setEnabled(veredito.gravar);
    cmdExibirpendencias->setEnabled(veredito.pendencias);
    fraDrive->setEnabled(veredito.unidade);
    lblmensagem->setText(veredito.texto);
    fraDrive->show();
    panBotoes->show();
    lblmensagem->show();
    PonteiroPadrao();
}

void frmConfirmaGerar::cmdGravar_Click() {
    panBotoes->setEnabled(false);
    panBotoes->hide();
    QApplication::processEvents();
    const bool proxima = regras.Gravar(*this);
    panBotoes->setEnabled(true);
    panBotoes->show();
    if (proxima)
        ProximaDeclaracao();
}

void frmConfirmaGerar::ProximaDeclaracao() {
    Label1->clear();
    if (regras.ProximaDeclaracao())
        VerificaDeclaracaoSelecionada();
    else
        accept();
}

void frmConfirmaGerar::reject() {
    if (cmdCancelar->isEnabled() && panBotoes->isVisible())
        cmdCancelar->click();
}

} // namespace zovi
