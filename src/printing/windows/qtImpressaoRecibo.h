#pragma once

namespace zovi {

// Makes LerRecibo read the receipt and, when it can be printed, run job 2 in the printing
// progress box.
void InstalaImpressaoRecibo();

} // namespace zovi
