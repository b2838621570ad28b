#pragma once

#include "sheets/engine/estadoFicha.h"
#include "sheets/engine/gradeFicha.h"

#include <QString>

#include <algorithm>

namespace zovi {

// What the grid workers (key filter, moves, display and edit check) do to a sheet window's value
// grid, beyond what the engine does to it. The grid shows the sheet its window holds (Montagem);
// rows are that sheet's ArrayGrid rows from 0; grid columns run across both splits
// (0 description, 1 symbol, value columns from 2). The value-grid widget implements it; tests
// drive the workers through a fake.
class GradeValores : public GradeFicha {
public:
    explicit GradeValores(FichaEmMontagem &montagem) { DefineMontagem(&montagem); }

    // The sheet the grid shows, which its window holds.
    FichaEmMontagem &Montagem() const { return *GradeFicha::Montagem(); }

    // First displayed row (F, -1 without rows), current row (R, -1 without one), current grid
    // column (C) and the leftmost column displayed in the value split (LC).
    virtual int PrimeiraLinhaExibida() const = 0;
    virtual int LinhaCorrente() const = 0;
    virtual int ColunaCorrente() const = 0;
    // The offset of the current row among the displayed rows (O = R - F); negative when it lies
    // above the rows shown, -1 also without a current row.
    int DeslocamentoLinha() const {
        const int r = LinhaCorrente();
        return r < 0 ? -1 : r - std::max(0, PrimeiraLinhaExibida());
    }
    // LC, the rows displayed (V), the scroll bar's height (H), DefineColunaEsquerda,
    // DefineColunaCorrente, DefineLinhaCorrente, DefineDeslocamentoLinha, RolaLinhas, Atualiza
    // and Foca are those of GradeFicha.

    // Moves the current row by n rows (scrolling it into view); goes to row 0 at the top.
    virtual void MoveLinhas(int n) = 0;
    virtual void PrimeiraLinha() = 0;
    // Scrolls by value columns; the current cell stays.
    virtual void RolaColunas(int n) = 0;

    // The cell editor: whether it is active, its text, caret (0 = before the first character)
    // and selection length. Without an active editor the text is the current cell's value and
    // caret and selection are 0.
    virtual bool Editando() const = 0;
    virtual QString TextoEditor() const = 0;
    virtual int CursorEditor() const = 0;
    virtual int SelecaoEditor() const = 0;
    // Starts editing (when needed) with this text and the caret at the position.
    virtual void DefineTextoEditor(const QString &texto, int cursor) = 0;
    // Switches editing off, dropping the edit.
    virtual void EncerraEdicao() = 0;
    // Leaves the row and enters it again, which commits the cell being edited.
    virtual void ReentraLinha() = 0;

    // Repaints the cells whose text changed since the grid last showed ArrayGrid: after an edit,
    // whose recomputation leaves the lines in the state they had. By default the whole grid.
    virtual void AtualizaAlteradas() { Atualiza(); }

    // Marks the current cell or marks nothing (while a control outside the grid has the focus).
    virtual void DefineMarcaCelula(bool /*marca*/) {}
    // Gives the focus to a control of the window outside the grid (a header option, the Ok
    // button of sheet 19); false when the window has no such control or it cannot take it.
    virtual bool FocaControle(const QString & /*nome*/, int /*indice*/ = 0) { return false; }
    // Lets pending window events run (after a question box).
    virtual void ProcessaEventos() {}
    // Tells the user why a typed character was refused (the status bar).
    virtual void AvisaRecusa(const QString & /*motivo*/) {}

    // The grid's events, routed to the workers. A change of row or column made while a worker
    // runs is handled once, when the outermost worker has finished; the row-and-column worker
    // never runs inside itself.
    // Key down: the key code becomes 0 when the key was handled.
    void TeclaPressionada(int &tecla, int shift);
    // A typed character: filtered, then put into the editor. False when it was swallowed.
    bool CaractereDigitado(QChar caractere);
    // The implementation reports every change of the current row or column.
    void PosicaoMudou();
    // The edit check of the current cell before the grid takes the new value; false when the
    // edit is refused (the old value is to be shown again). novo may be normalised.
    bool ConfirmaEdicao(QString &novo, QString &antigo);

protected:
    // Puts a character that the filter passed into the editor, starting the edit (the typed
    // character then replaces the cell's value) or inserting it at the caret over the selection.
    virtual void InsereCaractere(QChar caractere) = 0;

private:
    int emTrabalho = 0;
    bool mudancaPendente = false;
    void FimDeTrabalho();
};

} // namespace zovi
