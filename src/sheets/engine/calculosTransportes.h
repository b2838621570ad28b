#pragma once

#include "platform/progresso.h"

namespace zovi {

// The calculation step of the verification: every calculated sheet of the open declaration is
// built off screen, saved and given its generic checks, whose findings go to the pending issues
// the verification holds open. Advances the progress bar and leaves it at 100.
// Not written yet: it only fills the bar.
void Executa_Calculos_Transportes(Progresso &progresso);

} // namespace zovi
