#pragma once

#include <QString>

#include <memory>

class QPrintDialog;
class QPrinter;
class QWidget;

namespace zovi {

// The printer the program prints on, as the printer set-up last left it: the system's default
// printer, or a PDF file chosen there.
QPrinter &ImpressoraPrograma();

// Puts back the choice the set-up last kept in the program's settings: a printer by its name,
// or a PDF file; with nothing kept and no printer installed, a PDF file in the user's folder.
// The program's printer is made so when it is first used.
void RestauraImpressoraPrograma();

// Keeps the program's printer choice in the settings for the next run (the set-up confirmed).
void GuardaImpressoraPrograma();

// The PDF file chosen in the printer set-up, "" when printing goes to a printer.
QString ArquivoPdfImpressora();

// A printer is installed, or the set-up chose a PDF file, which counts as one.
bool ImpressoraInstalada();

// The printer set-up over the program's printer: a PDF file offered beside the system's printers
// (it counts as an installed printer, so the set-up opens on a machine without one), and the
// button that keeps the choice says so instead of "Print"; a confirmed choice is kept.
std::unique_ptr<QPrintDialog> DialogoConfiguracaoImpressora(QWidget *pai);

} // namespace zovi
