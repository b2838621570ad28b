#pragma once

#include <QString>

namespace zovi {

// Locale items the start-up checks read, numbered as the system's locale query numbers them.
namespace ItemLocal {
constexpr int DecimalNumero = 14;
constexpr int MilharNumero = 15;
constexpr int AgrupamentoNumero = 16;
constexpr int DigitosNumero = 17;
constexpr int DecimalMoeda = 22;
constexpr int MilharMoeda = 23;
constexpr int AgrupamentoMoeda = 24;
constexpr int DigitosMoeda = 25;
constexpr int SeparadorData = 29;
constexpr int FormatoDataCurta = 31;
} // namespace ItemLocal

// What reserving the program folder for a run found.
enum class Reserva {
    Reservada,          // the folder is this run's
    ReservadaAposQueda, // taken over from a run that ended without releasing it
    OutraInstancia,     // another run holds it
    PastaSemGravacao,   // the lock cannot be written in the folder
};

// What the program asks of the machine it runs on. The program installs the system's answers;
// tests install their own to exercise every refusal.
class AmbienteMaquina {
public:
    virtual ~AmbienteMaquina() = default;
    // The value of a locale item, as text.
    virtual QString InfoLocal(int item) = 0;
    // True when a screen font of that name can be used.
    virtual bool FonteInstalada(const QString &nome) = 0;
    // Width of the primary screen in pixels.
    virtual double LarguraTela() = 0;
    // Reserves the program folder for this run.
    virtual Reserva ReservaInstancia(const QString &pasta) = 0;
    // True when the folder lies on a network file system.
    virtual bool PastaEmRede(const QString &pasta) = 0;
    // Hands a path or web address to the desktop; true when it was accepted.
    virtual bool AbreNoSistema(const QString &texto) = 0;
};

AmbienteMaquina &AmbienteAtual();
void DefineAmbienteMaquina(AmbienteMaquina *ambiente);

// The real machine: the program's own pt-BR locale (the program formats numbers and dates
// itself, whatever the machine's setting), fonts through fontconfig, the primary screen, a
// lock file in the program folder and the desktop's default handlers.
class AmbienteSistema : public AmbienteMaquina {
public:
    AmbienteSistema();
    ~AmbienteSistema() override;

    QString InfoLocal(int item) override;
    bool FonteInstalada(const QString &nome) override;
    double LarguraTela() override;
    Reserva ReservaInstancia(const QString &pasta) override;
    bool PastaEmRede(const QString &pasta) override;
    bool AbreNoSistema(const QString &texto) override;

private:
    struct Trava;
    Trava *trava = nullptr;
};

// The lock file that marks a running program in its folder.
constexpr const char *ArquivoTrava = "ZOVI2005.lck";

// Lets the program's fonts resolve on a machine without them: "MS Sans Serif" is drawn with
// Liberation Sans, which fontconfig already puts in place of "Arial".
void RegistraSubstitutosFontes();

} // namespace zovi
