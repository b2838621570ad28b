#pragma once

#include "store/consultaCampo.h"
#include "store/tipoPeriodo.h"

#include <QString>
#include <QStringList>
#include <QVariantList>

#include <functional>

namespace zovi {

// The rows of a grid sheet of the current declaration, period by period and value column by
// column: the quarters of TrimestresDaFicha (an annual sheet only quarter 4) or the months of
// MesesDaFicha (sheet 25 without January's first column).
void PercorrePeriodosFicha(const QString &nuMaxColunas, const QString &ficha,
                           Periodicidade periodicidade,
                           const std::function<void(int periodo, int coluna)> &acao);

// Blank rows of one grid sheet of the current declaration: only the key columns are given, the
// value columns take their defaults. The quarterly routine serves the types with rows by quarter
// (an annual row is stored under quarter 4).
void CriaLinhasTrimestrais(const QString &nuMaxColunas, const QString &ficha, const QString &tabela,
                           Periodicidade periodicidade);
void CriaLinhasMensais(const QString &nuMaxColunas, const QString &ficha, const QString &tabela,
                       Periodicidade periodicidade);

// The key columns of a grid table (In_Declaracao, In_Ficha, the period column, In_Coluna) that
// stand before its first value column, in table order, and their values for one row.
QStringList ColunasChaveGrade(const QString &tabela, const QString &colunaPeriodo);
QVariantList ValoresChaveGrade(const QStringList &chaves, qint64 In_Declaracao,
                               const QString &ficha, int periodo, int coluna);

// One blank row of a grid sheet of the current declaration, for a period and value column.
void CriaLinhaEmBranco(const QString &tabela, const QString &colunaPeriodo, const QString &ficha,
                       int periodo, int coluna);

// The three group rows of a declaration.
void InsereGruposDeclaracao(qint64 In_Declaracao);

// The group rows and the blank period rows of every grid sheet of the sheet index, for the
// current declaration; all of them or none.
void CriaGruposDeclaracao();

// The six blank rows of sheets 30 and 31 of an establishment, in their table.
inline const QString TabelaCreditosDebitosIPI = "IPI_CREDITOS_DEBITOS";
void CriaCreditosDebitosIPI(qint64 In_Seq_Estabelecimento);

// Deletes an establishment's sheet-29 rows of months outside its period (dates DDMM or
// DDMMAAAA).
void ExcluiSaldoIPIForaDoPeriodo(qint64 In_Seq_Estabelecimento, const QString &inicio,
                                 const QString &fim);

// Sets to 0, in the selected rows of a table whose twelve value columns are the months, the
// months outside the current declaration's period.
void ZeraMesesForaDoPeriodo(const QString &tabela, const CondicaoCampos &linhas);

// The result row of sheet 44 for a foreign company.
void InsereResultadoExercicioLE(qint64 In_Seq_Empresa);

} // namespace zovi
