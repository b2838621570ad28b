#pragma once

#include "store/moeda.h"
#include "store/periodosDeclaracao.h"
#include "verification/limitesLegais.h"

#include <QString>
#include <QVariant>

#include <initializer_list>

namespace zovi {

// State of single checks, kept between runs like the position state; each driver resets its own.
inline bool InicioPeriodoVerificado = false;   // sheet 09's period-start check has run
inline bool InicioPeriodo17Verificado = false; // the same on sheet 17
inline Moeda AcumuladoFicha18;                 // 1 % of line 13 over the presumed quarters

// The legal-limit checks of one sheet for the period under examination.
void LimitesFicha05();
void LimitesFicha06();
void LimitesFicha07();
void LimitesFicha08();
void LimitesFicha09();
void LimitesFicha10();
void LimitesFicha11();
void LimitesFicha12();
void LimitesFicha13();
void LimitesFicha14();
void LimitesFicha15();
void LimitesFicha16();
void LimitesFicha17();
void LimitesFicha18();
void LimitesFicha56();
// What sheets 09, 11, 12, 14, 15, 17 and 18 check once, before their walk.
void InicioLimitesFicha09();
void InicioLimitesFicha11();
void InicioLimitesFicha12();
void InicioLimitesFicha14();
void InicioLimitesFicha15();
void InicioLimitesFicha17();
void InicioLimitesFicha18();

// Puts the checks of sheets 05 to 18 and 56 into their step of the run; other steps unchanged.
void DefineLimitesFichas05a18(PassoLimite &passo);

namespace limites {

// Where a finding is recorded: its sequence text and, for the period shape, the grid column.
struct Lugar {
    QString sequencia;
    QVariant coluna; // invalid: not given
};
// The period shape: the period's label and column.
Lugar NoPeriodo(int coluna);
// A label without column.
Lugar NoRotulo(const QString &rotulo);

// Records the finding on FichaVerificada; line 0 leaves the message's own line.
void Registra(const QString &codigo, const Lugar &lugar, int linha = 0);
// The sheet-only shape, on FichaVerificada or a fixed sheet code.
void RegistraFicha(const QString &codigo, const QString &ficha = FichaVerificada);

// When a carried-value comparison sets its ParametroValor position.
enum class Quando { Abaixo, Acima, Difere };
struct Transportada {
    int linha;
    int pv = 0;
    Quando quando = Quando::Abaixo;
};
// The value carried into the line and column of FichaVerificada for the quarter or month: a
// sheet of one annual column keeps it under period 1.
Moeda Transportado(int linha, int coluna, int periodo);
// Compares each line of the column with the value carried into it for the period: a difference
// is "001430" at the line; the position is set when the sheet's value is as stated.
void ConfereTransportes(const TabelaLimites &tabela, int coluna, int periodo, const Lugar &lugar,
                        std::initializer_list<Transportada> linhas);
// The same for lines without positions.
void ConfereTransportes(const TabelaLimites &tabela, int coluna, int periodo, const Lugar &lugar,
                        std::initializer_list<int> linhas);

// value > rate × base + slack, computed in doubles.
bool AcimaDaTaxa(Moeda valor, double taxa, Moeda base, double folga = 1.0);
// The sum of the sheet table's expression over the rows of the quarter (and the column, > 0).
Moeda SomaTrimestre(int ficha, const QString &expressao, int trimestre, int coluna = 0);
// The declaration's period starts after 1 January (the period-start checks).
bool PeriodoIniciaDepoisDeJaneiro();
// The first quarter of In_Trimestres_Periodo; 0 when none.
int PrimeiroTrimestrePeriodo();

} // namespace limites

} // namespace zovi
