#pragma once

#include "verification/limitesLegais.h"

#include <initializer_list>
#include <vector>

namespace zovi {

// Puts the checks of sheets 20 to 27, 36, 38, 45 to 48, 57 and 58 into their steps of the run.
void DefineLimitesFichas20a58(std::vector<PassoLimite> &passos);

// The checks of one month of sheets 20, 21 and 22 (MesVerificado, RotuloPeriodoVerificado).
void LimitesFicha20();
void LimitesFicha21();
void LimitesFicha22();

// Sheets 23A to 23J and 27A to 27J: the rules of the month and its carried lines.
void LimitesMesFicha23();
void LimitesMesFicha27();
void TransportesMesFicha23();
void TransportesMesFicha27();
// Quarter 1 to 4 of a month 1 to 12.
int TrimestreDoMes(int mes);

// Sheets 24, 25 and 26, one month each.
void LimitesMesFicha24();
void TransportesMesFicha24();
void LimitesMesFicha25NaoCumulativo();
void LimitesMesFicha25Cumulativo();
void TransportesMesFicha25();
void LimitesMesFicha26();
void TransportesMesFicha26();

// Sheets 36 and 38.
void LimitesFicha36();
void LimitesFicha38();
void LimiteFicha38Vazia();

// Sheets 45 to 48, 57 and 58.
void LimitesFicha45();
void LimitesFicha46();
void LimitesFicha47();
void LimitesFicha48();
void LimitesFicha57();
void LimitesFicha58();

// The product-regime totals of MesVerificado on sheets 23 ("23") or 27 ("27"), each letter
// counted from its first month: the revenue summed over its table, and its internal-market and
// export lines.
Moeda ReceitaProdutosMes(const QString &familia);
Moeda MercadoInternoProdutosMes(const QString &familia);
Moeda ExportacaoProdutosMes(const QString &familia);

// "Linha_01 + Linha_02 ..." of the lines; LinhasDe(a, b) the lines a to b.
QString ExpressaoLinhas(const std::vector<int> &linhas);
std::vector<int> LinhasDe(int primeira, int ultima);
std::vector<int> Juntas(std::initializer_list<std::vector<int>> partes);

// What the PIS/Pasep (20 to 22) and Cofins (24 to 26) checks share.
namespace pisCofins {
// Endings of the findings' sequence texts; the hyphenated one only on carried values.
inline const QString MercadoInterno = " - Receita no Mercado Interno";
inline const QString Exportacao = " - Receita de Exportação";
inline const QString NaoCumulativo = " - Regime Não Cumulativo";
inline const QString NaoCumulativoTransporte = " - Regime Não-Cumulativo";
inline const QString Cumulativo = " - Regime Cumulativo";
inline const QString Ambos = " - Regime Não Cumulativo / Regime Cumulativo";

// The declaration uses differentiated rates.
bool Diferenciadas();
bool Zero(Moeda valor);
} // namespace pisCofins

// base × rate rounded half away from zero to cents in one step, as the "0.00" format shows it.
Moeda CentavosDaTaxa(Moeda base, int taxaDecimilesimos);

} // namespace zovi
