#pragma once

#include <QString>

namespace zovi {

// A formula read once from its text into the form that its evaluation walks, kept by its text
// for the run (it depends on nothing else; nothing drops it); evaluating it is evaluating the
// text. The formula evaluator (avaliacaoFormula.h) makes it and evaluates it.
struct FormulaCompilada;
const FormulaCompilada &Compila_Formula(const QString &formula);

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

} // namespace zovi
