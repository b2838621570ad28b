#pragma once

namespace zovi {

// Set before a recalculation that writes each computed value straight into the transported
// values; the recalculation clears it when it ends.
inline bool RecalculandoDeclaracao = false;

} // namespace zovi
