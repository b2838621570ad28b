#pragma once

#include "store/moeda.h"

#include <QList>
#include <QString>

#include <array>
#include <cstdint>
#include <optional>

namespace zovi {

constexpr int UltimoPeriodoTransporte = 12;
// Value columns 1 to 3: the IPI sheets 30 and 31 have three.
constexpr int UltimaColunaTransporte = 3;
// The balance sheet keeps its transported values in the current establishment.
inline const QString FichaSaldoIPI = "29";
// What reading a field code that the store does not hold gives: a number that is 0 as money.
inline const QString TextoTransporteAusente = "1,2E-13";

// One field code of the sheet and its values by period (1..12) and value column (1..3).
struct CampoTransportado {
    std::optional<Moeda> codigo; // none: a free slot
    std::array<std::array<std::optional<Moeda>, UltimaColunaTransporte + 1>,
               UltimoPeriodoTransporte + 1>
        valores{};
};

// The transported values of one sheet being worked on, kept by its value: slot n (Seq_Campo n)
// at index n - 1. It grows as field codes come, so that no value is ever dropped.
using TransportesFicha = QList<CampoTransportado>;

// Empties the store and loads the TRANSPORTE rows of the sheet for the current declaration;
// nothing for sheet "29".
void CarregaTransportes(TransportesFicha &aTransportes, const QString &ficha);

// One value as pt-BR text: "0" for an empty cell of a known field code, TextoTransporteAusente
// for an unknown code. Sheet "29" reads the current establishment (columns 1 to 5). A period or
// column outside the store throws ErroZovi 9.
QString LeTransporteMemoria(const TransportesFicha &aTransportes, const QString &ficha,
                            int16_t campo, int16_t periodo, int16_t coluna);
// The same value as money, as MoedaDoTextoTransporte reads that text.
Moeda ValorTransporteMemoria(const TransportesFicha &aTransportes, const QString &ficha,
                             int16_t campo, int16_t periodo, int16_t coluna);

// Stores one value (pt-BR text; "" empties the cell) under its field code, taking the first
// free slot for a new code. A text that is not a number throws ErroZovi 13.
void GravaTransporteMemoria(TransportesFicha &aTransportes, const QString &ficha, int16_t campo,
                            int16_t periodo, int16_t coluna, const QString &valor);
// The same with an amount, kept as it is (no text made and read back).
void GravaTransporteMemoria(TransportesFicha &aTransportes, const QString &ficha, int16_t campo,
                            int16_t periodo, int16_t coluna, Moeda valor);

// While one lives (scopes nest), the TRANSPORTE rows that CarregaTransportes reads are kept for
// the first GravaTransportes of the same sheet and declaration, which then does not read them
// again: a build that loads a sheet and saves it at once. Its end forgets them.
class EscopoTransportesLidos {
public:
    EscopoTransportesLidos();
    ~EscopoTransportesLidos();
    EscopoTransportesLidos(const EscopoTransportesLidos &) = delete;
    EscopoTransportesLidos &operator=(const EscopoTransportesLidos &) = delete;
};

// Writes the store of the sheet to TRANSPORTE (each slot's heading row once, then its values),
// or for sheet "29" the current establishment's 60 values to its IPI_ESTABELECIMENTOS row. Runs
// inside the caller's transaction.
void GravaTransportes(const TransportesFicha &aTransportes, const QString &ficha);

// A value text of the store as money: pt-BR, with or without thousands separators or an
// exponent ("1,2E-13" is 0). Throws ErroZovi 13 when it is not a number.
Moeda MoedaDoTextoTransporte(const QString &texto);

} // namespace zovi
