#pragma once

#include "sheets/engine/regrasLinhas.h"

#include <QString>

#include <span>

namespace zovi {

struct FichaEmMontagem;

// A value field of the rows that holds an option of the sheet's window, not a grid line, and
// the option's member of the value: the save writes it, the load reads it back.
struct CampoDeOpcao {
    const char *campo;
    QString FichaEmMontagem::*opcao;
};

// Which rows a sheet keeps and what its save does besides writing their key fields and the grid's
// cells. A sheet without an entry keeps a row for every value column of every period, and its
// rules, if any, compute each column at a save.
struct RegrasGravacao {
    // The period the sheet's line rules take (PeriodoDasRegras's).
    PeriodoRegras periodo = PeriodoRegras::Nenhum;
    // The line rules run without recomputing the column.
    bool semCalculo = false;
    // The sheet keeps no row for January's first value column, as its profile tells.
    bool semJaneiroColuna1 = false;
    // The option fields of each row, written after the column's rules and before its cells.
    std::span<const CampoDeOpcao> opcoes{};

    // Whether the sheet keeps a row for the month and value column.
    bool TemRegistro(int mes, int coluna) const {
        return !(semJaneiroColuna1 && mes == 1 && coluna == 1);
    }
};

// The save rules of a sheet, by its full code ("25", "56A").
RegrasGravacao RegrasGravacaoDe(const QString &ficha);

// The first grid column that holds a row of the sheet built into the value: the one after
// January's first column when January is among the sheet's months and keeps no row there.
int PrimeiraColunaComRegistro(const FichaEmMontagem &montagem, const RegrasGravacao &regras);

} // namespace zovi
