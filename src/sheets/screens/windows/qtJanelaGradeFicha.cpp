#include "sheets/screens/windows/qtJanelaGradeFicha.h"

#include "platform/caixaMensagem.h"
#include "sheets/engine/colunasPeriodo.h"
#include "sheets/engine/configuracaoFicha.h"
#include "sheets/engine/estadoFicha.h"
#include "sheets/engine/gravacaoFicha.h"
#include "sheets/engine/registrosFicha.h"
#include "sheets/engine/regrasLinhas.h"
#include "sheets/screens/estadoGrade.h"
#include "sheets/screens/navegacaoGrade.h"
#include "sheets/screens/windows/qtGradeValores.h"
#include "widgets/qtFormularios.h"
#include "store/ambiente.h"
#include "store/erros.h"
#include "store/estadoMontagem.h"
#include "store/estadoPrograma.h"
#include "store/mensagens.h"
#include "store/textoErro.h"

#include <QApplication>
#include <QCloseEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QResizeEvent>
#include <QScreen>
#include <QScrollBar>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <functional>

namespace zovi {

namespace {

const QColor FundoJanela{0xC0, 0xC0, 0xC0};
const QColor AzulEscuro{0x00, 0x00, 0x80};
constexpr double TwipsPorPolegada = 1440.0;
// The windows' own bound: a sheet of more lines scrolls in a box of fixed height.
constexpr int LinhasSemRolagem = 26;

} // namespace

JanelaGradeFicha::JanelaGradeFicha(const QString &nome, int colunas, int colunasValor,
                                   bool tituloDiscriminacao, QWidget *pai)
    : QWidget(pai), pastaDaFicha(PastaCorrente), noDaFicha(NoPastaCorrente) {
    setObjectName(nome);
    setProperty("ficha", FichaCorrente);
    setProperty("HelpContextID", ContextoAjudaFicha);
    setFocusPolicy(Qt::StrongFocus);
    QPalette fundo = palette();
    fundo.setColor(QPalette::Window, FundoJanela);
    setPalette(fundo);
    setAutoFillBackground(true);

    lblCaption = new QLabel(this);
    lblCaption->setObjectName("lblCaption");
    QFont titulo("Arial");
    titulo.setPointSizeF(9.75);
    titulo.setBold(true);
    lblCaption->setFont(titulo);
    lblCaption->setWordWrap(true);

    Picture1 = new QFrame(this);
    Picture1->setObjectName("Picture1");
    Picture1->setFrameShape(QFrame::NoFrame);
    grade = new QtGradeValores(montagem, colunas, 2, colunasValor, Picture1);
    auto *layoutGrade = new QVBoxLayout(Picture1);
    layoutGrade->setContentsMargins(0, 0, 0, 0);
    layoutGrade->addWidget(grade);

    layoutJanela = new QVBoxLayout(this);
    layoutJanela->setContentsMargins(8, 6, 8, 6);
    layoutJanela->setSpacing(4);
    layoutJanela->addWidget(lblCaption);
    if (tituloDiscriminacao) {
        // The title band lies over the fixed split's caption and header.
        Picture2 = new QFrame(Picture1);
        Picture2->setObjectName("Picture2");
        LblTitulo = new QLabel(QString::fromUtf8("Discriminação"), Picture2);
        LblTitulo->setObjectName("LblTitulo");
        QFont sans("MS Sans Serif");
        sans.setPointSizeF(8.25);
        sans.setBold(true);
        LblTitulo->setFont(sans);
        QPalette azul = LblTitulo->palette();
        azul.setColor(QPalette::WindowText, AzulEscuro);
        LblTitulo->setPalette(azul);
        LblTitulo->setAlignment(Qt::AlignCenter);
        Picture2->setAutoFillBackground(true);
        Picture2->hide();
    }
    layoutJanela->addWidget(Picture1, 0, Qt::AlignLeft | Qt::AlignTop);
    layoutJanela->addStretch(1);

    connect(grade, &QtGradeValores::RolagemIniciada, this, [this] {
        ColunaEsquerdaGrid = grade->ColunaEsquerda();
        rolando = true;
    });
    connect(grade, &QtGradeValores::ColunaEsquerdaMudou, this, [this] {
        if (!MontagemOculta)
            ColunaEsquerdaMudou();
    });
    connect(grade, &QtGradeValores::BarraHorizontalMudou, this,
            &JanelaGradeFicha::AjustaAlturaABarra);
    connect(qApp, &QApplication::focusChanged, this, &JanelaGradeFicha::AoMudarFoco);
}

void JanelaGradeFicha::Carrega() {
    Configura_Ficha(montagem, grade);
    // A sheet whose rows could not be read (a box said why) has no values to show or edit: what
    // would be typed there could not be saved. Opened again, it reads them again.
    const bool lida = RegistrosLidos(montagem, FichaCorrente);
    grade->setEnabled(lida);
    grade->setVisible(lida);
    lblCaption->setText(montagem.RegConfigFicha.No_Descricao);
    update();
}

int JanelaGradeFicha::Twips(double twips) const {
    return int(twips * logicalDpiY() / TwipsPorPolegada + 0.5);
}

double JanelaGradeFicha::ParaTwips(int pixels) const {
    return pixels * TwipsPorPolegada / logicalDpiY();
}

void JanelaGradeFicha::DimensionaGrade(double alturaTwips, double larguraDescricaoTwips) {
    const bool inteira = montagem.RegConfigFicha.Nu_Max_Linhas <= LinhasSemRolagem;
    const int todas = inteira ? grade->AlturaParaLinhas(montagem.ArrayGrid.Linhas()) : 0;
    grade->setFixedHeight(std::max(Twips(alturaTwips), todas));
    alturaDimensionada = inteira ? grade->maximumHeight() : 0;
    barraDimensionada = grade->AlturaBarraHorizontal() > 0;
    descricaoTwips = larguraDescricaoTwips;
    // In the sheet area, the room is its visible part's: the window itself never gets narrower
    // than the grid it holds.
    if (!areaVisivel)
        vigiaArea = VigiaAreaVisivel(this, areaVisivel, [this] { DimensionaLargura(); });
    DimensionaLargura();
}

void JanelaGradeFicha::DimensionaLargura() {
    // The grid's width, in parts, with the descriptions given.
    struct Larguras {
        int fixa = 0, barra = 0, colunas = 0, maisLarga = 0;
        int Total() const { return fixa + barra + colunas; }
    };
    const auto mede = [this](int descricao) {
        grade->DefineLarguraColuna(0, descricao);
        Larguras l;
        l.fixa = grade->Fixa()->width();
        l.barra = grade->Valores()->verticalScrollBar()->sizeHint().width() +
                  2 * grade->Valores()->frameWidth();
        for (int c = 2; c <= montagem.RegConfigFicha.Nu_Max_Colunas && c < grade->QtdColunas(); ++c)
            if (!grade->Valores()->isColumnHidden(c)) {
                l.colunas += grade->Valores()->columnWidth(c);
                l.maisLarga = std::max(l.maisLarga, grade->Valores()->columnWidth(c));
            }
        return l;
    };
    const int descricao = Twips(descricaoTwips);
    const int espaco = std::max((areaVisivel ? areaVisivel->width() : width()) - 16, 200);
    const Larguras plena = mede(descricao);
    int largura = plena.Total();
    // Short of room, the descriptions give some of theirs (up to half) before a value column
    // is cut; and more, down to a quarter, where half would leave no room for the widest value
    // column whole: the grid scrolls by whole columns, so a column wider than its room would
    // stay cut.
    if (largura > espaco) {
        int piso = descricao / 2;
        const int falta = mede(piso).fixa + plena.barra + plena.maisLarga - espaco;
        if (falta > 0)
            piso = std::max(piso - falta, descricao / 4);
        largura = mede(std::max(descricao - (largura - espaco), piso)).Total();
    }
    Picture1->setFixedWidth(std::min(largura, espaco));
    if (Picture2) {
        const int fixa = grade->Fixa()->width();
        Picture2->setFixedWidth(fixa);
        LblTitulo->setFixedWidth(fixa);
    }
}

void JanelaGradeFicha::resizeEvent(QResizeEvent *evento) {
    QWidget::resizeEvent(evento);
    // A wider window (the folder panel narrowed, the window maximised) gives the grid room.
    if (descricaoTwips > 0 && evento->size().width() != evento->oldSize().width())
        DimensionaLargura();
}

void JanelaGradeFicha::AjustaAlturaABarra() {
    if (alturaDimensionada == 0)
        return;
    const QScrollBar *barra = grade->Valores()->horizontalScrollBar();
    const bool comBarra = barra->maximum() > 0;
    const int altura =
        alturaDimensionada + (comBarra && !barraDimensionada ? barra->sizeHint().height() : 0);
    const int acrescimo = altura - grade->maximumHeight();
    if (acrescimo == 0)
        return;
    grade->setFixedHeight(altura);
    // The frame around the grid, when its height is fixed, follows it.
    if (Picture1->minimumHeight() == Picture1->maximumHeight())
        Picture1->setFixedHeight(Picture1->maximumHeight() + acrescimo);
}

void JanelaGradeFicha::RodaRegras(int periodo, int coluna) {
    montagem.UltimaColunaRegras = RegrasPendentes;
    ExecutaRegrasLinhas(montagem, FichaCorrente, periodo, coluna, false);
}

int JanelaGradeFicha::TrimestreEsquerda() const {
    return Trimestre_Da_Coluna(montagem, grade->ColunaEsquerda());
}

int JanelaGradeFicha::MesEsquerda() const {
    return Mes_Da_Coluna(montagem, grade->ColunaEsquerda(), FichaCorrente);
}

void JanelaGradeFicha::paintEvent(QPaintEvent *evento) {
    QWidget::paintEvent(evento);
    if (MontagemOculta || !(primeiraPintura || VerificandoPendencias) || pinturaPendente)
        return;
    // The protocol moves and repaints the grid: it runs once the paint is over.
    pinturaPendente = true;
    QTimer::singleShot(0, this, &JanelaGradeFicha::ExecutaPrimeiraPintura);
}

void JanelaGradeFicha::ExecutaPrimeiraPintura() {
    pinturaPendente = false;
    if (MontagemOculta || !(primeiraPintura || VerificandoPendencias))
        return;
    try {
        PrimeiraPintura();
    } catch (const ErroZovi &erro) {
        MostraCaixa(TextoDoErro(erro.Numero, erro.Descricao), 16, TituloAplicacao);
    }
    primeiraPintura = false;
}

void JanelaGradeFicha::AoMudarFoco(QWidget *antigo, QWidget *novo) {
    if (!antigo || !novo || !isAncestorOf(antigo) || isAncestorOf(novo) || MensagemAberta)
        return;
    // The focus left the window for another part of the program: the sheet is saved. A box
    // takes the click that moved the focus, saved or not: the tree goes back to the sheet's node.
    if (GravaOuPerguntaDeNovo() != GravadaDePrimeira)
        VoltaAoNoAposClique(this, pastaDaFicha, noDaFicha);
}

JanelaGradeFicha::Gravacao JanelaGradeFicha::GravaOuPerguntaDeNovo() {
    bool falhou = false;
    const bool gravada = RepeteEnquantoPedido([this] { Grava(); },
                                              [&falhou](const ErroZovi &erro) {
                                                  falhou = true;
                                                  return ExibeEPedeNovaTentativa(erro);
                                              });
    return !gravada ? NaoGravada : falhou ? GravadaAoRepetir : GravadaDePrimeira;
}

void JanelaGradeFicha::Grava() {
    Grava_Ficha(montagem, FichaCorrente);
}

// The children go after this class's part: a focus change their removal causes, or a resize of
// the area, must not reach it. The grid goes before the sheet it shows, which is this class's
// member.
JanelaGradeFicha::~JanelaGradeFicha() {
    disconnect(qApp, &QApplication::focusChanged, this, &JanelaGradeFicha::AoMudarFoco);
    delete vigiaArea;
    delete grade;
}

void JanelaGradeFicha::closeEvent(QCloseEvent *evento) {
    grade->ReentraLinha();
    GravaOuPerguntaDeNovo();
    disconnect(qApp, &QApplication::focusChanged, this, &JanelaGradeFicha::AoMudarFoco);
    evento->accept();
}

void JanelaGradeFicha::keyReleaseEvent(QKeyEvent *evento) {
    if (evento->key() == Qt::Key_Menu) {
        QWidget *alvo = QApplication::focusWidget() ? QApplication::focusWidget() : this;
        QCoreApplication::postEvent(
            alvo, new QKeyEvent(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier));
        return;
    }
    QWidget::keyReleaseEvent(evento);
}

} // namespace zovi
