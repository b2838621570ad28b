#pragma once

#include <functional>

namespace zovi {

class frmAbertura;

// The start-up sequence run by the splash window's timer: program folder, single instance,
// help, credentials, machine checks, repair and compaction, then the main window. Returns when
// the main window is up; a refusal ends the program (FimDoPrograma).
void IniciaPrograma(frmAbertura *abertura);

// Runs the work of an event handler. An end of the program raised inside leaves the event
// loops with its exit code; an error nobody handled is shown and ends the program too.
void ExecutaProtegido(const std::function<void()> &acao);

} // namespace zovi
