#pragma once

#include "store/moeda.h"

#include <QString>

#include <exception>

namespace zovi {

// The formula evaluator, over the grid of the sheet built last. Formulas name lines by their
// two-digit item; a value is read from the item's cell in the grid column being computed.

// The value of a line's formula in a grid column: a coded rule ("#F" + sheet code in six
// places + "I" + item), a parenthesised expression or a simple one, rounded through the
// line's display mask of that column (to its decimal places, a half away from zero). A fault
// shows its description and gives the value reached so far, unrounded; a group that is never
// closed shows "Erro em formula fecha parentese sem abertura." and gives 0.
Moeda Avalia_Formula(const QString &Formula, int Linha, int ColunaGrid, const QString &CodFicha);

// A formula read once from its text into the form that its evaluation walks, kept by its text
// for the run (it depends on nothing else; nothing drops it); evaluating it is evaluating the
// text.
struct FormulaCompilada;
const FormulaCompilada &Compila_Formula(const QString &formula);
Moeda Avalia_Formula(const FormulaCompilada &Formula, int Linha, int ColunaGrid,
                     const QString &CodFicha);

// A compiled formula kept beside its text by what holds the text (a line's value column): found
// by the text at its first evaluation and again when the text is another. Not part of the
// holder's value: any two are equal.
class FormulaJunto {
public:
    const FormulaCompilada &De(const QString &texto) const;
    bool operator==(const FormulaJunto &) const { return true; }

private:
    mutable const FormulaCompilada *compilada = nullptr;
};

// A simple expression: items joined by "+", "-", "*", "/", strictly from left to right, with
// an optional "%" and a literal rate last; a blank ends it. Empty or non-numeric cells count
// 0. A fault shows its description and gives 0.
Moeda Avalia_Expressao_Simples(const QString &Formula, int ColunaGrid);

// A cell's text as money: empty or unreadable text is 0.
Moeda Texto_Para_Moeda(const QString &texto);

// An item's cell in a grid column as a number. Strictly, as the coded rules read [n], a cell
// that is empty, blank or not a number throws ErroZovi 13; leniently it counts 0. An item that
// the sheet lacks throws ErroZovi 9 either way.
Moeda ValorDoItem(int item, int colunaGrade);
Moeda ValorBrandoDoItem(int item, int colunaGrade);

// A value rounded through the clean mask of the row's value column shown in the grid column;
// text masks and empty masks leave it as it is.
Moeda ArredondaPelaMascara(Moeda valor, int linha, int colunaGrade);

// Shows a fault of a calculation routine in a plain critical box.
void ExibeFalhaCalculo(const std::exception &falha, const QString &prefixo = {});
// How many boxes the computations have shown so far: a computation that showed none is told by
// an unchanged count.
int FalhasCalculoExibidas();

// A formula whose split finds neither a closing parenthesis nor anything left.
struct FormulaMalFormada {};

// The parts of a parenthesised formula, left to right: simple expressions, one-character
// operators and the literal after a "%". Throws FormulaMalFormada.
QStringList PartesDaExpressao(const QString &formula);

// The message of a formula whose group is never closed.
inline const QString TextoFormulaMalFormada = "Erro em formula fecha parentese sem abertura.";

} // namespace zovi
