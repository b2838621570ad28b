/*
 * Decides which months, quarters or year a sheet shows, gives each a run of grid columns, and
 * later turns a grid column back into its period. Monta_Colunas_Periodo runs first: it stores the
 * masks and the first and last period in the FichaEmMontagem, then one of three layout functions
 * walks that range and shows the columns through Colunas. The lookup functions below it draw no
 * columns; they redo the arithmetic from the stored masks, month list and QtdColunasValor. Layout
 * and lookups must therefore agree on column 2 as the first value column and on how many columns a
 * period takes.
 */
#include "sheets/engine/colunasPeriodo.h"

#include "sheets/engine/captacaoLinhas.h"
#include "sheets/engine/estadoFicha.h"
#include "sheets/engine/gradeFicha.h"
#include "sheets/engine/regrasLinhas.h"
#include "store/declaracaoCorrente.h"
#include "store/estadoMontagem.h"
#include "store/estadoPrograma.h"
#include "store/perfilFicha.h"
#include "store/periodosDeclaracao.h"
#include "store/periodosFicha.h"

namespace zovi {

namespace {

// The n-th position flagged "1", 0 when there is none.
int PosicaoMarcada(const QString &flags, int n) {
    // Positions count from 1, so "0101" with n = 2 gives 4. An n of zero or less never counts down
    // to 0 and also ends in 0.
    for (int p = 1; p <= flags.size(); ++p)
        if (Marcado(flags, p) && --n == 0)
            return p;
    return 0;
}

// The column before the first value column: a layout that shows nothing leaves it as the last one,
// so loops from column 2 to the last do not run.
constexpr int SemColunaValor = 1;
constexpr int TamanhoTituloDivisao = 22;
constexpr int EstiloDivisao17R = 5;

QString NomeMes(int mes) {
    return aMeses.value(mes).trimmed();
}

// Lays out the columns on a grid, counting from column 2; `ultima` is the last one used.
// Without a grid on screen (comTela false) the headings shown go nowhere.
class Colunas {
public:
    Colunas(FichaEmMontagem &montagem, GradeFicha &grade, bool comTela)
        : montagem(montagem), grade(grade), comTela(comTela) {}

    // The first call fills column 2 and leaves ultima at 2 and proxima at 3. Columns follow the
    // order of the calls, not the period numbers.
    void Mostra(const QString &legenda) {
        grade.LegendaColuna(proxima, legenda);
        grade.ExibeColuna(proxima, true);
        ultima = proxima++;
    }
    FichaEmMontagem &montagem;
    GradeFicha &grade;
    bool comTela;
    int proxima = PrimeiraColunaValor;
    int ultima = SemColunaValor;
};

void ColunasMensais(Colunas &colunas, const QString &ficha) {
    const FichaEmMontagem &m = colunas.montagem;
    const MesesDasColunas grupo = ColunasDoCodigo(ficha).meses;
    // A first period of 0 means that no month is flagged; the p >= 1 test then ends the loop
    // before it starts.
    for (int p = m.PrimeiroPeriodoFicha; p >= 1 && p <= m.UltimoPeriodoFicha; ++p) {
        switch (grupo) {
        case MesesDasColunas::Flagrados:
            // Unflagged months inside the range take no column: with only March and June flagged,
            // they land in columns 2 and 3.
            if (Marcado(m.MascaraMeses, p))
                colunas.Mostra(colunas.comTela ? NomeMes(p) : QString());
            break;
        case MesesDasColunas::FlagradosDuasColunas:
            if (Marcado(m.MascaraMeses, p)) {
                colunas.Mostra(m.RegConfigFicha.Ds_Cabec_Col1);
                colunas.Mostra(m.RegConfigFicha.Ds_Cabec_Col2);
            }
            break;
        case MesesDasColunas::PorPeriodo:
            colunas.Mostra(colunas.comTela ? NomeMes(p) : QString());
            break;
        }
    }
}

void ColunasTrimestrais(Colunas &colunas) {
    const FichaEmMontagem &m = colunas.montagem;
    for (int p = m.PrimeiroPeriodoFicha; p >= 1 && p <= m.UltimoPeriodoFicha; ++p) {
        if (!Marcado(m.MascaraTrimestres, p))
            continue;
        if (m.QtdColunasValor == 1) {
            colunas.Mostra(TituloColunaPeriodo(p));
        } else if (m.QtdColunasValor == 2) {
            const bool estimativa = Marcado(RegDeclaracao.In_Periodos_Estimativa, p);
            colunas.grade.LegendaDivisao(
                1, TituloColunaPeriodo(estimativa ? p : m.TrimestreColunaCorrente));
            colunas.Mostra(m.RegConfigFicha.Ds_Cabec_Col1);
            colunas.Mostra(m.RegConfigFicha.Ds_Cabec_Col2);
        }
    }
}

void ColunasAnuais(Colunas &colunas, const QString &ficha) {
    const FichaEmMontagem &m = colunas.montagem;
    const TypeConfigFicha &r = m.RegConfigFicha;
    GradeFicha &grade = colunas.grade;
    if (m.QtdColunasValor == 1) {
        if (ficha.startsWith(u"17"))
            colunas.Mostra(r.Ds_Cabec_Col1);
        else if (ficha.startsWith(u"58"))
            colunas.Mostra(RegDeclaracao.In_Situacao_Declaracao == "0" ? AnoCalendario
                                                                       : AnoExercicio);
        else // the sheet's own heading ("Valor"), else a blank one
            colunas.Mostra(r.Ds_Cabec_Col1.trimmed().isEmpty() ? QString(" ") : r.Ds_Cabec_Col1);
    } else if (m.QtdColunasValor == 2) {
        // These headings carry two texts in one: the first 22 characters title the division over
        // both columns, and the rest captions each column.
        if (ColunasDoCodigo(ficha).balancosDosAnos) {
            grade.LegendaDivisao(1, r.Ds_Cabec_Col1.left(TamanhoTituloDivisao));
            colunas.Mostra(r.Ds_Cabec_Col1.mid(TamanhoTituloDivisao));
            colunas.Mostra(r.Ds_Cabec_Col2.mid(TamanhoTituloDivisao));
        } else if (ficha == "56B" || ColunasDoCodigo(ficha).percentualEValor) {
            // Advances as Mostra does but sets no caption, so whatever captions the grid has for
            // these two columns stay.
            for (int i = 0; i < 2; ++i) {
                grade.ExibeColuna(colunas.proxima, true);
                colunas.ultima = colunas.proxima++;
            }
        } else {
            if (ficha == "17R")
                grade.DefineEstiloDivisao(EstiloDivisao17R);
            grade.LegendaDivisao(0, QString());
            grade.LegendaDivisao(1, QString());
            colunas.Mostra(r.Ds_Cabec_Col1);
            colunas.Mostra(r.Ds_Cabec_Col2);
        }
    } else if (m.QtdColunasValor == 3) {
        colunas.Mostra(r.Ds_Cabec_Col1);
        colunas.Mostra(r.Ds_Cabec_Col2);
        colunas.Mostra(r.Ds_Cabec_Col3);
    }
}

} // namespace

// The period range has to be settled before the layout functions run, since they loop over it, and
// the columns are hidden before the used ones are shown again.
void Monta_Colunas_Periodo(FichaEmMontagem &montagem, Periodicidade tipoPeriodo,
                           const QString &ficha) {
    const bool oculta = !ficha.isEmpty();
    const QString codigo = oculta ? ficha : FichaCorrente;
    GradeFicha nula;
    // An off-screen build lays out on a throwaway grid, so the columns are still counted and
    // Nu_Max_Colunas comes out right without touching the window.
    GradeFicha &grade = oculta || !GridFicha ? nula : *GridFicha;

    // The fixed masks are texts made once.
    static const QString nenhumTrimestre = "0000";
    // An annual sheet has a single period, which the quarter lookup then reports as quarter 1.
    static const QString soPrimeiroTrimestre = "1000";
    montagem.MascaraTrimestres = nenhumTrimestre;
    montagem.MascaraMeses = MesesDaFicha(codigo);
    switch (tipoPeriodo.Valor()) {
    case Periodicidade::Mensal:
        if (ColunasDoCodigo(codigo).meses == MesesDasColunas::PorPeriodo) {
            montagem.PrimeiroPeriodoFicha = montagem.MesInicialGrid;
            montagem.UltimoPeriodoFicha = montagem.MesFinalGrid;
        } else {
            // The list is filled from index 1 and zeroed first, because a zero entry tells
            // Mes_Da_Coluna that the column is past the flagged months. Months 3 and 6 give
            // entries 3, 6, 0 and so on, with periods 3 to 6.
            montagem.aMesesFicha.fill(0);
            int k = 0;
            for (int m = 1; m <= 12; ++m)
                if (Marcado(montagem.MascaraMeses, m))
                    montagem.aMesesFicha[++k] = m;
            montagem.PrimeiroPeriodoFicha = k > 0 ? montagem.aMesesFicha[1] : 0;
            montagem.UltimoPeriodoFicha = k > 0 ? montagem.aMesesFicha[k] : 0;
        }
        break;
    case Periodicidade::Trimestral:
        montagem.MascaraTrimestres = TrimestresDaFicha(codigo);
        // indexOf gives -1 when no quarter is flagged, which becomes 0 and keeps the layout loop
        // from running. "0110" gives quarters 2 to 3.
        montagem.PrimeiroPeriodoFicha = int(montagem.MascaraTrimestres.indexOf('1')) + 1;
        montagem.UltimoPeriodoFicha = int(montagem.MascaraTrimestres.lastIndexOf('1')) + 1;
        montagem.TrimestreColunaCorrente = montagem.PrimeiroPeriodoFicha;
        break;
    case Periodicidade::Anual:
        montagem.PrimeiroPeriodoFicha = montagem.MesInicialGrid;
        montagem.UltimoPeriodoFicha = montagem.MesFinalGrid;
        montagem.MascaraTrimestres = soPrimeiroTrimestre;
        break;
    default:
        break;
    }

    if (!oculta && !VerificandoPendencias)
        for (int c = PrimeiraColunaValor; c < grade.QtdColunas(); ++c)
            grade.ExibeColuna(c, false);

    Colunas colunas(montagem, grade, &grade != &nula);
    switch (tipoPeriodo.Valor()) {
    case Periodicidade::Mensal:
        ColunasMensais(colunas, codigo);
        break;
    case Periodicidade::Trimestral:
        ColunasTrimestrais(colunas);
        break;
    case Periodicidade::Anual:
        ColunasAnuais(colunas, codigo);
        break;
    default:
        break;
    }
    montagem.RegConfigFicha.Nu_Max_Colunas = colunas.ultima;
}

// "3103" gives 3; a text too short or not numeric at that place gives 0.
int MesDaData(const QString &ddmm) {
    return QStringView(ddmm).mid(2, 2).toInt();
}

int PeriodoRegrasDaColuna(const FichaEmMontagem &montagem, const QString &ficha, int coluna) {
    if (PeriodoDasRegras(ficha) == PeriodoRegras::Mes)
        return Mes_Da_Coluna(montagem, coluna, ficha);
    // Under annual assessment these sheets take the rules of quarter 4 in every column, whatever
    // quarter the mask would give.
    if (ColunasDoCodigo(ficha).regrasAnuaisNaApuracaoAnual &&
        RegDeclaracao.In_Forma_Apuracao == "1")
        return 4;
    return Trimestre_Da_Coluna(montagem, coluna);
}

int Mes_Da_Coluna(const FichaEmMontagem &montagem, int colunaGrade, const QString &ficha) {
    const MesesDaMontagem &emMontagem = montagem.MesesEmMontagem;
    const std::array<int, 13> &flagrados = montagem.aMesesFicha;
    // Only the sheets by flagged month look at the sheet's months.
    // A column past the flagged months is month 0 whatever the months are: they are looked at
    // only for a flagged one.
    const bool daMontagem = emMontagem.emCurso && emMontagem.ficha == ficha;
    const auto mesFlagrado = [&](int k) {
        if (k < 1 || k >= int(flagrados.size()) || flagrados[k] == 0)
            return 0;
        // During the sheet's own build the answer was stored beforehand, which spares asking for
        // its months again on each column. A sheet without flagged months yields 0 even if the
        // list still holds entries.
        const bool temMeses =
            daMontagem ? emMontagem.temMeses : MesesDaFicha(ficha).contains(QLatin1Char('1'));
        return temMeses ? flagrados[k] : 0;
    };
    int mes;
    const MesesDasColunas meses = daMontagem ? emMontagem.colunas : ColunasDoCodigo(ficha).meses;
    if (meses == MesesDasColunas::Flagrados) {
        mes = mesFlagrado(colunaGrade - 1);
    } else if (meses == MesesDasColunas::FlagradosDuasColunas) {
        // With two value columns a month owns an even column and the odd one after it: columns 4
        // and 5 both give k = 2, the second flagged month.
        int k = colunaGrade;
        if (montagem.QtdColunasValor == 1)
            k = colunaGrade - 1;
        else if (montagem.QtdColunasValor == 2)
            k = colunaGrade % 2 == 0 ? colunaGrade / 2 : (colunaGrade - 1) / 2;
        mes = mesFlagrado(k);
    } else {
        // Column 2 is the initial month, so with a period starting in April column 5 is month 7.
        mes = colunaGrade - 2 +
              (emMontagem.emCurso ? emMontagem.mesInicial
                                  : MesDaData(RegDeclaracao.Da_Periodo_Inicial));
    }
    // Month 0, from a column with no flagged month, is answered as January, so callers cannot tell
    // the two apart.
    return mes == 13 ? 12 : mes == 0 ? 1 : mes;
}

// First finds which group of columns the grid column is in, then which flagged quarter that group
// stands for. With three value columns, columns 2 to 4 give n = 1 and column 5 gives 2; under the
// mask "0101" column 5 is then quarter 4.
int Trimestre_Da_Coluna(const FichaEmMontagem &montagem, int colunaGrade) {
    int n = 0;
    switch (montagem.QtdColunasValor) {
    case 1:
        n = colunaGrade - 1;
        break;
    case 2:
        n = colunaGrade / 2;
        break;
    case 3:
        n = (colunaGrade + 1) / 3;
        break;
    default:
        return 0;
    }
    return n >= 1 ? PosicaoMarcada(montagem.MascaraTrimestres, n) : 0;
}

int Coluna_Valor_Da_Coluna(const FichaEmMontagem &montagem, int colunaGrade,
                           Periodicidade tipoPeriodo) {
    // In a monthly pair the even column holds the first value and the odd one the second, so
    // column 3 gives 2.
    if (tipoPeriodo.ColunasPorMes())
        return montagem.QtdColunasValor == 2 && colunaGrade % 2 == 1 ? 2 : 1;
    if (tipoPeriodo.LinhasPorTrimestre())
        return ColunaValorDaGrade(montagem, colunaGrade);
    return 0;
}

// Relies on the TipoPeriodo stored in the value, unlike Coluna_Valor_Da_Coluna, which is handed
// the period type.
int Periodo_Da_Coluna(const FichaEmMontagem &montagem, int colunaGrade, const QString &ficha) {
    if (montagem.TipoPeriodo.ColunasPorMes())
        return Mes_Da_Coluna(montagem, colunaGrade, ficha);
    return Trimestre_Da_Coluna(montagem, colunaGrade);
}

} // namespace zovi
