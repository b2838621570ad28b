#include "app/frmEscala.h"

#include "platform/caixaMensagem.h"
#include "platform/ponteiro.h"
#include "shell/lancadorDialogos.h"
#include "store/declaracaoCorrente.h"
#include "store/erros.h"
#include "store/estadoPrograma.h"
#include "store/mensagens.h"
#include "verification/verificacao.h"
#include "widgets/qtFormularios.h"

#include <QApplication>
#include <QGroupBox>
#include <QProgressBar>
#include <QTimer>
#include <QVBoxLayout>

namespace zovi {

namespace {
constexpr int IntervaloTimer1 = 200;
const QSize TamanhoJanela(320, 185); // 4800 x 2775 twips
} // namespace

frmEscala::frmEscala(QWidget *parent) : QDialog(parent) {
    MolduraDialogo(this);
    setObjectName("frmEscala");
    setModal(true);
    setAutoFillBackground(true);
    QPalette paleta = palette();
    paleta.setColor(QPalette::Window, QColor(0xC0, 0xC0, 0xC0));
    setPalette(paleta);

    FraAvisos = new QGroupBox(LegendaPendencias, this);
    FraAvisos->setObjectName("FraAvisos");
    FraAvisos->setFont(QFont("Arial", 8, QFont::Bold));
    FraAvisos->setStyleSheet("QGroupBox { color: #000080; }");
    FraAvisos->hide();
    ProEscala = new QProgressBar(FraAvisos);
    ProEscala->setObjectName("ProEscala");
    ProEscala->setRange(0, 100);
    ProEscala->setValue(0);
    auto *layoutQuadro = new QVBoxLayout(FraAvisos);
    layoutQuadro->addWidget(ProEscala);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(FraAvisos);

    Timer1 = new QTimer(this);
    Timer1->setSingleShot(true);
    connect(Timer1, &QTimer::timeout, this, [this] { Timer1_Timer(); });
    Form_Load();
}

frmEscala::~frmEscala() {
    PonteiroPadrao();
}

void frmEscala::Form_Load() {
    PonteiroAmpulheta();
    setFixedSize(TamanhoJanela);
    CentralizaFormulario(this);
    // An empty caption: a blank title, since the window system shows the program's name for none.
    setWindowTitle(QStringLiteral(" "));
    if (RegDeclaracao.In_Situacao_Declaracao == "0")
        FraAvisos->setTitle(LegendaCalculosTransportes);
    FraAvisos->show();
    QCoreApplication::processEvents();
    Timer1->start(IntervaloTimer1);
}

void frmEscala::Timer1_Timer() {
    Timer1->stop();
    // A failed run was rolled back: the declaration counts as not verified. The box of a disk
    // that failed offers Repetir, which runs the verification again from the start.
    const int pendencias = RepeteAposErro([this] {
                               PonteiroAmpulheta();
                               return Lancador().VerificaPendencias(*this);
                           }).value_or(-1);
    encerrando = true;
    hide();
    done(QDialog::Accepted);
    PonteiroPadrao();
    if (pendencias == 0)
        MostraCaixa("Não existe Pendência.", Caixa::Informacao, TituloAplicacao);
    else if (pendencias > 0)
        Lancador().frmVerifica();
}

// The run yields to the window system once its caption changes.
void frmEscala::DefineLegenda(const QString &legenda) {
    FraAvisos->setTitle(legenda);
    QCoreApplication::processEvents();
}

void frmEscala::DefineValor(int valor) {
    ProEscala->setValue(valor);
}

// The window has no control box: only the end of the verification closes it.
void frmEscala::reject() {
    if (encerrando)
        QDialog::reject();
}

} // namespace zovi
