#pragma once

#include "sheets/engine/leiturasFichas.h"
#include "store/moeda.h"

#include <QString>

#include <optional>

namespace zovi {

// Brings the values transported from other sheets (as last saved) into the transported lines
// of the sheet being built, in every period. A line drawn as a total is written formatted into
// the grid only; any other goes to the grid and the transported values, unless these already
// hold the value (or, while RecalculandoDeclaracao, only to the transported values). In a
// special-situation declaration only the 06 sheets have transports. A fault shows its
// description and ends the routine; cells already written stay written.
void Calcula_Transportes_Ficha(FichaEmMontagem &montagem, const QString &ficha);

// The value of one transported cell: the source cell of another sheet or the sheet's coded
// rule for the item; 0 out of the money range; rounded through the line's clean mask of the
// grid column. Faults go to the caller.
Moeda Valor_Transporte_Linha(const FichaEmMontagem &montagem, int linha, int colunaValor,
                             int periodo, int item, int colunaGrade);

// A transported line's source in one value column, as Valor_Transporte_Linha reads it, found
// once for the periods read after: the coded rule's code, or the other sheet's line with its
// rows as they were when it was made.
class OrigemTransporte {
public:
    OrigemTransporte(const FichaEmMontagem &montagem, int linha, int colunaValor);
    Moeda Valor(const FichaEmMontagem &montagem, int periodo, int item, int colunaGrade) const;
    int ColunaValor() const { return colunaValor; }

private:
    enum class Forma { Nenhuma, Codificada, OutraFicha };
    Forma forma = Forma::Nenhuma;
    int linha;
    int colunaValor;
    QString codigo;
    std::optional<LinhaOutraFicha> celula;
};

// One stored cell of another sheet, named "F" + sheet code in five places + "I" + line in two
// digits + "C" + value column ("F06A  I53C1"), for the declaration and the period; 0 when the
// sheet has no row for it or the field is empty.
Moeda Le_Celula_Outra_Ficha(const FichaEmMontagem &montagem, const QString &referencia,
                            int periodo);

} // namespace zovi
