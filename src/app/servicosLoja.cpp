/*
 * Forwards the store's recovery and dictionary loading through one replaceable object.
 */
#include "app/servicosLoja.h"

#include "store/dicionarioFichas.h"
#include "store/recuperacao.h"
#include "store/tabelasDeclaracao.h"

namespace zovi {

namespace {
ServicosLoja *servicosInstalados = nullptr;
}

void ServicosLoja::RecuperaOperacoesInterrompidas() {
    zovi::RecuperaOperacoesInterrompidas();
}

void ServicosLoja::CarregaDicionarios() {
    zovi::CarregaDicionarios();
    CarregaTabelasFichas();
}

ServicosLoja &Loja() {
    static ServicosLoja loja;
    return servicosInstalados ? *servicosInstalados : loja;
}

// Only the pointer is kept: the object must stay alive while installed, and null brings back the
// built-in one.
void DefineServicosLoja(ServicosLoja *servicos) {
    servicosInstalados = servicos;
}

} // namespace zovi
