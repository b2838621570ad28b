/*
 * Passes requests from the store, the sheets and the dialogs on to the one installed shell. Each
 * function checks for it, so callers need not.
 */
#include "store/ambiente.h"

#include <QTimer>

namespace zovi {

namespace {
// Borrowed, not owned: whoever installs a shell must pass nullptr before destroying it.
AmbienteShell *ambienteInstalado = nullptr;
}

void DefineAmbienteShell(AmbienteShell *ambiente) {
    ambienteInstalado = ambiente;
}

void HabilitaAmbiente(bool habilita) {
    if (ambienteInstalado)
        ambienteInstalado->HabilitaAmbiente(habilita);
}

void DevolveFocoPasta() {
    if (ambienteInstalado)
        ambienteInstalado->DevolveFocoPasta();
}

void AtualizaNosFilhos(int pasta, int ultima, int modo) {
    if (ambienteInstalado)
        ambienteInstalado->AtualizaNosFilhos(pasta, ultima, modo);
}

void AtualizaTextoNoFilho(const QString &entrada, const QString &texto) {
    if (ambienteInstalado)
        ambienteInstalado->AtualizaTextoNoFilho(entrada, texto);
}

void SelecionaNoPasta(int pasta, int no) {
    if (ambienteInstalado)
        ambienteInstalado->SelecionaNoPasta(pasta, no);
}

void VoltaAoNoAposClique(QObject *dono, int pasta, int no) {
    // A zero delay runs the call when control returns to the event loop. The numbers are captured
    // by copy, as this function has ended by then.
    QTimer::singleShot(0, dono, [pasta, no] { SelecionaNoPasta(pasta, no); });
}

void AvisoBarraStatus(const QString &texto) {
    if (ambienteInstalado)
        ambienteInstalado->MostraAviso(texto);
}

void MostraDadosBarraStatus() {
    if (ambienteInstalado)
        ambienteInstalado->MostraDadosBarraStatus();
}

} // namespace zovi
