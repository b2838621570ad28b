#pragma once

#include <QString>
#include <QVarLengthArray>
#include <QVariant>

#include <array>
#include <utility>

namespace zovi {

// The header options that a save writes into the rows of the sheets that have them: the choices
// of the sheet windows, read as each column's line rules leave them (those of sheets 11 and 16
// may change a month's calculation basis).
struct OpcoesCabecalho {
    const std::array<QString, 13> &formaCalculoMensal; // by month 1 to 12
    const QString &linha16Ficha56A;
    const QString &linha17Ficha56A;
    const QString &linha18Ficha56A;
};

// Fields of a row, by name, with the value an option gives them.
using CamposDeOpcoes = QVarLengthArray<std::pair<QString, QVariant>, 3>;

// What a sheet's save does besides writing its key fields and grid cells, row by row. A sheet
// without an entry has none of it: its rules, if any, compute each column.
struct RegrasGravacao {
    // The line rules run without recomputing the column.
    bool semCalculo = false;
    // The sheet keeps no row for January's first value column.
    bool semJaneiroColuna1 = false;
    // The option fields of the row of a month (0 when the table has no month), after the rules.
    CamposDeOpcoes (*opcoes)(const OpcoesCabecalho &, int mes) = nullptr;

    // Whether the sheet keeps a row for the month and value column.
    bool TemRegistro(int mes, int coluna) const {
        return !(semJaneiroColuna1 && mes == 1 && coluna == 1);
    }
    CamposDeOpcoes CamposAposRegras(const OpcoesCabecalho &valores, int mes) const {
        return opcoes ? opcoes(valores, mes) : CamposDeOpcoes();
    }
};

// The save rules of a sheet, by its full code ("25", "56A").
RegrasGravacao RegrasGravacaoDe(const QString &ficha);

} // namespace zovi
