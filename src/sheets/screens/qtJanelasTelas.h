#pragma once

namespace zovi {

// Registers the generic grid sheet windows among the sheet windows.
void RegistraJanelasTelas();

// Rebuilds the open grid sheet window after sheets were built off-screen; nothing when none is
// open.
void AtualizaJanelaGradeAberta();

} // namespace zovi
