#pragma once

#include <QString>

class QObject;

namespace zovi {

// What the store, the sheets and the dialogs ask of the shell: the shell around a message box
// while the user edits a sheet, the folder tree when establishments come and go, and the status
// bar. The main window installs its implementation; without one these calls do nothing.
class AmbienteShell {
public:
    virtual ~AmbienteShell() = default;
    virtual void HabilitaAmbiente(bool habilita) = 0;
    virtual void DevolveFocoPasta() = 0;
    // Brings the open tree of the folder in line after the sub-entries up to the entry
    // "ultima" were shown (modo 1) or hidden (modo 0).
    virtual void AtualizaNosFilhos(int /*pasta*/, int /*ultima*/, int /*modo*/) {}
    // Shows a text on the first sub-entry of a group of the open tree.
    virtual void AtualizaTextoNoFilho(const QString & /*entrada*/, const QString & /*texto*/) {}
    // Selects a node of a folder's tree again, without opening its sheet.
    virtual void SelecionaNoPasta(int /*pasta*/, int /*no*/) {}
    // A notice on the status bar.
    virtual void MostraAviso(const QString & /*texto*/) {}
    // The current declaration's data on the status bar, read again.
    virtual void MostraDadosBarraStatus() {}
};

void DefineAmbienteShell(AmbienteShell *ambiente);
void HabilitaAmbiente(bool habilita);
void DevolveFocoPasta();
void AtualizaNosFilhos(int pasta, int ultima, int modo);
void AtualizaTextoNoFilho(const QString &entrada, const QString &texto);
void SelecionaNoPasta(int pasta, int no);
// A sheet left open after its save failed: its node selected again once the event under way (the
// click that took the focus and may mark another node) is over; nothing if `dono` goes first.
void VoltaAoNoAposClique(QObject *dono, int pasta, int no);
void AvisoBarraStatus(const QString &texto);
void MostraDadosBarraStatus();

} // namespace zovi
