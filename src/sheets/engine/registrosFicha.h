#pragma once

#include <QString>

namespace zovi {

struct FichaEmMontagem;

// A sheet's rows are loaded into a value, which then holds that sheet (FichaCarregada) and its
// rows as the table holds them, for its saves (gravacaoFicha.h). Only Grava_Ficha writes a
// sheet's rows while it is built.

// Fills the value cells of the value's ArrayGrid from the sheet's rows, period by period, with the
// header options of the sheets that have them. A sheet without rows is shown zeroed after a notice;
// any other fault is shown as "number - description" and ends the load, and the sheet cannot be
// saved until it is built again.
void Carrega_Registros_Ficha(FichaEmMontagem &montagem, const QString &ficha);

// Whether the value holds the sheet's rows as built: false when a sheet saved from its grid could
// not be loaded, whose cells then stand for nothing and cannot be saved.
bool RegistrosLidos(const FichaEmMontagem &montagem, const QString &ficha);

// The value cells of a sheet without rows: "0" (" " under date and registration masks), and
// nothing in the protected lines that are not totals.
void Zera_Grid_Ficha(FichaEmMontagem &montagem);

} // namespace zovi
