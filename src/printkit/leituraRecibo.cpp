/*
 * Passes receipt reading on to an installed function, so callers of LerRecibo need not depend on
 * the reading and printing code.
 */
#include "printkit/leituraRecibo.h"

#include <utility>

namespace zovi {

namespace {
LeitorRecibo LeitorInstalado;
} // namespace

void LerRecibo(const QString &pasta, OrigemRecibo origem) {
    if (LeitorInstalado)
        LeitorInstalado(pasta, origem);
}

LeitorRecibo DefineLeitorRecibo(LeitorRecibo leitor) {
    return std::exchange(LeitorInstalado, std::move(leitor));
}

} // namespace zovi
