#include "sheets/engine/totaisFicha.h"

#include "sheets/engine/avaliacaoFormula.h"
#include "sheets/engine/captacaoLinhas.h"
#include "sheets/engine/configuracaoFicha.h"
#include "sheets/engine/estadoFicha.h"
#include "sheets/engine/recalculoDeclaracao.h"
#include "store/declaracaoCorrente.h"
#include "store/moeda.h"
#include "store/transportes.h"
#include "store/textos.h"

#include <QList>
#include <QVarLengthArray>

#include <utility>

namespace zovi {

namespace {

constexpr Moeda MinimoValor = Moeda::DeBruto(-999999999999900); // -99.999.999.999,99
constexpr Moeda MaximoValor = Moeda::DeBruto(9999999999999900); // 999.999.999.999,99
const QString SemEstouro = "-1";

// A few grid columns: those of one period, or every period of one value column.
using ColunasGrade = QVarLengthArray<int, 16>;

// The grid columns of value column n to recompute: all periods, or the period of one column.
ColunasGrade ColunasDoCalculo(int n, int colunaGrade) {
    ColunasGrade colunas;
    const int q = QtdColunasValor;
    if (colunaGrade < 0) {
        for (int g = 1 + n; g <= ArrayGrid.UltimaColuna(); g += q)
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
    if (g >= 2 && g <= ArrayGrid.UltimaColuna())
        colunas.append(g);
    return colunas;
}

// The item that the out-of-range report names: the first item of the row.
QString ItemDaLinha(int linha) {
    for (int k = 1; k < aItemLinha.size(); ++k)
        if (aItemLinha[k] == linha)
            return QString::number(k);
    return QString::number(aItemLinha.size());
}

int PeriodoDaColuna(int colunaGrade, const QString &ficha) {
    if (TipoPeriodo == QChar(u'M') || TipoPeriodo == QChar(u'D'))
        return Mes_Da_Coluna(colunaGrade, ficha);
    return Trimestre_Da_Coluna(colunaGrade);
}

// Writes a total into its cell: through its display mask, or the clean mask when the display
// mask shows a percentage (formatting by "%" would multiply by 100).
void GravaTotal(int linha, int colunaGrade, Moeda valor, const ColunaLinha &coluna) {
    // The lines share a few masks: the one asked last is kept by its storage.
    static QString ultima;
    static bool percentual = false;
    if (!MesmoArmazenamento(coluna.mascaraExibicao, ultima)) {
        percentual = coluna.mascaraExibicao.contains('%');
        ultima = coluna.mascaraExibicao;
    }
    const QString &mascara = percentual ? coluna.mascaraLimpa : coluna.mascaraExibicao;
    ArrayGrid.FormataCelula(linha, colunaGrade, valor, mascara);
}

// One cell; false when its value leaves the money range. In a special situation the formula
// lines are typed, except on sheet 20.
bool CalculaCelula(const QString &ficha, int linha, int n, int g, int periodo, int colunaValor,
                   bool formulasDigitadas) {
    const LinhaFicha &l = LinhasFicha[linha];
    const ColunaLinha &coluna = l.Coluna(n);
    if (formulasDigitadas && coluna.captacao == CaptacaoFormula)
        return true;
    if (coluna.formula.isEmpty())
        return true;
    const Moeda valor = Avalia_Formula(coluna.formula, linha, g, ficha);
    if (!ValorNaFaixa(valor))
        return false;
    if (periodo == 0)
        return true;
    if (Tipo_Captacao_Linha(linha, g) == CaptacaoTotal) {
        GravaTotal(linha, g, valor, coluna);
        return true;
    }
    if (RecalculandoDeclaracao) {
        GravaTransporteMemoria(ficha, l.item, periodo, colunaValor, valor);
        return true;
    }
    if (valor == ValorTransporteMemoria(ficha, l.item, periodo, colunaValor))
        return true;
    GravaTotal(linha, g, valor, coluna);
    GravaTransporteMemoria(ficha, l.item, periodo, colunaValor, valor);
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
        bool operator==(const ColunaGrade &) const = default;
    };
    struct Coluna {
        QList<int> linhas;
        QVarLengthArray<ColunaGrade, 16> colunas;
        bool operator==(const Coluna &) const = default;
    };
    QString ficha;
    bool formulasDigitadas = false;
    bool recalculando = false;
    QVarLengthArray<Coluna, MaxColunasValor> colunas;
    bool operator==(const PercursoTotais &) const = default;
};

PercursoTotais PercursoDoCalculo(const QString &ficha, int colunaGrade) {
    PercursoTotais p;
    p.ficha = ficha;
    p.formulasDigitadas = RegDeclaracao.In_Situacao_Declaracao == "1" && ficha != u"20";
    p.recalculando = RecalculandoDeclaracao;
    for (int n = 1; n <= std::min(QtdColunasValor, MaxColunasValor); ++n) {
        PercursoTotais::Coluna c;
        c.linhas = ListasDaColuna(n).Formulas.Elementos();
        // A column's period and value column are the same for every line: found once per
        // column.
        for (const int g : ColunasDoCalculo(n, colunaGrade))
            c.colunas.append(
                {g, PeriodoDaColuna(g, ficha), Coluna_Valor_Da_Coluna(g, TipoPeriodo)});
        p.colunas.append(std::move(c));
    }
    return p;
}

// What a computation reads of a line walked in one value column.
struct EstadoLinha {
    int item = 0;
    int captacao = 0;
    int decimais = 0;
    QString formula;
    QString mascaraExibicao;
    QString mascaraLimpa;

    // Whether the line still is in this state.
    bool Mesmo(int linha, int n) const {
        const LinhaFicha &l = std::as_const(LinhasFicha)[linha];
        const ColunaLinha &c = l.Coluna(n);
        return l.item == item && c.captacao == captacao && c.decimais == decimais &&
               MesmoTexto(c.formula, formula) && MesmoTexto(c.mascaraExibicao, mascaraExibicao) &&
               MesmoTexto(c.mascaraLimpa, mascaraLimpa);
    }
};

EstadoLinha EstadoDaLinha(int linha, int n) {
    const LinhaFicha &l = std::as_const(LinhasFicha)[linha];
    const ColunaLinha &c = l.Coluna(n);
    return {l.item, c.captacao, c.decimais, c.formula, c.mascaraExibicao, c.mascaraLimpa};
}

// Keeps the line's state where an older one stood: mostly the very texts kept already.
void AtualizaEstado(EstadoLinha &estado, int linha, int n) {
    const LinhaFicha &l = std::as_const(LinhasFicha)[linha];
    const ColunaLinha &c = l.Coluna(n);
    estado.item = l.item;
    estado.captacao = c.captacao;
    estado.decimais = c.decimais;
    const auto guarda = [](QString &campo, const QString &texto) {
        if (!MesmoArmazenamento(campo, texto))
            campo = texto;
    };
    guarda(estado.formula, c.formula);
    guarda(estado.mascaraExibicao, c.mascaraExibicao);
    guarda(estado.mascaraLimpa, c.mascaraLimpa);
}

// The last computation, while its repeat may be left out: what it walked, the state of the
// lines it walked (value column by value column, line by line) and the cells it left.
struct CalculoFeito {
    PercursoTotais percurso;
    QList<EstadoLinha> estados;
    quint64 versaoGrade = 0;
    bool valido = false;

    void Guarda(PercursoTotais &&p) {
        percurso = std::move(p);
        // The states go where the last computation's stood: the lines walked are mostly the same.
        qsizetype k = 0;
        for (qsizetype n = 0; n < percurso.colunas.size(); ++n)
            for (const int linha : percurso.colunas[n].linhas) {
                if (linha < 0)
                    break;
                if (k < estados.size())
                    AtualizaEstado(estados[k], linha, int(n) + 1);
                else
                    estados.append(EstadoDaLinha(linha, int(n) + 1));
                ++k;
            }
        estados.resize(k);
        versaoGrade = ArrayGrid.Versao();
        valido = true;
    }

    bool Repete(const PercursoTotais &p) const {
        if (!valido || versaoGrade != ArrayGrid.Versao() || !(percurso == p))
            return false;
        qsizetype k = 0;
        for (qsizetype n = 0; n < percurso.colunas.size(); ++n)
            for (const int linha : percurso.colunas[n].linhas) {
                if (linha < 0)
                    break;
                if (!estados[k++].Mesmo(linha, int(n) + 1))
                    return false;
            }
        return true;
    }
};
CalculoFeito ultimoCalculo;
int escoposRepeticao = 0;

QString CalculaPercurso(const PercursoTotais &p) {
    for (qsizetype n = 0; n < p.colunas.size(); ++n) {
        const PercursoTotais::Coluna &c = p.colunas[n];
        for (const int linha : c.linhas) {
            if (linha < 0)
                break;
            for (const PercursoTotais::ColunaGrade &cg : c.colunas) {
                if (!CalculaCelula(p.ficha, linha, int(n) + 1, cg.g, cg.periodo, cg.colunaValor,
                                   p.formulasDigitadas))
                    return ItemDaLinha(linha);
            }
        }
    }
    return SemEstouro;
}

} // namespace

bool ValorNaFaixa(const Moeda &valor) {
    return valor >= MinimoValor && valor <= MaximoValor;
}

EscopoTotaisRepetidos::EscopoTotaisRepetidos() {
    ++escoposRepeticao;
    EsqueceTotaisCalculados();
}

EscopoTotaisRepetidos::~EscopoTotaisRepetidos() {
    --escoposRepeticao;
    EsqueceTotaisCalculados();
}

void EsqueceTotaisCalculados() {
    ultimoCalculo.valido = false;
}

QString Calcula_Totais_Ficha(const QString &ficha, int colunaGrade) {
    QString resultado = SemEstouro;
    try {
        PercursoTotais percurso = PercursoDoCalculo(ficha, colunaGrade);
        // The very computation again on the cells it left: it would read what it read and
        // write what it wrote.
        if (escoposRepeticao > 0 && ultimoCalculo.Repete(percurso))
            return resultado;
        ultimoCalculo.valido = false;
        const int falhas = FalhasCalculoExibidas();
        ArrayGrid.IniciaObservacao();
        try {
            resultado = CalculaPercurso(percurso);
        } catch (...) {
            ArrayGrid.EncerraObservacao();
            throw;
        }
        // Left out next time only if it changed no cell that it had read, and ended without
        // a fault or a value out of range.
        const bool estavel = ArrayGrid.EncerraObservacao();
        if (escoposRepeticao > 0 && estavel && resultado == SemEstouro &&
            falhas == FalhasCalculoExibidas())
            ultimoCalculo.Guarda(std::move(percurso));
    } catch (const std::exception &falha) {
        ExibeFalhaCalculo(falha);
    }
    return resultado;
}

QString Recalcula_Coluna_Editada(const QString &ficha, int colunaGrade) {
    QString resultado = Calcula_Totais_Ficha(ficha, colunaGrade);
    if (ficha == "06AR" || ficha == "09AR" || ficha == "17R") {
        Calcula_Totais_Ficha(ficha, colunaGrade % 2 == 0 ? colunaGrade + 1 : colunaGrade - 1);
        resultado = Calcula_Totais_Ficha(ficha, colunaGrade);
    }
    return resultado;
}

} // namespace zovi
