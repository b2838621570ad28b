#include "shell/qtImpressora.h"

#include <QPrinter>

namespace zovi {

QPrinter &ImpressoraPrograma() {
    // Kept for the whole run and never destroyed after the application object.
    static QPrinter *impressora = new QPrinter(QPrinter::HighResolution);
    return *impressora;
}

} // namespace zovi
