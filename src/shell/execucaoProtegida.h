#pragma once

#include <functional>

namespace zovi {

// Runs the work of an event handler. An end of the program raised inside leaves the event
// loops with its exit code; an error nobody handled is shown and ends the program too.
void ExecutaProtegido(const std::function<void()> &acao);

} // namespace zovi
