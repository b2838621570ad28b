#pragma once

#include "platform/progresso.h"

#include <QString>
#include <QVariantList>

namespace zovi {

// The query of the pending-issue list: SQL with its bound values.
struct ConsultaPendencias {
    QString sql;
    QVariantList valores;
};

// Results of the last verification: the error and warning rows of the declaration and the
// query of the rows listed (kinds "2" to "5", in the order of the list and the report).
inline int QtdErros = 0;
inline int QtdAvisos = 0;
inline ConsultaPendencias SQLPendencias;

// The sheet code under which the checks of sheets 37 and 43 and the excise-tax and
// foreign-trade checks record their findings.
inline QString FichaEmVerificacao;

// The captions of the two parts of the run, each with its bar from 0 to 100.
inline const QString LegendaCalculosTransportes =
    QString::fromUtf8("Executando cálculos e transportes");
inline const QString LegendaPendencias = QString::fromUtf8("Verificando pendências da declaração");

// Verifies the open declaration (RegDeclaracao): deletes its earlier findings, runs every
// calculation and transport, then every check in order, counts errors and warnings, keeps
// SQLPendencias and rewrites the declaration's PARAMETROS_FISCAIS row. Returns the number of
// findings listed, or -1 when the declaration's DECLARACAO row is missing or a calculated sheet
// could not be built or saved (its fault was shown): such a run is no verdict.
// The run is one transaction: a database error rolls it back (the earlier findings and fiscal
// flags stay) and propagates as ErroZovi; the declaration then counts as not verified.
int VerificaPendencias(Progresso &progresso);

// The code of the first sheet of IndiceFichas that begins with the two-character number
// ("49", "50A"); empty when the open declaration has no such sheet.
QString CodigoFichaDeclaracao(const QString &numero);

} // namespace zovi
