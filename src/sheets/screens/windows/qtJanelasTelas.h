#pragma once

namespace zovi {

// Registers the generic grid sheet windows among the sheet windows.
void RegistraJanelasTelas();

} // namespace zovi
