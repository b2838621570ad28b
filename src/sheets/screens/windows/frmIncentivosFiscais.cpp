/*
 * Shows a percentage and a net value side by side for each period and keeps the two together. The
 * constructor sets cell colours and headings before Carrega; the first paint sizes and binds the
 * grid and opens it at the first pair. After a scroll the pairs are aligned before the caption is
 * written, so that a quarterly caption reads the quarter from the final left column.
 */
#include "sheets/screens/windows/frmIncentivosFiscais.h"

#include "sheets/engine/estadoFicha.h"
#include "sheets/screens/estadoGrade.h"
#include "sheets/screens/windows/qtGradeValores.h"
#include "store/declaracaoCorrente.h"
#include "store/estadoMontagem.h"
#include "store/estadoPrograma.h"
#include "store/periodosDeclaracao.h"

#include <QColor>

namespace zovi {

namespace {

constexpr int ColunasDesenho = 10;
constexpr int LinhasLimite = 26;
constexpr int LinhasCabecalho = 2;
// The window's headings of each period's pair; quarterly grids take the sheet's own instead.
const QString CabecalhoPercentual = QString::fromUtf8("Percentual %");
const QString CabecalhoValor = QString::fromUtf8("Valor Líquido do Incentivo");
const QColor Azul{0x00, 0x00, 0xFF};

bool Trimestral() {
    return RegDeclaracao.In_Forma_Apuracao.texto() == "2";
}

} // namespace

bool CorCelulaFicha36(int linha, int coluna, QColor &cor) {
    if (coluna < 2)
        return false;
    const QString marca = QString("%1").arg(linha, 2, 10, QLatin1Char('0'));
    const QString fixas = coluna % 2 == 1 ? "02-03-04-05-06-07-08-09" : "07-09";
    cor = fixas.contains(marca) ? Azul : QColor(0, 0, 0);
    return true;
}

frmIncentivosFiscais::frmIncentivosFiscais(QWidget *pai)
    : JanelaDuasColunas("frmIncentivosFiscais", ColunasDesenho, pai) {
    grade->Modelo()->corCelula = CorCelulaFicha36;
    for (int coluna = PrimeiraColunaValor; coluna < ColunasDesenho; ++coluna)
        grade->LegendaColuna(coluna, coluna % 2 == 0 ? CabecalhoPercentual : CabecalhoValor);
    Carrega();
}

void frmIncentivosFiscais::TamanhoGrid() {
    // Room for the pair's headings, the net value's in two lines.
    grade->DefineLinhasCabecalho(LinhasCabecalho);
    // Above 26 lines only the number of header lines is set, and the grid's size is left alone.
    if (montagem.RegConfigFicha.Nu_Max_Linhas > LinhasLimite)
        return;
    const bool poucas = montagem.RegConfigFicha.Nu_Max_Colunas < 4;
    DimensionaGrade(poucas ? 2980 : 3200, 6540.0955);
    Picture1->setFixedHeight(grade->height() + Twips(poucas ? 50 : 70));
}

void frmIncentivosFiscais::LegendaTrimestre() {
    // The quarter is stored in montagem as well as shown, so both come from the same left column.
    montagem.TrimestreColunaCorrente = TrimestreEsquerda();
    grade->LegendaDivisao(1, TituloColunaPeriodo(montagem.TrimestreColunaCorrente));
}

void frmIncentivosFiscais::PrimeiraPintura() {
    TamanhoGrid();
    if (isEnabled())
        setFocus();
    if (grade->isEnabled())
        grade->Foca();
    grade->VinculaArray(montagem.ArrayGrid.Linhas());
    grade->PrimeiraLinha();
    // Starting one column before the first input column brings its neighbour into view: input
    // column 3 gives left column 2, the percentage of the same pair.
    grade->DefineColunaEsquerda(montagem.RegConfigFicha.Nu_Pri_Col_Captacaocol1 - 1);
    grade->DefineColunaCorrente(montagem.RegConfigFicha.Nu_Pri_Col_Captacaocol1);
    grade->DefineLinhaCorrente(montagem.RegConfigFicha.Nu_Pri_Lin_Foco_col2);
    if (Trimestral() && !VerificandoPendencias)
        LegendaTrimestre();
}

void frmIncentivosFiscais::ColunaEsquerdaMudou() {
    if (!rolando)
        return;
    AlinhaPares();
    if (Trimestral())
        LegendaTrimestre();
    rolando = false;
}

} // namespace zovi
