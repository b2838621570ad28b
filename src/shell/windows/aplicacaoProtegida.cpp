/*
 * Guards Qt's event delivery: a standard exception from a handler is reported and its event counts
 * as handled, while FimDoPrograma passes through.
 */
#include "shell/windows/aplicacaoProtegida.h"

#include "shell/execucaoProtegida.h"
#include "store/fimPrograma.h"

namespace zovi {

bool AplicacaoProtegida::notify(QObject *destino, QEvent *evento) {
    try {
        return QApplication::notify(destino, evento);
    } catch (const FimDoPrograma &) {
        throw;
    } catch (const std::exception &erro) {
        ReportaErroNaoTratado(erro);
        return true;
    }
}

} // namespace zovi
