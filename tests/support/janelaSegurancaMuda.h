#pragma once

#include "delivery/execucaoSeguranca.h"

namespace zovi::teste {

// The progress window of a backup or restore run, showing nothing.
class JanelaSegurancaMuda : public JanelaSeguranca {
public:
    void DefineLegenda(const QString &) override {}
    void DefineValor(int) override {}
    void MostraDeclaracao(const DadosConfirmacao &) override {}
};

} // namespace zovi::teste
