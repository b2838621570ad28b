#pragma once

#include <QString>

namespace zovi {

struct FormImpressao;

// Prints every sheet of the folder (No_Pasta), or of all folders for "TODAS" in any case, of the
// current declaration in the order of IndiceFichas. The list sheets 29 to 35, 40, 42 and 44 print
// inside the walks of their parents (28, 39 or 41, 43). Yields to the window system before each
// sheet; returns when CancelaImpressao is set. An error is reported and ends the walk.
void Imprime_Pastas(FormImpressao &form, const QString &pasta);

// Prints the sheet FichaCorrente of the current declaration, with the current establishment,
// operation or company for the sheets under a parent; clears ImpressaoFichaCorrente. Errors
// reach the caller.
void Imprime_Ficha_Corrente(FormImpressao &form);

// Opens form.RsFicha on the rows of a record-list sheet of the current declaration: `tabela` must
// be a table of IndiceFichas; `tipo` is "", "TC" or "IPI"; `ficha` the code that chooses the
// query. Keys are bound; errors (ErroZovi) reach the caller.
void AbreRecordsetFicha(FormImpressao &form, const QString &tabela, const QString &tipo,
                        const QString &ficha);

} // namespace zovi
