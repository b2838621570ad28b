#pragma once

namespace zovi {

// Puts every sheet printer of this folder in the dispatch of the declaration print; the start
// of the program (and of the tests) calls it once.
void InstalaImpressorasFichas();

} // namespace zovi
