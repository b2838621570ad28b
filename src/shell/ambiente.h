#pragma once

namespace zovi {

// What the store asks of the shell around a message box while the user edits a sheet. The
// main window installs its implementation; without one both calls do nothing.
class AmbienteShell {
public:
    virtual ~AmbienteShell() = default;
    virtual void HabilitaAmbiente(bool habilita) = 0;
    virtual void DevolveFocoPasta() = 0;
};

void DefineAmbienteShell(AmbienteShell *ambiente);
void HabilitaAmbiente(bool habilita);
void DevolveFocoPasta();

} // namespace zovi
