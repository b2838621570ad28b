#pragma once

#include <QList>
#include <QSqlRecord>
#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <functional>

namespace zovi {
struct FichaEmMontagem;
}

namespace zovi::teste {

// A declaration of each form of taxation (1 to 9) with every characteristic that adds sheets
// ticked: inflationary and exploitation profit, exemption, profits abroad, foreign trade,
// Refis and Paes, both PIS/Pasep-Cofins regimes and every product with differentiated rates,
// IPI, regional funds. Qualification "1" general, "2" financial, "3" insurance; rural adds the
// R variants (qualification "1" only).
QVariantMap PerfilCompleto(int formaTributacao, const QString &qualificacao = "1",
                           bool rural = false);

// The profiles that show every grid sheet: every form of taxation with qualification "1", and
// the financial, insurance and rural variants of real profit.
struct PerfilTeste {
    QString nome;
    QVariantMap perfil;
};
QList<PerfilTeste> PerfisCompletos();

// Stores the profile as a declaration with its sheet index from the tree of sheets, its blank
// rows and the records of every list (two IPI establishments with their sheets 30 and 31, a
// foreign company with its sheet 44 ...), fills every typed line of every grid sheet with a
// value of its own (amounts, percentages, dates, registration numbers and texts by the line's
// mask) and leaves it current, with the head-office establishment and the first foreign
// company current.
qint64 CriaDeclaracaoCompleta(const QVariantMap &perfil);

// Stores copies of a declaration, each under a company of its own (a valid CNPJ of another
// root), every row of every table of the declaration copied; their keys. An office's database
// of many fully filled declarations, made in seconds.
QList<qint64> CopiasDeclaracao(qint64 chave, int quantidade);

// Recomputes the current declaration as the import does at its end: every calculated sheet
// built and saved, the foreign companies' net profit set from their results.
void RecalculaDeclaracao(qint64 chave);

// Makes the declaration's first IPI establishment and first foreign company current.
void DefineRegistrosCorrentes(qint64 chave);

// The current declaration's sheets (IndiceFichas order) that the sheet engine builds as a grid.
QStringList FichasDeGrade();

// The IPI establishments of the declaration, in the order they were stored.
QList<QSqlRecord> EstabelecimentosDaDeclaracao(qint64 chave);

// Every grid sheet of the current declaration built as its window opens it (its build saves
// it), those of each establishment and foreign company under each; the first establishment and
// company current again at the end. depois, when given, takes each sheet's value as its build
// left it.
void MontaFichasDeGrade(qint64 chave,
                        const std::function<void(FichaEmMontagem &, const QString &)> &depois = {});

// What the program's own saves leave of the values typed: every grid sheet built as its window
// computes and saves what is typed in it (MontaFichasDeGrade); then what the import leaves of
// such a declaration read from its file: the transports made afresh by the recalculation
// (RecalculaDeclaracao), which writes its values to the transports alone, and every grid sheet
// built again. A recalculation of values typed without their calculated lines would leave those
// lines as typed, differing from their transports.
void CompletaComoOPrograma(qint64 chave);

// The loads the sheet engine needs at start: dictionaries, months, years.
void PreparaMotorFichas();

// The engine's shared state as a fresh start has it: no sheet built or current, no save
// pending, no grid, the configuration and periods of the sheet built last cleared.
void LimpaEstadoMotor();

// The same as the main window makes them, with the tree of sheets building the sheet index and
// the sheet tables loaded (calendar year 2004).
void PreparaMotorPrograma();

} // namespace zovi::teste
