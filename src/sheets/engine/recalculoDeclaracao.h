#pragma once

#include <functional>

namespace zovi {

// Set before a recalculation that writes each computed value straight into the transported
// values; the recalculation clears it when it ends.
inline bool RecalculandoDeclaracao = false;

// Recomputes every calculated sheet of the current declaration without showing it: gravar -1
// saves each sheet, any other value writes only its transported values.
void Recalcula_Declaracao(int &gravar);

// The walk over the declaration's sheets that Recalcula_Declaracao runs. Until the sheet engine
// installs its own it does nothing; tests put a double in its place. An empty function restores
// the default.
using RecalculoDeclaracao = std::function<void(int &gravar)>;
void DefineRecalculoDeclaracao(RecalculoDeclaracao recalculo);

} // namespace zovi
