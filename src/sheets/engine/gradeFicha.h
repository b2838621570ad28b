#pragma once

#include <QColor>
#include <QString>

namespace zovi {

struct FichaEmMontagem;

// The fixed look of a value grid: light grey background, navy text, MS Sans Serif 8 points
// (the third font bold), and the further colours of the grid's parts.
struct AparenciaGrade {
    QColor fundo{192, 192, 192};
    QColor texto{0, 0, 128};
    QColor ciano{0, 255, 255};
    QColor cinza{128, 128, 128};
    QColor branco{255, 255, 255};
    QString fonte = "MS Sans Serif";
    int pontos = 8;
};

// What the cell-style worker sets on a cell: its text colour and, for a few lines of sheet 47,
// one further attribute.
struct EstiloCelula {
    QColor corTexto{0, 0, 0};
    int destaque = 0;
};

// What the engine does to the grid of an open sheet window. The sheet windows implement it;
// this base does nothing, and serves every build made off-screen (the opening cascade, the
// recalculation of the declaration, verification, printing, import).
class GradeFicha {
public:
    // A grid that goes away stops being the engine's grid.
    virtual ~GradeFicha();

    // Columns the window's grid has (description, symbol and value columns).
    virtual int QtdColunas() const { return 0; }
    virtual void ConfiguraAparencia(const AparenciaGrade &) {}
    virtual void ExibeColuna(int /*coluna*/, bool /*visivel*/) {}
    virtual void LegendaColuna(int /*coluna*/, const QString &) {}
    // Split 0 holds the description and symbol, split 1 the value columns.
    virtual void LegendaDivisao(int /*divisao*/, const QString &) {}
    // The display setting that the annual two-column layout of sheet 17R gives the grid.
    virtual void DefineEstiloDivisao(int /*valor*/) {}
    // Binds the grid to its value's ArrayGrid with that many rows and repaints it.
    virtual void VinculaArray(int /*linhas*/) {}

    // What the refresh after an off-screen build uses.
    virtual bool Habilitada() const { return true; }
    virtual void Foca() {}
    // Repaints the grid from its value's ArrayGrid.
    virtual void Atualiza() {}
    // The leftmost value column shown (the column in view), and scrolling another there.
    virtual int ColunaEsquerda() const { return 2; }
    virtual void DefineColunaEsquerda(int /*coluna*/) {}
    virtual void DefineColunaCorrente(int /*coluna*/) {}
    // Makes a row of the value's ArrayGrid current, scrolled into view.
    virtual void DefineLinhaCorrente(int /*linha*/) {}
    // Rows displayed (V), the height of the horizontal scroll bar (H, 0 while none is shown),
    // scrolling by rows (the current cell stays) and making displayed row o current.
    virtual int LinhasExibidas() const { return 1; }
    virtual int AlturaBarraHorizontal() const { return 0; }
    virtual void RolaLinhas(int /*n*/) {}
    virtual void DefineDeslocamentoLinha(int /*o*/) {}

    // The value the grid shows (its window's), told by Configura_Ficha; null before.
    FichaEmMontagem *Montagem() const { return montagem; }
    void DefineMontagem(FichaEmMontagem *valor) { montagem = valor; }

private:
    FichaEmMontagem *montagem = nullptr;
};

// The grid of the open sheet window, set by Configura_Ficha; null before the first window.
inline GradeFicha *GridFicha = nullptr;

inline GradeFicha::~GradeFicha() {
    if (GridFicha == this)
        GridFicha = nullptr;
}

} // namespace zovi
