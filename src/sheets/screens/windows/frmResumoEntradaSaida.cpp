/*
 * Shows the summary grid under a yes or no question whose answer lives in
 * montagem.PJEnquadrada38A. The buttons are set from that field at the first painting and at each
 * activation, and a click writes the chosen index back. Enter on the question, or the grid
 * regaining the focus, takes the cursor to the first input cell.
 */
#include "sheets/screens/windows/frmResumoEntradaSaida.h"

#include "sheets/engine/estadoFicha.h"
#include "sheets/screens/windows/qtGradeValores.h"

#include <QApplication>
#include <QButtonGroup>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QTableView>

namespace zovi {

namespace {

constexpr int ColunasDesenho = 14;
constexpr int Nao = 0;

} // namespace

frmResumoEntradaSaida::frmResumoEntradaSaida(QWidget *pai)
    : JanelaOpcoesFicha("frmResumoEntradaSaida", ColunasDesenho, 1, pai) {
    auto *faixa = new QHBoxLayout;
    auto *pergunta = new QLabel(
        QString::fromUtf8("PJ ENQUADRADA NOS ARTIGOS 35 OU 36 DA IN OVN Nº 243/2002:"), this);
    pergunta->setObjectName("lblEnquadrada");
    faixa->addWidget(pergunta);
    optSimNao = CriaOpcoes("optSimNao", {{1, "SIM"}, {0, QString::fromUtf8("NÃO")}}, faixa, this);
    faixa->addStretch(1);
    layoutJanela->insertLayout(1, faixa);
    // Installed after the grid's own filter on this viewport, so Qt runs this one first; the grid
    // would otherwise turn the same click into Esc.
    grade->Valores()->viewport()->installEventFilter(this);
    Carrega();
}

void frmResumoEntradaSaida::PrimeiraPintura() {
    setFocus();
    Seleciona(optSimNao, montagem.PJEnquadrada38A, Nao);
    // One row height more than the rows themselves: 10 rows give 10 * 270 + 270 = 2970 twips.
    DimensionaGrade(montagem.RegConfigFicha.Nu_Max_Linhas * 270 + 270, 8175.119);
    Picture1->setFixedHeight(grade->height() + Twips(70));
    grade->VinculaArray(montagem.ArrayGrid.Linhas());
    grade->PrimeiraLinha();
    VoltaParaGrade(2, montagem.RegConfigFicha.Nu_Pri_Lin_Foco_col1);
}

void frmResumoEntradaSaida::Ativada() {
    Seleciona(optSimNao, montagem.PJEnquadrada38A, Nao);
}

// The index is kept as text, the form in which Seleciona is given it back.
void frmResumoEntradaSaida::OpcaoClicada(QButtonGroup *, int indice) {
    montagem.PJEnquadrada38A = QString::number(indice);
}

void frmResumoEntradaSaida::EnterNaOpcao(QButtonGroup *) {
    VoltaParaGrade(montagem.RegConfigFicha.Nu_Pri_Col_Captacaocol1,
                   montagem.RegConfigFicha.Nu_Pri_Lin_Foco_col1);
}

void frmResumoEntradaSaida::GradeFocada() {
    // The cursor returns to the first input cell whenever the grid regains the focus.
    if (primeiraPintura)
        return;
    grade->DefineColunaCorrente(montagem.RegConfigFicha.Nu_Pri_Col_Captacaocol1);
    grade->DefineLinhaCorrente(montagem.RegConfigFicha.Nu_Pri_Lin_Foco_col1);
    grade->DefineMarcaCelula(true);
}

bool frmResumoEntradaSaida::eventFilter(QObject *objeto, QEvent *evento) {
    // The right mouse button in the grid sends F16 (once, as it is pressed).
    if (objeto == grade->Valores()->viewport() &&
        (evento->type() == QEvent::MouseButtonPress ||
         evento->type() == QEvent::MouseButtonRelease) &&
        static_cast<QMouseEvent *>(evento)->button() == Qt::RightButton) {
        if (evento->type() == QEvent::MouseButtonPress)
            QCoreApplication::postEvent(
                grade->Valores(), new QKeyEvent(QEvent::KeyPress, Qt::Key_F16, Qt::NoModifier));
        // The release is swallowed too, so neither half of the click reaches the grid's filter.
        return true;
    }
    return JanelaOpcoesFicha::eventFilter(objeto, evento);
}

} // namespace zovi
