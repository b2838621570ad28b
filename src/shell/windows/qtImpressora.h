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

// The PDF file chosen in the printer set-up, "" when printing goes to a printer.
QString ArquivoPdfImpressora();

// A printer is installed, or the set-up chose a PDF file, which counts as one.
bool ImpressoraInstalada();

// The printer set-up over the program's printer: a PDF file offered beside the system's printers
// (it counts as an installed printer, so the set-up opens on a machine without one), and the
// button that keeps the choice says so instead of "Print".
std::unique_ptr<QPrintDialog> DialogoConfiguracaoImpressora(QWidget *pai);

} // namespace zovi
