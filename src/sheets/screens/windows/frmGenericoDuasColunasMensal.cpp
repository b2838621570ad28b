/*
 * Runs the line rules for the month in view in a grid with two columns per month, and keeps the
 * caption on that month. The first paint sizes the grid, binds ArrayGrid and sets the current
 * column before the rules run; later changes of the left column run them again. Both paths take
 * month and column from the grid's left edge.
 */
#include "sheets/screens/windows/frmGenericoDuasColunasMensal.h"

#include "sheets/engine/atualizacaoFicha.h"
#include "sheets/engine/estadoFicha.h"
#include "sheets/engine/regrasLinhas.h"
#include "sheets/screens/windows/qtGradeValores.h"
#include "store/declaracaoCorrente.h"
#include "store/estadoPrograma.h"

namespace zovi {

namespace {

constexpr int ColunasDesenho = 26;

bool FichaComRegras(const QString &f) {
    return PeriodoDasRegras(f) != PeriodoRegras::Nenhum;
}

} // namespace

frmGenericoDuasColunasMensal::frmGenericoDuasColunasMensal(QWidget *pai)
    : JanelaDuasColunas("frmGenericoDuasColunasMensal", ColunasDesenho, pai) {
    Carrega();
}

void frmGenericoDuasColunasMensal::LegendaMes() {
    const int mes = MesEsquerda();
    if (mes >= 0 && mes < aMeses.size())
        grade->LegendaDivisao(1, aMeses[mes]);
}

void frmGenericoDuasColunasMensal::PrimeiraPintura() {
    TamanhoGrid_DuasCol(true);
    setFocus();
    grade->Foca();
    grade->VinculaArray(montagem.ArrayGrid.Linhas());
    grade->PrimeiraLinha();
    grade->DefineColunaCorrente(montagem.RegConfigFicha.Nu_Pri_Col_Captacaocol1);
    const QString &f = FichaCorrente;
    const int mes = MesEsquerda();
    if (FichaComRegras(f))
        RodaRegras(mes, grade->ColunaEsquerda());
    Posiciona_Linha_Foco(montagem, *grade, f, mes);
    LegendaMes();
}

// The repaint follows every call. Pair alignment and caption follow only a scroll, marked by
// rolando, which stays set until both are done.
void frmGenericoDuasColunasMensal::ColunaEsquerdaMudou() {
    if (FichaComRegras(FichaCorrente))
        RodaRegras(MesEsquerda(), grade->ColunaEsquerda());
    grade->Atualiza();
    if (!rolando)
        return;
    AlinhaPares();
    LegendaMes();
    rolando = false;
}

} // namespace zovi
