/*
 * Hands out the installed store services, or one in-memory object kept for the run while none is
 * installed.
 */
#include "shell/servicosLoja.h"

namespace zovi {

namespace {
ServicosLoja *servicosInstalados = nullptr;
}

ServicosLoja &Loja() {
    static ServicosLojaMemoria memoria;
    return servicosInstalados ? *servicosInstalados : memoria;
}

void DefineServicosLoja(ServicosLoja *servicos) {
    servicosInstalados = servicos;
}

} // namespace zovi
