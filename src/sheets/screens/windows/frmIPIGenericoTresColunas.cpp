/*
 * Shows a grid with three value columns per period and keeps whole periods in view while
 * scrolling. When a scroll starts, the left column is remembered; when the left column then
 * changes, the direction is read from that value and the grid moves on to the start of a period.
 */
#include "sheets/screens/windows/frmIPIGenericoTresColunas.h"

#include "sheets/engine/estadoFicha.h"
#include "sheets/screens/windows/qtGradeValores.h"
#include "store/estadoMontagem.h"
#include "store/estadoPrograma.h"

#include <QScrollBar>
#include <QTableView>

namespace zovi {

namespace {

constexpr int ColunasDesenho = 5;
constexpr double DescricaoTwips = 6540.0955;
constexpr int AlturaLinhaTwips = 275;
constexpr int MargemTwips = 795;

} // namespace

frmIPIGenericoTresColunas::frmIPIGenericoTresColunas(QWidget *pai)
    : JanelaGradeFicha("frmIPIGenericoTresColunas", ColunasDesenho, 3, false, pai) {
    connect(Grade(), &QtGradeValores::RolagemIniciada, this,
            [this] { colunaLembrada = Grade()->ColunaEsquerda(); });
    Carrega();
}

void frmIPIGenericoTresColunas::PrimeiraPintura() {
    // Runs on the first paint only, not again during verification.
    if (!primeiraPintura)
        return;
    grade->DefineLinhasCabecalho(3);
    // Twenty lines give 795 + 20 * 275 = 6295 twips.
    DimensionaGrade(MargemTwips + montagem.RegConfigFicha.Nu_Max_Linhas * AlturaLinhaTwips,
                    DescricaoTwips);
    Picture1->setFixedHeight(grade->height() + Twips(FichaCorrente == "30" ? -230 : 40));
    setFocus();
    grade->Foca();
    grade->VinculaArray(montagem.ArrayGrid.Linhas());
    grade->PrimeiraLinha();
    grade->DefineColunaCorrente(montagem.RegConfigFicha.Nu_Pri_Col_Captacaocol1);
    grade->DefineLinhaCorrente(montagem.RegConfigFicha.Nu_Pri_Lin_Foco_col1);
}

void frmIPIGenericoTresColunas::ColunaEsquerdaMudou() {
    if (!rolando)
        return;
    // Cleared before the correcting scroll, so that a nested call would stop at the guard above.
    rolando = false;
    // A period's three columns start at a column with remainder 2 by 3.
    const int l = grade->ColunaEsquerda();
    const int resto = l % 3;
    // Scrolling left goes back to the start of the period: columns 4 and 3 both move to 2.
    if (l < colunaLembrada && l > 2) {
        grade->RolaColunas(resto == 0 ? -1 : resto == 1 ? -2 : 0);
    } else if (l > colunaLembrada) {
        // Scrolling right goes on to the next start, so 3 and 4 both move to 5. Near the last
        // column it falls back instead: with a maximum of 8, column 7 returns to 5.
        if (l + 1 < montagem.RegConfigFicha.Nu_Max_Colunas)
            grade->RolaColunas(resto == 0 ? 2 : resto == 1 ? 1 : 0);
        else
            grade->RolaColunas(resto == 0 ? -1 : resto == 1 ? -2 : 0);
    }
}

} // namespace zovi
