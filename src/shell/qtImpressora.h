#pragma once

#include <QString>

class QPrinter;

namespace zovi {

// The printer the program prints on, as the printer set-up last left it: the system's default
// printer, or a PDF file chosen there.
QPrinter &ImpressoraPrograma();

// The PDF file chosen in the printer set-up, "" when printing goes to a printer.
QString ArquivoPdfImpressora();

// A printer is installed, or the set-up chose a PDF file, which counts as one.
bool ImpressoraInstalada();

} // namespace zovi
