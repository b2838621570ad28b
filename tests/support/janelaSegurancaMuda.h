#pragma once

#include "delivery/execucaoSeguranca.h"
#include "support/progressoGravado.h"

namespace zovi::teste {

// The progress window of a backup or restore run, showing nothing.
class JanelaSegurancaMuda : public JanelaSeguranca {
public:
    void DefineLegenda(const QString &) override {}
    void DefineValor(int) override {}
    void MostraDeclaracao(const DadosConfirmacao &) override {}
};

// The progress window of a run, recording its captions and bar.
class JanelaSegurancaGravada : public JanelaSeguranca {
public:
    void DefineLegenda(const QString &legenda) override { progresso.DefineLegenda(legenda); }
    void DefineValor(int valor) override { progresso.DefineValor(valor); }
    void MostraDeclaracao(const DadosConfirmacao &) override {}
    ProgressoGravado progresso;
};

} // namespace zovi::teste
