#pragma once

#include "store/tipoPeriodo.h"

#include <QList>
#include <QString>

namespace zovi {

// How the records of a sheet are keyed in the declaration file, after "R" and its two digits.
enum class ChaveArquivo : unsigned char {
    Nenhuma,         // the sheet has no records
    Cabecalho,       // " 0000" (sheets 01 to 03)
    Trimestre,       // " ", the quarter ("00" under annual assessment) and the value column
    TrimestreSempre, // " ", the quarter and the value column
    Mes,             // " ", the month and the value column
    MesComLetra,     // the code's letter, the month and the value column
    MesPeriodo,      // " ", the month and the period (the establishment's balance)
    Coluna,          // " 00" and the value column
    Unica,           // " 0001"
    Sequencia,       // " " and the row's sequence in four digits
};

// How the columns of a monthly grid give their months: one per month of the declaration's
// period, or one per month the sheet is filled in (Flagrados), or two (FlagradosDuasColunas).
enum class MesesDasColunas : unsigned char { PorPeriodo, Flagrados, FlagradosDuasColunas };

// The tax a monthly estimate computes: income tax (sheet 11) or CSLL (sheet 16).
enum class Estimativa : unsigned char { Nenhuma, ImpostoDeRenda, CSLL };

// What the engine does with a grid's columns.
struct ColunasDaGrade {
    // The months of its columns, when they are months.
    MesesDasColunas meses = MesesDasColunas::PorPeriodo;
    // A computation takes its columns two at a time, a quarter's pair at once.
    bool emPares = false;
    // Its two value columns compensate each other: an edit settles both.
    bool compensadas = false;
    // Its line rules, quarterly, take the year (period 4) under annual assessment.
    bool regrasAnuaisNaApuracaoAnual = false;
    // Its two columns are the balance sheet of the year before and of the declaration's year.
    bool balancosDosAnos = false;
    // It keeps no row for January's first value column: January starts at its second.
    bool semJaneiroNaPrimeira = false;
    // A monthly estimate, and of which tax: under real profit its months are the real-profit
    // ones, and its own window runs its line rules.
    Estimativa estimativa = Estimativa::Nenhuma;
    // Its two columns are each line's percentage and the value it gives (36, the tax incentives):
    // the input runs down a period's percentages, then its values, and both show side by side.
    bool percentualEValor = false;
};

// The record a sheet's rows are kept under, besides the declaration: a grid of an IPI
// establishment or of a foreign company is built once for each of them; the counterparties of
// sheets 40 and 42 are listed under the operation chosen in 39 or 41 (OperacaoEscolhida).
enum class RegistroPai : unsigned char { Nenhum, Estabelecimento, Empresa, Operacao };

// The foreign-trade operations: sheet 39 holds the exports and 41 the imports; each one's
// counterparties are listed in the sheet after it (40, 42), under the operation chosen.
bool OperacaoDeExportacao(QStringView ficha);
// The list of an operation sheet's counterparties: 40 for 39, 42 for 41; 0 for another sheet.
int ContrapartesDaOperacao(QStringView ficha);

// What a sheet is, told once for its code: what its dictionary entry says and what the program
// does with it. A code without a dictionary entry has only what its number tells.
struct PerfilFicha {
    int numero = 0;            // its first two characters, 0 when they are not a number
    bool noDicionario = false; // it has a DIC_FICHAS entry
    // The dictionary's period letters (In_Mensal_Trimestral_Anual) and value columns per period
    // (Nu_Qtd_Colunas).
    Periodicidade periodo;
    int colunasValor = 0;

    // A value grid, laid out and refreshed by the sheet engine.
    bool grade = false;
    // Its rows are saved from the grid (Grava_Ficha): every value grid but sheet 19, whose plans
    // its own window saves.
    bool gravadaPelaGrade = false;
    // A record list laid out by the list-sheet engine.
    bool lista = false;
    RegistroPai pai = RegistroPai::Nenhum;
    // Built by the whole-declaration recalculation, and by the verification's calculations.
    bool noRecalculo = false;
    bool naVerificacao = false;
    // Its records are written by its own entry of the file; the others are written among the
    // records of the sheet they belong to (the establishment's, the operation's, the company's).
    bool registrosProprios = false;
    ChaveArquivo chave = ChaveArquivo::Nenhuma;
    // The dependency marks (by sheet number) that its save sets: its own and those of the sheets
    // computed from it, which the opening of a later sheet rebuilds first.
    QList<int> dependentes;

    // The grid's period type before the assessment: the dictionary's, but the general sheets
    // laid out as grids, which the dictionary tells as "G".
    Periodicidade PeriodoDaGrade() const;
};

// The profile of the sheet; the dictionary is read at the first call after a change of
// DIC_FICHAS, DIC_LINHAS or the connection.
PerfilFicha PerfilDaFicha(const QString &ficha);
// What the code's number alone tells, without the dictionary: neither its period letters, value
// columns nor file key (for a tool that reads a dictionary of its own).
PerfilFicha PerfilSemDicionario(const QString &codigo);

// What the file's records of a sheet number tell: their key (its first code's; the codes of a
// number differ at most in whether the quarter stays under annual assessment), and the most
// value columns a code of the number has (0 when none is a saved grid).
ChaveArquivo ChaveDoNumero(int numero);
int ColunasDoNumero(int numero);
// The records of the sheet number are written by its own entry of the file (registrosProprios).
bool RegistrosProprios(int numero);
// What the engine does with a grid's columns, as the sheet's code tells it.
ColunasDaGrade ColunasDoCodigo(QStringView codigo);

} // namespace zovi
