#pragma once

namespace zovi {

// Registers the windows of the record-list sheets 28, 29, 39, 41, 43, 49, 50A, 50B and 54 among the sheet windows, and the tree of
// sheets under the establishment refresh.
void RegistraJanelasRegistros();

} // namespace zovi
