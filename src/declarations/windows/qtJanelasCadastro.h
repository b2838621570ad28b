#pragma once

namespace zovi {

// Registers the windows of the registration sheets 01, 02, 03 and 52 among the sheet windows.
void RegistraJanelasCadastro();

} // namespace zovi
