#pragma once

namespace zovi {

// Finishes or undoes the operations that an interruption left half-done, so that every
// DECLARACAO row is a complete listed declaration or gone. Runs once per start, before any
// list of declarations is shown; errors are ignored and the rows concerned keep their markers
// until the next start.
void RecuperaOperacoesInterrompidas();

} // namespace zovi
