#pragma once

#include <QString>

namespace zovi {

struct FichaEmMontagem;

// How a sheet's line rules take their period: by quarter (the annual sheets as quarter 4), by
// month, or not at all (the sheet has no rules).
enum class PeriodoRegras { Nenhum, Trimestre, Mes };
PeriodoRegras PeriodoDasRegras(const QString &ficha);

// Runs the line rules of the sheet being built for a period shown in a grid column; with
// semCalculo the column is not recomputed afterwards. The state they leave is kept for the grid
// column (GuardaEstadoDaColuna). The caller sets the value's UltimaColunaRegras to 99 first: a
// call for the column that the rules ran for last changes nothing.
void ExecutaRegrasLinhas(FichaEmMontagem &montagem, const QString &ficha, int periodo,
                         int colunaGrade, bool semCalculo);

// The rules of each sheet, by the period of one grid column (a month or a quarter). They set
// the capture state of the lines that apply only in some periods or for some declarations, then
// recompute the column unless semCalculo. A quarter of 0 where a rule reads the quarter's flag,
// or an item the sheet lacks, throws ErroZovi.
void Regras_Linhas_Ficha04A(FichaEmMontagem &montagem, const QString &ficha, int trimestre,
                            int colunaGrade, bool semCalculo = false);
void Regras_Linhas_Ficha11_16(FichaEmMontagem &montagem, const QString &ficha, int mes,
                              int colunaGrade, bool semCalculo = false);
void Regras_Linhas_Ficha12A(FichaEmMontagem &montagem, const QString &ficha, int trimestre,
                            int colunaGrade, bool semCalculo = false);
void Regras_Linhas_Ficha14A(FichaEmMontagem &montagem, const QString &ficha, int trimestre,
                            int colunaGrade, bool semCalculo = false);
void Regras_Linhas_Ficha14B(FichaEmMontagem &montagem, const QString &ficha, int trimestre,
                            int colunaGrade, bool semCalculo = false);
void Regras_Linhas_Ficha15(FichaEmMontagem &montagem, const QString &ficha, int trimestre,
                           int colunaGrade, bool semCalculo = false);
void Regras_Linhas_Ficha17(FichaEmMontagem &montagem, const QString &ficha, int trimestre,
                           int colunaGrade, bool semCalculo = false);
void Regras_Linhas_Ficha18A(FichaEmMontagem &montagem, const QString &ficha, int trimestre,
                            int colunaGrade, bool semCalculo = false);

void Regras_Linhas_Ficha20(FichaEmMontagem &montagem, const QString &ficha, int mes,
                           int colunaGrade, bool semCalculo = false);
void Regras_Linhas_Ficha21(FichaEmMontagem &montagem, const QString &ficha, int mes,
                           int colunaGrade, bool semCalculo = false);
void Regras_Linhas_Ficha22A(FichaEmMontagem &montagem, const QString &ficha, int mes,
                            int colunaGrade, bool semCalculo = false);
void Regras_Linhas_Ficha24(FichaEmMontagem &montagem, const QString &ficha, int mes,
                           int colunaGrade, bool semCalculo = false);
void Regras_Linhas_Ficha25(FichaEmMontagem &montagem, const QString &ficha, int mes,
                           int colunaGrade, bool semCalculo = false);
void Regras_Linhas_Ficha26A(FichaEmMontagem &montagem, const QString &ficha, int mes,
                            int colunaGrade, bool semCalculo = false);

// The products with differentiated rates: 23x computes PIS/Pasep, 27x Cofins over the same
// lines, transported from 23x.
void Regras_Linhas_Ficha23A(FichaEmMontagem &montagem, const QString &ficha, int mes,
                            int colunaGrade, bool semCalculo = false);
void Regras_Linhas_Ficha23B(FichaEmMontagem &montagem, const QString &ficha, int mes,
                            int colunaGrade, bool semCalculo = false);
void Regras_Linhas_Ficha23C(FichaEmMontagem &montagem, const QString &ficha, int mes,
                            int colunaGrade, bool semCalculo = false);
void Regras_Linhas_Ficha23D(FichaEmMontagem &montagem, const QString &ficha, int mes,
                            int colunaGrade, bool semCalculo = false);
void Regras_Linhas_Ficha23E(FichaEmMontagem &montagem, const QString &ficha, int mes,
                            int colunaGrade, bool semCalculo = false);
void Regras_Linhas_Ficha23G(FichaEmMontagem &montagem, const QString &ficha, int mes,
                            int colunaGrade, bool semCalculo = false);
void Regras_Linhas_Ficha23H(FichaEmMontagem &montagem, const QString &ficha, int mes,
                            int colunaGrade, bool semCalculo = false);
void Regras_Linhas_Ficha23J(FichaEmMontagem &montagem, const QString &ficha, int mes,
                            int colunaGrade, bool semCalculo = false);
void Regras_Linhas_Ficha27A(FichaEmMontagem &montagem, const QString &ficha, int mes,
                            int colunaGrade, bool semCalculo = false);
void Regras_Linhas_Ficha27B(FichaEmMontagem &montagem, const QString &ficha, int mes,
                            int colunaGrade, bool semCalculo = false);
void Regras_Linhas_Ficha27C(FichaEmMontagem &montagem, const QString &ficha, int mes,
                            int colunaGrade, bool semCalculo = false);
void Regras_Linhas_Ficha27D(FichaEmMontagem &montagem, const QString &ficha, int mes,
                            int colunaGrade, bool semCalculo = false);
void Regras_Linhas_Ficha27E(FichaEmMontagem &montagem, const QString &ficha, int mes,
                            int colunaGrade, bool semCalculo = false);
void Regras_Linhas_Ficha27G(FichaEmMontagem &montagem, const QString &ficha, int mes,
                            int colunaGrade, bool semCalculo = false);
void Regras_Linhas_Ficha27H(FichaEmMontagem &montagem, const QString &ficha, int mes,
                            int colunaGrade, bool semCalculo = false);

} // namespace zovi
