#pragma once

class QPrinter;

namespace zovi {

// The printer the program prints on, as the printer set-up last left it.
QPrinter &ImpressoraPrograma();

} // namespace zovi
