#pragma once

namespace zovi {

// The jobs of the printing progress box.
namespace Impressao {
constexpr int Pendencias = 1;
constexpr int Recibo = 2;
constexpr int ErrosImportacao = 3;
} // namespace Impressao

// The job the progress box runs; set by its caller before the box is shown.
inline int TipoImpressao = 0;
// Cleared when the box loads, set by its Cancel button (or by the first printing error); every
// list printout stops at its next test of it.
inline bool ImpressaoCancelada = false;

} // namespace zovi
