#include "sheets/engine/totaisFicha.h"

#include "sheets/engine/avaliacaoFormula.h"
#include "sheets/engine/captacaoLinhas.h"
#include "sheets/engine/colunasPeriodo.h"
#include "sheets/engine/estadoFicha.h"
#include "sheets/engine/recalculoEmCurso.h"
#include "store/declaracaoCorrente.h"
#include "store/moeda.h"
#include "store/transportes.h"

#include <QList>
#include <QVarLengthArray>

#include <utility>

namespace zovi {

namespace {

const QString SemEstouro = "-1";

// A few grid columns: those of one period, or every period of one value column.
using ColunasGrade = QVarLengthArray<int, 16>;

// The grid columns of value column n to recompute: all periods, or the period of one column.
ColunasGrade ColunasDoCalculo(const FichaEmMontagem &montagem, int n, int colunaGrade) {
    ColunasGrade colunas;
    const int q = montagem.QtdColunasValor;
    const int ultima = montagem.ArrayGrid.UltimaColuna();
    if (colunaGrade < 0) {
        for (int g = 1 + n; g <= ultima; g += q)
            colunas.append(g);
        return colunas;
    }
    // The first grid column of the period (value column 1), then n - 1 further on.
    int primeira = colunaGrade;
    if (q == 2)
        primeira = colunaGrade % 2 == 0 ? colunaGrade : colunaGrade - 1;
    else if (q == 3)
        primeira = colunaGrade - (colunaGrade + 1) % 3;
    const int g = primeira + n - 1;
    if (g >= 2 && g <= ultima)
        colunas.append(g);
    return colunas;
}

// The item that the out-of-range report names: the first item of the row.
QString ItemDaLinha(const FichaEmMontagem &montagem, int linha) {
    const QList<int> &itens = montagem.aItemLinha;
    for (int k = 1; k < itens.size(); ++k)
        if (itens[k] == linha)
            return QString::number(k);
    return QString::number(itens.size());
}

// Writes a total into its cell: through its display mask, or the clean mask when the display
// mask shows a percentage (formatting by "%" would multiply by 100).
void GravaTotal(FichaEmMontagem &montagem, int linha, int colunaGrade, Moeda valor,
                const ColunaLinha &coluna) {
    const MascaraLida &exibicao = coluna.LidaExibicao();
    montagem.ArrayGrid.FormataCelula(linha, colunaGrade, valor,
                                     TemPorcento(exibicao) ? coluna.LidaLimpa() : exibicao);
}

// One cell; false when its value leaves the money range. In a special situation the formula
// lines are typed, except on sheet 20.
bool CalculaCelula(FichaEmMontagem &montagem, const QString &ficha, int linha, int n, int g,
                   int periodo, int colunaValor, bool formulasDigitadas) {
    const LinhaFicha &l = montagem.LinhasFicha[linha];
    const ColunaLinha &coluna = l.Coluna(n);
    if (formulasDigitadas && coluna.captacao == CaptacaoFormula)
        return true;
    if (coluna.formula.isEmpty())
        return true;
    const Moeda valor = Avalia_Formula(montagem, coluna.Formula(), linha, g, ficha);
    if (!ValorNaFaixa(valor))
        return false;
    if (periodo == 0)
        return true;
    if (Tipo_Captacao_Linha(montagem, linha, g) == CaptacaoTotal) {
        GravaTotal(montagem, linha, g, valor, coluna);
        return true;
    }
    if (RecalculandoDeclaracao) {
        GravaTransporteMemoria(montagem.aTransportes, ficha, l.item, periodo, colunaValor, valor);
        return true;
    }
    if (valor == ValorTransporteMemoria(montagem.aTransportes, ficha, l.item, periodo, colunaValor))
        return true;
    GravaTotal(montagem, linha, g, valor, coluna);
    GravaTransporteMemoria(montagem.aTransportes, ficha, l.item, periodo, colunaValor, valor);
    return true;
}

// What a computation of the totals walks: the sheet, the situation, and per value column the
// lines and the grid columns with their periods.
struct PercursoTotais {
    // A grid column with its period and value column.
    struct ColunaGrade {
        int g = 0;
        int periodo = 0;
        int colunaValor = 0;
    };
    struct Coluna {
        QList<int> linhas;
        QVarLengthArray<ColunaGrade, 16> colunas;
    };
    QString ficha;
    bool formulasDigitadas = false;
    QVarLengthArray<Coluna, MaxColunasValor> colunas;
};

PercursoTotais PercursoDoCalculo(const FichaEmMontagem &montagem, const QString &ficha,
                                 int colunaGrade) {
    PercursoTotais p;
    p.ficha = ficha;
    p.formulasDigitadas = RegDeclaracao.In_Situacao_Declaracao == "1" && ficha != u"20";
    for (int n = 1; n <= std::min(montagem.QtdColunasValor, MaxColunasValor); ++n) {
        PercursoTotais::Coluna c;
        c.linhas = montagem.ListasDaColuna(n).Formulas.Elementos();
        // A column's period and value column are the same for every line: found once per
        // column.
        for (const int g : ColunasDoCalculo(montagem, n, colunaGrade))
            c.colunas.append({g, Periodo_Da_Coluna(montagem, g, ficha),
                              Coluna_Valor_Da_Coluna(montagem, g, montagem.TipoPeriodo)});
        p.colunas.append(std::move(c));
    }
    return p;
}

QString CalculaPercurso(FichaEmMontagem &montagem, const PercursoTotais &p) {
    // The walk reads line i of the sheet in row i of the grid.
    Q_ASSERT(montagem.ArrayGrid.Linhas() == montagem.LinhasFicha.size());
    for (qsizetype n = 0; n < p.colunas.size(); ++n) {
        const PercursoTotais::Coluna &c = p.colunas[n];
        for (const int linha : c.linhas) {
            if (linha < 0)
                break;
            for (const PercursoTotais::ColunaGrade &cg : c.colunas) {
                if (!CalculaCelula(montagem, p.ficha, linha, int(n) + 1, cg.g, cg.periodo,
                                   cg.colunaValor, p.formulasDigitadas))
                    return ItemDaLinha(montagem, linha);
            }
        }
    }
    return SemEstouro;
}

} // namespace

QString Calcula_Totais_Ficha(FichaEmMontagem &montagem, const QString &ficha, int colunaGrade) {
    QString resultado = SemEstouro;
    try {
        resultado = CalculaPercurso(montagem, PercursoDoCalculo(montagem, ficha, colunaGrade));
    } catch (const std::exception &falha) {
        ExibeFalhaCalculo(falha);
    }
    return resultado;
}

} // namespace zovi
