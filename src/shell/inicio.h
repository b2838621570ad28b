#pragma once

#include "shell/manutencaoBanco.h"

#include <QString>

namespace zovi {

// The start-up steps that come before the main window, in the order the splash window runs
// them. Each refusal shows its box and ends the program (FimDoPrograma).

// Fixes the program folder and makes it the current folder; a folder on a network file
// system is refused.
void DefinePastaPrograma(const QString &pasta);

// Refuses a second run of the program on the same folder, and a folder the program cannot
// write in. True when the run before did not end cleanly.
bool VerificaInstanciaUnica();

// The machine checks (regional settings, fonts, help, screen), then the repair (its full check
// shown on the progress window, when one is given) and the compaction of the database.
void VerificaAmbiente(Verificacao verificacao = Verificacao::Completa,
                      Progresso *progresso = nullptr);

// The start-up before the main window: program folder, single instance, help, the setting and
// its credentials, machine checks, repair and compaction. The database is read whole only after
// a run that did not end cleanly, with its progress shown.
void PreparaPrograma(const QString &pastaExecutavel, Progresso *progresso = nullptr);

// Screen width in whole pixels.
int LarguraTelaPixels();

} // namespace zovi
