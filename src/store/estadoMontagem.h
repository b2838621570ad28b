#pragma once

namespace zovi {

// Set by the main window around the commands that build sheets off-screen: the pending-issue
// verification run from the menu, and printing or verifying with sheets built off-screen. The
// sheet windows skip paint and activation work while MontagemOculta is set.
inline bool VerificandoPendencias = false;
inline bool MontagemOculta = false;

} // namespace zovi
