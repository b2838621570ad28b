#pragma once

namespace zovi {

// Registers the windows of the record-list sheets 43, 49, 50A, 50B and 54 among the sheet
// windows.
void RegistraJanelasRegistros();

} // namespace zovi
