#include "declarations/provisorio.h"

namespace zovi {

void Recalcula_Declaracao(bool) {
    RecalculandoDeclaracao = false;
}

void AlteraCaracteristicasDeclaracao(int, qint32, const QString &, qint32, const QString &) {}

} // namespace zovi
