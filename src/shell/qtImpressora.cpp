#include "shell/qtImpressora.h"

#include <QPrinter>
#include <QPrinterInfo>

namespace zovi {

QPrinter &ImpressoraPrograma() {
    // Kept for the whole run and never destroyed after the application object.
    static QPrinter *impressora = new QPrinter(QPrinter::HighResolution);
    return *impressora;
}

QString ArquivoPdfImpressora() {
    const QPrinter &impressora = ImpressoraPrograma();
    return impressora.outputFormat() == QPrinter::PdfFormat ? impressora.outputFileName()
                                                            : QString();
}

bool ImpressoraInstalada() {
    return !ArquivoPdfImpressora().isEmpty() || !QPrinterInfo::availablePrinterNames().isEmpty();
}

} // namespace zovi
