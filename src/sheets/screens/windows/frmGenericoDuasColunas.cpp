/*
 * Runs the two-column grid for the current sheet. The first paint sizes the grid, binds it to the
 * row array, places the cursor and runs the sheet's rules. Later changes of the left column run
 * the rules again for the quarter then showing. Both paths read the shared declaration and sheet
 * state, so it must be filled before the window paints.
 */
#include "sheets/screens/windows/frmGenericoDuasColunas.h"

#include "sheets/engine/estadoFicha.h"
#include "sheets/engine/regrasLinhas.h"
#include "sheets/screens/windows/qtGradeValores.h"
#include "store/declaracaoCorrente.h"
#include "store/estadoMontagem.h"
#include "store/estadoPrograma.h"
#include "store/perfilFicha.h"
#include "store/periodosDeclaracao.h"

namespace zovi {

namespace {

constexpr int ColunasDesenho = 10;
constexpr int TrimestreAnual = 4;

// A sheet of the year alone (45 and 46): no quarters to show.
bool FichaSemPeriodo(const QString &f) {
    return PerfilDaFicha(f).periodo == Periodicidade::Anual;
}

} // namespace

frmGenericoDuasColunas::frmGenericoDuasColunas(QWidget *pai)
    : JanelaDuasColunas("frmGenericoDuasColunas", ColunasDesenho, pai) {
    Carrega();
}

bool frmGenericoDuasColunas::Trimestral() const {
    return RegDeclaracao.In_Forma_Apuracao.texto() == "2";
}

void frmGenericoDuasColunas::RegrasDaFicha(int trimestre, int coluna) {
    const QString &f = FichaCorrente;
    if (PeriodoDasRegras(f) == PeriodoRegras::Nenhum)
        return;
    // Sheet 17R's rules run here only for a normal declaration assessed by quarter.
    if (f == u"17R" && (RegDeclaracao.In_Situacao_Declaracao.texto() != "0" || !Trimestral()))
        return;
    RodaRegras(trimestre, coluna);
}

// Stores the left quarter in the shared state first, because the title is built from that stored
// value.
void frmGenericoDuasColunas::LegendaTrimestre() {
    montagem.TrimestreColunaCorrente = TrimestreEsquerda();
    grade->LegendaDivisao(1, TituloColunaPeriodo(montagem.TrimestreColunaCorrente));
}

void frmGenericoDuasColunas::PrimeiraPintura() {
    const QString &f = FichaCorrente;
    // An annual sheet never gets the band. Otherwise a quarterly declaration needs a '1' in
    // In_Periodos_Estimativa ("0100" gives true, "0000" false), and any other declaration gets it.
    const bool faixa =
        !FichaSemPeriodo(f) &&
        (!Trimestral() || RegDeclaracao.In_Periodos_Estimativa.texto().contains('1'));
    if (faixa && Trimestral())
        grade->LegendaDivisao(0, QString());
    TamanhoGrid_DuasCol(faixa);
    setFocus();
    grade->Foca();
    grade->VinculaArray(montagem.ArrayGrid.Linhas());
    grade->PrimeiraLinha();
    grade->DefineColunaCorrente(montagem.RegConfigFicha.Nu_Pri_Col_Captacaocol1);
    grade->DefineLinhaCorrente(montagem.RegConfigFicha.Nu_Pri_Lin_Foco_col1);
    // Without quarterly assessment, a sheet flagged regrasAnuaisNaApuracaoAnual runs its rules as
    // quarter 4, whatever quarter is at the left.
    const int trimestre = ColunasDoCodigo(f).regrasAnuaisNaApuracaoAnual && !Trimestral()
                              ? TrimestreAnual
                              : TrimestreEsquerda();
    RegrasDaFicha(trimestre, 2);
    if (Trimestral() && !FichaSemPeriodo(f) && !VerificandoPendencias)
        LegendaTrimestre();
}

void frmGenericoDuasColunas::ColunaEsquerdaMudou() {
    RegrasDaFicha(TrimestreEsquerda(), grade->ColunaEsquerda());
    grade->Atualiza();
    // Rules and repaint happen on every change; realigning and recaptioning only while rolando is
    // set, which is then cleared.
    if (!rolando)
        return;
    AlinhaPares();
    if (Trimestral() && !FichaSemPeriodo(FichaCorrente))
        LegendaTrimestre();
    rolando = false;
}

} // namespace zovi
