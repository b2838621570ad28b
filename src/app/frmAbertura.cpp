#include "app/frmAbertura.h"

#include "app/qtInicio.h"
#include "shell/execucaoProtegida.h"

#include <QApplication>
#include <QCloseEvent>
#include <QElapsedTimer>
#include <QLabel>
#include <QPainter>
#include <QProgressBar>
#include <QScreen>
#include <QThread>
#include <QTimer>

namespace zovi {

namespace {
constexpr int IntervaloTimer1 = 1000;
constexpr int DuracaoAnimacao = 90;  // milliseconds for the whole shrink
constexpr int PausaAnimacao = 10;    // milliseconds per frame
const QSize TamanhoJanela(536, 348); // 8040 x 5220 twips
const QColor Cinza(0xC0, 0xC0, 0xC0);
const QColor AzulEscuro(0x00, 0x00, 0x80);

QPixmap DesenhaLogotipo(const QSize &tamanho) {
    QPixmap figura(tamanho);
    figura.fill(Qt::transparent);
    QPainter p(&figura);
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(AzulEscuro);
    p.setPen(Qt::NoPen);
    p.drawEllipse(figura.rect().adjusted(2, 2, -2, -2));
    p.setPen(Qt::white);
    p.setFont(QFont("Arial", 22, QFont::Bold));
    p.drawText(figura.rect(), Qt::AlignCenter, "ZOVI\n2005");
    return figura;
}
} // namespace

frmAbertura::frmAbertura(QWidget *parent) : QWidget(parent, Qt::Window | Qt::FramelessWindowHint) {
    setObjectName("frmAbertura");
    setFixedSize(TamanhoJanela);
    setAutoFillBackground(true);
    QPalette paleta = palette();
    paleta.setColor(QPalette::Window, Cinza);
    setPalette(paleta);

    auto *cabecalho =
        new QLabel(QString::fromUtf8("Ministério da Quorela\nSecretaria da Orvena"), this);
    cabecalho->setFont(QFont("Arial", 20, QFont::Bold));
    cabecalho->setStyleSheet("color: #000080;");
    cabecalho->setAlignment(Qt::AlignCenter);
    cabecalho->setGeometry(0, 24, TamanhoJanela.width(), 80);

    Picture4 = new QLabel(this);
    Picture4->setObjectName("Picture4");
    Picture4->setGeometry(48, 130, 170, 170);
    Image1 = new QLabel(Picture4);
    Image1->setObjectName("Image1");
    Image1->setScaledContents(true);
    Image1->setPixmap(DesenhaLogotipo(QSize(170, 170)));
    Image1->setGeometry(0, 0, 170, 170);

    Picture2 = new QLabel(this);
    Picture2->setObjectName("Picture2");
    Picture2->setGeometry(260, 150, 240, 120);
    Picture2->setFrameShape(QFrame::Box);
    Picture2->setAlignment(Qt::AlignCenter);
    Picture2->setFont(QFont("Arial", 9, QFont::Bold));
    Picture2->setText("Quintarel\nZOVI 2005");

    lblProgresso = new QLabel(this);
    lblProgresso->setObjectName("lblProgresso");
    lblProgresso->setGeometry(260, 280, 240, 20);
    lblProgresso->hide();
    barraProgresso = new QProgressBar(this);
    barraProgresso->setObjectName("barraProgresso");
    barraProgresso->setGeometry(260, 302, 240, 18);
    barraProgresso->setRange(0, 100);
    barraProgresso->hide();

    Timer1 = new QTimer(this);
    Timer1->setSingleShot(true);
    connect(Timer1, &QTimer::timeout, this, [this] { Timer1_Timer(); });
    Form_Load();
}

void frmAbertura::Form_Load() {
    if (const QScreen *tela = QGuiApplication::primaryScreen()) {
        const QRect area = tela->geometry();
        move(area.left() + (area.width() - width()) / 2,
             area.top() + (area.height() - height()) / 2);
    }
    Timer1->start(IntervaloTimer1);
}

void frmAbertura::Timer1_Timer() {
    Timer1->stop();
    ExecutaProtegido([this] { IniciaPrograma(this); });
}

// Painted at once: the step runs without returning to the event loop.
void frmAbertura::DefineLegenda(const QString &legenda) {
    lblProgresso->setText(legenda);
    lblProgresso->show();
    barraProgresso->show();
    lblProgresso->repaint();
}

void frmAbertura::DefineValor(int valor) {
    barraProgresso->setValue(valor);
    barraProgresso->repaint();
}

// The shrink follows the clock, not a count of steps: it takes the same short time on any
// machine.
void frmAbertura::AnimaAbertura() {
    const QRect inicial = Image1->geometry();
    QElapsedTimer relogio;
    relogio.start();
    for (qint64 decorrido = 0; decorrido < DuracaoAnimacao; decorrido = relogio.elapsed()) {
        QCoreApplication::processEvents();
        const double resta = 1.0 - double(decorrido) / DuracaoAnimacao;
        const QSize tamanho(qRound(inicial.width() * resta), qRound(inicial.height() * resta));
        QRect r(QPoint(), tamanho);
        r.moveCenter(inicial.center());
        Image1->setGeometry(r);
        QThread::msleep(PausaAnimacao);
    }
    Image1->hide();
}

// Neither clicks nor keys act on the splash window; only the program unloads it.
void frmAbertura::closeEvent(QCloseEvent *evento) {
    if (evento->spontaneous())
        evento->ignore();
    else
        QWidget::closeEvent(evento);
}

void frmAbertura::keyPressEvent(QKeyEvent *) {}

void frmAbertura::mousePressEvent(QMouseEvent *) {}

} // namespace zovi
