#include "sheets/engine/colunasPeriodo.h"

#include "sheets/engine/estadoFicha.h"
#include "sheets/engine/gradeFicha.h"
#include "store/declaracaoCorrente.h"
#include "store/estadoMontagem.h"
#include "store/estadoPrograma.h"
#include "store/periodosDeclaracao.h"
#include "store/periodosFicha.h"

namespace zovi {

namespace {

constexpr int PrimeiraColunaValor = 2;
constexpr int SemColunaValor = 1;
constexpr int TamanhoTituloDivisao = 22;
constexpr int EstiloDivisao17R = 5;

enum class GrupoMensal { MesesMarcadosUmaColuna, MesesMarcadosDuasColunas, PeriodoDeclaracao };

GrupoMensal GrupoDaFicha(const QString &ficha) {
    if (ficha == u"11" || ficha == u"16" || ficha == u"22A" || ficha == u"26A" ||
        ficha.startsWith(u"23") || ficha.startsWith(u"27"))
        return GrupoMensal::MesesMarcadosUmaColuna;
    if (ficha == u"20" || ficha == u"21" || ficha == u"24" || ficha == u"25")
        return GrupoMensal::MesesMarcadosDuasColunas;
    return GrupoMensal::PeriodoDeclaracao;
}

QString NomeMes(int mes) {
    return aMeses.value(mes).trimmed();
}

// Lays out the columns on a grid, counting from column 2; `ultima` is the last one used.
// Without a grid on screen (comTela false) the headings shown go nowhere.
class Colunas {
public:
    Colunas(GradeFicha &grade, bool comTela) : grade(grade), comTela(comTela) {}

    void Mostra(const QString &legenda) {
        grade.LegendaColuna(proxima, legenda);
        grade.ExibeColuna(proxima, true);
        ultima = proxima++;
    }
    GradeFicha &grade;
    bool comTela;
    int proxima = PrimeiraColunaValor;
    int ultima = SemColunaValor;
};

void ColunasMensais(Colunas &colunas, const QString &ficha) {
    const GrupoMensal grupo = GrupoDaFicha(ficha);
    for (int p = PrimeiroPeriodoFicha; p >= 1 && p <= UltimoPeriodoFicha; ++p) {
        switch (grupo) {
        case GrupoMensal::MesesMarcadosUmaColuna:
            if (Marcado(MascaraMeses, p))
                colunas.Mostra(colunas.comTela ? NomeMes(p) : QString());
            break;
        case GrupoMensal::MesesMarcadosDuasColunas:
            if (Marcado(MascaraMeses, p)) {
                colunas.Mostra(RegConfigFicha.Ds_Cabec_Col1);
                colunas.Mostra(RegConfigFicha.Ds_Cabec_Col2);
            }
            break;
        case GrupoMensal::PeriodoDeclaracao:
            colunas.Mostra(colunas.comTela ? NomeMes(p) : QString());
            break;
        }
    }
}

void ColunasTrimestrais(Colunas &colunas) {
    for (int p = PrimeiroPeriodoFicha; p >= 1 && p <= UltimoPeriodoFicha; ++p) {
        if (!Marcado(MascaraTrimestres, p))
            continue;
        if (QtdColunasValor == 1) {
            colunas.Mostra(TituloColunaPeriodo(p));
        } else if (QtdColunasValor == 2) {
            const bool estimativa = Marcado(RegDeclaracao.In_Periodos_Estimativa, p);
            colunas.grade.LegendaDivisao(
                1, TituloColunaPeriodo(estimativa ? p : TrimestreColunaCorrente));
            colunas.Mostra(RegConfigFicha.Ds_Cabec_Col1);
            colunas.Mostra(RegConfigFicha.Ds_Cabec_Col2);
        }
    }
}

void ColunasAnuais(Colunas &colunas, const QString &ficha) {
    const TypeConfigFicha &r = RegConfigFicha;
    GradeFicha &grade = colunas.grade;
    if (QtdColunasValor == 1) {
        if (ficha.startsWith(u"17"))
            colunas.Mostra(r.Ds_Cabec_Col1);
        else if (ficha.startsWith(u"58"))
            colunas.Mostra(RegDeclaracao.In_Situacao_Declaracao == "0" ? AnoCalendario
                                                                       : AnoExercicio);
        else // the sheet's own heading ("Valor"), else a blank one
            colunas.Mostra(r.Ds_Cabec_Col1.trimmed().isEmpty() ? QString(" ") : r.Ds_Cabec_Col1);
    } else if (QtdColunasValor == 2) {
        if (ficha.startsWith(u"45") || ficha.startsWith(u"46")) {
            grade.LegendaDivisao(1, r.Ds_Cabec_Col1.left(TamanhoTituloDivisao));
            colunas.Mostra(r.Ds_Cabec_Col1.mid(TamanhoTituloDivisao));
            colunas.Mostra(r.Ds_Cabec_Col2.mid(TamanhoTituloDivisao));
        } else if (ficha == "56B" || ficha == "36") {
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
    } else if (QtdColunasValor == 3 && (ficha == "30" || ficha == "31")) {
        colunas.Mostra(r.Ds_Cabec_Col1);
        colunas.Mostra(r.Ds_Cabec_Col2);
        colunas.Mostra(r.Ds_Cabec_Col3);
    }
}

} // namespace

void Monta_Colunas_Periodo(const QString &tipoPeriodo, const QString &ficha) {
    const bool oculta = !ficha.isEmpty();
    const QString codigo = oculta ? ficha : FichaCorrente;
    GradeFicha nula;
    GradeFicha &grade = oculta || !GridFicha ? nula : *GridFicha;

    // The fixed masks are texts made once.
    static const QString nenhumTrimestre = "0000";
    static const QString soPrimeiroTrimestre = "1000";
    MascaraTrimestres = nenhumTrimestre;
    MascaraMeses = MesesDaFicha(codigo);
    if (tipoPeriodo == u"M") {
        if (GrupoDaFicha(codigo) == GrupoMensal::PeriodoDeclaracao) {
            PrimeiroPeriodoFicha = MesInicialGrid;
            UltimoPeriodoFicha = MesFinalGrid;
        } else {
            aMesesFicha.fill(0);
            int k = 0;
            for (int m = 1; m <= 12; ++m)
                if (Marcado(MascaraMeses, m))
                    aMesesFicha[++k] = m;
            PrimeiroPeriodoFicha = k > 0 ? aMesesFicha[1] : 0;
            UltimoPeriodoFicha = k > 0 ? aMesesFicha[k] : 0;
        }
    } else if (tipoPeriodo == u"T") {
        MascaraTrimestres = TrimestresDaFicha(codigo);
        PrimeiroPeriodoFicha = int(MascaraTrimestres.indexOf('1')) + 1;
        UltimoPeriodoFicha = int(MascaraTrimestres.lastIndexOf('1')) + 1;
        TrimestreColunaCorrente = PrimeiroPeriodoFicha;
    } else if (tipoPeriodo == u"A") {
        PrimeiroPeriodoFicha = MesInicialGrid;
        UltimoPeriodoFicha = MesFinalGrid;
        MascaraTrimestres = soPrimeiroTrimestre;
    }

    if (!oculta && !VerificandoPendencias)
        for (int c = PrimeiraColunaValor; c < grade.QtdColunas(); ++c)
            grade.ExibeColuna(c, false);

    Colunas colunas(grade, &grade != &nula);
    if (tipoPeriodo == u"M")
        ColunasMensais(colunas, codigo);
    else if (tipoPeriodo == u"T")
        ColunasTrimestrais(colunas);
    else if (tipoPeriodo == u"A")
        ColunasAnuais(colunas, codigo);
    RegConfigFicha.Nu_Max_Colunas = colunas.ultima;
}

} // namespace zovi
