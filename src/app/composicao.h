#pragma once

namespace zovi {

// Installs into the lower layers what only the top knows: the sheet engine, the windows of the
// sheets and of the registration data, the printers of the sheets, the receipt's reader, the
// PDF file choice, the fonts and the jobs of the printing progress box.
void InstalaSubsistemas();

// The jobs of the printing progress box: the pending-issue report, the receipt and the import's
// error list.
void InstalaTrabalhosImpressao();

} // namespace zovi
