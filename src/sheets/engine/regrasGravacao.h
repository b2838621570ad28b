#pragma once

#include "sheets/engine/regrasLinhas.h"

#include <QString>
#include <QVarLengthArray>
#include <QVariant>

#include <utility>

namespace zovi {

// The options of the sheet windows that a save writes into value fields of the rows, as the
// windows left them.
struct OpcoesCabecalho {
    QString linha16Ficha56A;
    QString linha17Ficha56A;
    QString linha18Ficha56A;
};

// Fields of a row, by name, with the value an option gives them.
using CamposDeOpcoes = QVarLengthArray<std::pair<QString, QVariant>, 3>;

// Which rows a sheet keeps and what its save does besides writing their key fields and the grid's
// cells. A sheet without an entry keeps a row for every value column of every period, and its
// rules, if any, compute each column at a save.
struct RegrasGravacao {
    // The period the sheet's line rules take (PeriodoDasRegras's).
    PeriodoRegras periodo = PeriodoRegras::Nenhum;
    // The line rules run without recomputing the column.
    bool semCalculo = false;
    // The sheet keeps no row for January's first value column.
    bool semJaneiroColuna1 = false;
    // The option fields of each row, written after the column's rules and before its cells.
    CamposDeOpcoes (*opcoes)(const OpcoesCabecalho &) = nullptr;

    // Whether the sheet keeps a row for the month and value column.
    bool TemRegistro(int mes, int coluna) const {
        return !(semJaneiroColuna1 && mes == 1 && coluna == 1);
    }
    CamposDeOpcoes CamposDasOpcoes(const OpcoesCabecalho &valores) const {
        return opcoes ? opcoes(valores) : CamposDeOpcoes();
    }
};

// The save rules of a sheet, by its full code ("25", "56A").
RegrasGravacao RegrasGravacaoDe(const QString &ficha);

} // namespace zovi
