#pragma once

#include <QString>

namespace zovi {

// The headless steps of the main window's load.

// The database version this program requires (VersaoBase once the load has set it).
QString VersaoBaseDoPrograma();

// VersaoPrograma, DataVersaoPrograma, ReservaHeader and VersaoBase of this edition.
void DefineVersaoPrograma();

// Refuses a database of another version (or without HEADER) and ends the program; otherwise
// reads the calendar and exercise years.
void VerificaVersaoBanco();

// The month names of aMeses.
void PreencheMeses();

// The folder where written declarations go, created when missing.
void CriaPastaDeclaracoesGravadas();

} // namespace zovi
