#pragma once

#include "store/moeda.h"

namespace zovi {

struct FichaEmMontagem;

// The income-tax surtax: 10 % of the base above 20,000.00 a month of the period.

// The months the surtax threshold counts for a period (a quarter, or a month on monthly
// sheets) of the sheet being built. periodoInteiro stands for the optional second argument of the
// rules' calls: under annual assessment it counts every month of the declaration's period, without
// it only the months of real or presumed profit.
int Meses_Do_Periodo(const FichaEmMontagem &montagem, int periodo, bool periodoInteiro = false);

// The months up to the given one that the monthly surtax threshold counts.
int Meses_Com_Balancete(int mes);

// The surtax on the base for the period; a month count outside 0 to 255 throws ErroZovi 6.
Moeda Calcula_Adicional_IR(const FichaEmMontagem &montagem, Moeda base, int periodo,
                           bool periodoInteiro = false);

// The monthly threshold of the surtax.
inline constexpr Moeda LimiteMensalAdicional = Moeda::DeInteiro(20000);

} // namespace zovi
