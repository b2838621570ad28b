#pragma once

namespace zovi {

// Registers the windows of the record-list sheets 19, 28, 29, 39, 41, 43, 49, 50A, 50B and 54
// among the sheet windows, the tree of sheets under the establishment refresh and the plan
// loader of sheet 19 under the engine's refresh.
void RegistraJanelasRegistros();

} // namespace zovi
