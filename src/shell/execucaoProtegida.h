#pragma once

#include <exception>
#include <functional>

namespace zovi {

// Runs the work of an event handler. An end of the program raised inside leaves the event
// loops with its exit code; an error nobody handled is shown and ends the program too.
void ExecutaProtegido(const std::function<void()> &acao);

// The last-resort box of an error no handler took: it names the error (the program's number and
// description, or the exception's own text).
void ReportaErroNaoTratado(const std::exception &erro);

} // namespace zovi
