#pragma once

#include <QString>

namespace zovi {

struct FichaEmMontagem;

// Message of a computed line outside the money range.
inline const QString MensagemForaDoIntervalo = "001450";

// The range check of the sheet being built: every total and formula line of every grid column
// is evaluated again, under the line rules of the column's period, and each value outside
// -99.999.999.999,99 .. 999.999.999.999,99 is recorded as a pending issue "001450" with the
// column's label and the line's item. Writes nothing to the grid or the transported values. A
// fault is shown in a box and ends the check of this sheet; issues recorded stay recorded.
void Criticas_Genericas(FichaEmMontagem &montagem, const QString &ficha);

// The label of a grid column in the sheet's pending issues: the period's ("Março",
// "2º Trimestre", "" under annual assessment) with the value column's ("Total", "Parcelas Não
// Dedutíveis", "Atividade Rural" ...).
QString RotuloColunaCritica(const FichaEmMontagem &montagem, const QString &ficha, int colunaGrade);

} // namespace zovi
