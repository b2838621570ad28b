#pragma once

#include <QString>

#include <functional>

namespace zovi {

struct FormImpressao;

// A sheet's own printer: prints the sheet `ficha` (its full code, such as "50B" or "33") on the
// form's printer. List printers find their rows in form.RsFicha (or the parent row in
// form.RsFichaPai), positioned on the first; they keep the printing conventions (return when
// CancelaImpressao is set, report their errors through TrataErroImpressao).
using ImpressoraFicha = std::function<void(FormImpressao &form, const QString &ficha)>;

// The keys of the dispatch: the two-digit head of the sheet code for the printers of the
// current sheet and of the list sheets ("01", "02", "03", "19", "28", "29", "32" to "35", "37",
// "39" to "43", "49", "50", "51" to "55"), and these for the folder walks, the heading of sheet
// 44 and the blank template of an empty list sheet.
namespace ChaveImpressora {
inline const QString Estabelecimento = "28 Pasta";  // one establishment, RsFichaPai on it
inline const QString OperacaoTC39 = "39 Pasta";     // one operation, RsFichaPai on it
inline const QString OperacaoTC41 = "41 Pasta";     // ContadorOperacoes its count
inline const QString ContratantesTC40 = "40 Pasta"; // the rows of one operation in RsFicha
inline const QString ContratantesTC42 = "42 Pasta";
inline const QString EmpresaExterior = "43 Pasta";  // one company, RsFichaPai on it
inline const QString CabecalhoFicha44 = "44 Cabec"; // the company heading before sheet 44
inline const QString FichaEmBranco = "Em Branco";   // the blank template of `ficha`
} // namespace ChaveImpressora

// Installs the printer of a key (an empty function restores the default) and returns the one it
// replaces. Until a sheet's own printer is installed, its entry prints the sheet's page header
// alone.
ImpressoraFicha DefineImpressoraFicha(const QString &chave, ImpressoraFicha impressora);

// Runs the printer of the key for the sheet; an error it lets through is reported by
// TrataErroImpressao and ends only that sheet.
void ImprimeFichaPelaChave(const QString &chave, FormImpressao &form, const QString &ficha);

// The default entry: the sheet's dictionary entry loaded and its page header.
void ImprimeSoCabecalhoFicha(FormImpressao &form, const QString &ficha);

} // namespace zovi
