#pragma once

#include "sheets/engine/formulaCompilada.h"
#include "store/moeda.h"

#include <QString>

#include <exception>

namespace zovi {

struct FichaEmMontagem;

// The formula evaluator, over the grid of the sheet being built. Formulas name lines by their
// two-digit item; a value is read from the item's cell in the grid column being computed.

// The value of a line's formula in a grid column: a coded rule ("#F" + sheet code in six
// places + "I" + item), a parenthesised expression or a simple one, rounded through the
// line's display mask of that column (to its decimal places, a half away from zero). A fault
// shows its description and gives the value reached so far, unrounded; a group that is never
// closed shows "Erro em formula fecha parentese sem abertura." and gives 0.
Moeda Avalia_Formula(const FichaEmMontagem &montagem, const QString &Formula, int Linha,
                     int ColunaGrid, const QString &CodFicha);
// The same for a compiled formula (Compila_Formula): evaluating it is evaluating its text.
Moeda Avalia_Formula(const FichaEmMontagem &montagem, const FormulaCompilada &Formula, int Linha,
                     int ColunaGrid, const QString &CodFicha);

// A simple expression: items joined by "+", "-", "*", "/", strictly from left to right, with
// an optional "%" and a literal rate last; a blank ends it. Empty or non-numeric cells count
// 0. A fault shows its description and gives 0.
Moeda Avalia_Expressao_Simples(const FichaEmMontagem &montagem, const QString &Formula,
                               int ColunaGrid);

// A value rounded through the clean mask of the row's value column shown in the grid column;
// text masks and empty masks leave it as it is.
Moeda ArredondaPelaMascara(const FichaEmMontagem &montagem, Moeda valor, int linha,
                           int colunaGrade);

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
