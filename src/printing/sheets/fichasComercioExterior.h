#pragma once

#include <QString>

#include <array>

namespace zovi {

struct FormImpressao;

// Sheets 39 and 41 in folder mode: the header and the operation of form.RsFichaPai (at its
// current row).
void ImprimeOperacoesTCPasta(FormImpressao &form, const QString &ficha);
// Sheets 39 and 41 as the current sheet: the header and every operation of form.RsFicha.
void ImprimeOperacoesTC(FormImpressao &form, const QString &ficha);
// Sheets 40 and 42 in folder mode: the persons of form.RsFicha under the sheet's title, on the
// page of their operation; nothing when there is none.
void ImprimeContratantesTCPasta(FormImpressao &form, const QString &ficha);
// Sheets 40 and 42 as the current sheet: the header, the heading of the operation chosen on
// screen (its texts as the sheet shows them: code, kind, value, description, order number) and
// every person of form.RsFicha.
void ImprimeContratantesTC(FormImpressao &form, const QString &ficha,
                           const std::array<QString, 5> &cabecalhoOperacao);

} // namespace zovi
