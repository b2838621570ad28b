#pragma once

#include "platform/progresso.h"

namespace zovi {

// The calculation step of the verification: every calculated sheet of the open declaration
// (04 to 18, 20 to 23, 25 to 27, 36, 38, 44 under each foreign company, 45 to 48, 56) is built
// off screen, saved and given its generic checks, whose findings go to the pending issues;
// sheet 24 is rebuilt and saved, unchecked, once sheet 20 has been saved after it (the opening
// cascade's rule), which the walk's own save of sheet 20 does.
// Advances the progress bar by the sheets done of the walk's sheets and always leaves it at
// 100. False when a sheet could not be built or saved (its fault was shown): its stored rows
// may be stale.
bool Executa_Calculos_Transportes(Progresso &progresso);

} // namespace zovi
