#pragma once

namespace zovi {

class frmAbertura;

// The start-up sequence run by the splash window's timer: program folder, single instance,
// help, credentials, machine checks, repair and compaction, then the main window. Returns when
// the main window is up; a refusal ends the program (FimDoPrograma).
void IniciaPrograma(frmAbertura *abertura);

} // namespace zovi
