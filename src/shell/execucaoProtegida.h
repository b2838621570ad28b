#pragma once

#include <exception>
#include <functional>

namespace zovi {

// Runs the work of an event handler. An end of the program raised inside leaves the event
// loops with its exit code. An error nobody handled is shown; with `retomada` as a run-time
// error (a database in use by its coded message, which says the operation was interrupted),
// then `retomada` makes the window usable again and the program goes on; without it the
// program ends.
void ExecutaProtegido(const std::function<void()> &acao,
                      const std::function<void()> &retomada = {});

// The last-resort box of an error no handler took: it names the error (the program's number and
// description, or the exception's own text).
void ReportaErroNaoTratado(const std::exception &erro);

} // namespace zovi
