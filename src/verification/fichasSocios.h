#pragma once

namespace zovi {

// Checks of the partners and owner (sheet 49) and of the earnings of partners (50A) or of
// managers (50B) of the open declaration.
void VerificaFicha49();
void VerificaFicha50();

} // namespace zovi
