/*
 * Sizes a sheet grid whose periods take two value columns each and keeps those pairs together when
 * it scrolls sideways. AlinhaPares compares the leftmost column with ColunaEsquerdaGrid, which the
 * base class records as a scroll begins.
 */
#include "sheets/screens/windows/qtJanelaDuasColunas.h"

#include "sheets/engine/estadoFicha.h"
#include "sheets/screens/estadoGrade.h"
#include "sheets/screens/windows/qtGradeValores.h"

#include <QLabel>
#include <QScrollBar>
#include <QTableView>

#include <cmath>

namespace zovi {

namespace {

constexpr int LinhasLimite = 26;
constexpr int AlturaFaixaTitulo = 400;
// Room for the captions of the value columns.
constexpr int LinhasCabecalho = 3;

} // namespace

JanelaDuasColunas::JanelaDuasColunas(const QString &nome, int colunas, QWidget *pai)
    : JanelaGradeFicha(nome, colunas, 2, true, pai) {
    ColunaEsquerdaGrid = 0;
}

void JanelaDuasColunas::TamanhoGrid_DuasCol(bool faixaTitulo) {
    grade->DefineLinhasCabecalho(LinhasCabecalho);
    const int linhas = montagem.RegConfigFicha.Nu_Max_Linhas;
    const double h = std::round(ParaTwips(grade->AlturaBarraHorizontal()));
    const double w =
        std::round(ParaTwips(grade->Valores()->verticalScrollBar()->sizeHint().width()));
    const bool umPeriodo = montagem.RegConfigFicha.Nu_Max_Colunas < 4;
    double altura;
    double descricao;
    if (linhas > LinhasLimite) {
        altura = umPeriodo ? 7150 : h + 6875;
        descricao = 6540 - w;
    } else {
        // In twips: 10 lines in one period give 825 + 2750 = 3575, which DimensionaGrade raises if
        // the rows need more.
        altura = (umPeriodo ? 825 : 795) + linhas * 275;
        descricao = 6540.0955;
    }
    DimensionaGrade(altura, descricao);
    // Follows DimensionaGrade, which sets the grid's height; being fixed, this height lets
    // AjustaAlturaABarra grow the frame too.
    Picture1->setFixedHeight(grade->height() + Twips(60));
    if (faixaTitulo) {
        const int altura =
            std::max(Twips(AlturaFaixaTitulo), grade->AlturaLegenda() + grade->AlturaCabecalho());
        Picture2->setGeometry(0, 0, grade->Fixa()->width(), altura);
        LblTitulo->setGeometry(0, 0, grade->Fixa()->width(), altura);
        Picture2->show();
        Picture2->raise();
    }
}

void JanelaDuasColunas::AlinhaPares() {
    const int l = grade->ColunaEsquerda();
    const int lembrada = ColunaEsquerdaGrid;
    // Pairs start on even columns: going left from 6 to 5 continues to 4, going right from 4 to 5
    // continues to 6, unless 5 is already the last column, which steps back to 4.
    if (l < lembrada && l > 2 && l % 2 == 1)
        grade->RolaColunas(-1);
    else if (l > lembrada && l >= montagem.RegConfigFicha.Nu_Max_Colunas)
        grade->RolaColunas(-1);
    else if (l > lembrada && l % 2 == 1)
        grade->RolaColunas(1);
}

} // namespace zovi
