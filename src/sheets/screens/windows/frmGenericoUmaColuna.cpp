/*
 * Sizes a grid with one value column per period and runs the line rules for the period at its left
 * edge. PeriodoDasRegras decides for the current sheet whether the rules go by quarter, by month
 * or not at all, and the first paint and later changes of the left column follow the same choice.
 * The first paint sizes and binds the grid before running the rules, and places the focus line
 * last.
 */
#include "sheets/screens/windows/frmGenericoUmaColuna.h"

#include "sheets/engine/atualizacaoFicha.h"
#include "sheets/engine/estadoFicha.h"
#include "sheets/engine/regrasLinhas.h"
#include "sheets/screens/windows/qtGradeValores.h"
#include "store/declaracaoCorrente.h"
#include "store/estadoPrograma.h"

#include <QScrollBar>
#include <QTableView>

namespace zovi {

namespace {

constexpr int ColunasDesenho = 14;
constexpr int LinhasLimite = 25;

} // namespace

frmGenericoUmaColuna::frmGenericoUmaColuna(QWidget *pai)
    : JanelaGradeFicha("frmGenericoUmaColuna", ColunasDesenho, 1, false, pai) {
    Carrega();
}

// Up to 25 lines the height in twips follows the line count: 20 lines give 20 * 270 + 240 = 5640
// with fewer than three columns, or 20 * 275 + 425 = 5925 on sheet 18B with more. Beyond 25 lines
// it no longer grows, and the description column gives up the width of the vertical scroll bar.
void frmGenericoUmaColuna::TamanhoGrid_UmaCol() {
    const int linhas = montagem.RegConfigFicha.Nu_Max_Linhas;
    const double h = ParaTwips(grade->AlturaBarraHorizontal());
    const double w = ParaTwips(grade->Valores()->verticalScrollBar()->sizeHint().width());
    const bool umPeriodo = montagem.RegConfigFicha.Nu_Max_Colunas < 3;
    double altura;
    double descricao;
    if (linhas > LinhasLimite) {
        altura = umPeriodo ? 7250 : h + 6975;
        descricao = 8205.1655 - w;
    } else {
        if (umPeriodo)
            altura = linhas * 270 + 240;
        else if (FichaCorrente == "18B")
            altura = linhas * 275 + 425;
        else
            altura = h + linhas * 275 + 150;
        descricao = 8155.1655;
    }
    DimensionaGrade(altura, descricao);
    Picture1->setFixedHeight(grade->height() + Twips(70));
}

void frmGenericoUmaColuna::PrimeiraPintura() {
    TamanhoGrid_UmaCol();
    setFocus();
    grade->Foca();
    grade->VinculaArray(montagem.ArrayGrid.Linhas());
    grade->PrimeiraLinha();
    grade->DefineColunaCorrente(montagem.RegConfigFicha.Nu_Pri_Col_Captacaocol1);
    const QString &f = FichaCorrente;
    const int l = grade->ColunaEsquerda();
    const int mes = MesEsquerda();
    // The rules run by the quarter of the column in view, or by its month.
    const PeriodoRegras regras = PeriodoDasRegras(f);
    // A sheet with no rule period runs nothing here, but 26C still marks its rules as pending.
    if (regras == PeriodoRegras::Trimestre)
        RodaRegras(TrimestreEsquerda(), 2);
    else if (regras == PeriodoRegras::Mes)
        RodaRegras(mes, l);
    else if (f == "26C")
        montagem.UltimaColunaRegras = RegrasPendentes;
    Posiciona_Linha_Foco(montagem, *grade, f, mes);
}

void frmGenericoUmaColuna::ColunaEsquerdaMudou() {
    const QString &f = FichaCorrente;
    const int l = grade->ColunaEsquerda();
    const PeriodoRegras regras = PeriodoDasRegras(f);
    if (regras == PeriodoRegras::Trimestre)
        RodaRegras(TrimestreEsquerda(), l);
    else if (regras == PeriodoRegras::Mes)
        RodaRegras(MesEsquerda(), l);
    grade->Atualiza();
}

} // namespace zovi
