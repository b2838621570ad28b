#pragma once

#include <QStringList>

#include <functional>

class QPagedPaintDevice;

namespace zovi {

// The jobs of the printing progress box.
namespace Impressao {
constexpr int Pendencias = 1;
constexpr int Recibo = 2;
constexpr int ErrosImportacao = 3;
} // namespace Impressao

// The job the progress box runs; set by its caller before the box is shown.
inline int TipoImpressao = 0;
// Cleared when the box loads, set by its Cancel button (or by the first printing error); every
// list printout stops at its next test of it.
inline bool ImpressaoCancelada = false;

// A list printout of the progress box: prints one document on the device, or reports that no
// printer is installed when it is null; stops when ImpressaoCancelada is set.
using TrabalhoImpressao = std::function<void(QPagedPaintDevice *dispositivo)>;

// Installs the printout of a job (the program installs 1 to 3 at its start) and returns the one
// it replaces; an empty function removes it.
TrabalhoImpressao RegistraTrabalhoImpressao(int tipo, TrabalhoImpressao trabalho);

// Runs the printout of the job; a job without one prints nothing.
void ExecutaTrabalhoImpressao(int tipo, QPagedPaintDevice *dispositivo);

// The notice of a finished print: "Impressão concluída: " what was printed, " em " where.
QString AvisoImpressao(const QString &documento, const QStringList &destinos);

} // namespace zovi
