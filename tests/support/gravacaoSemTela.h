#pragma once

#include "delivery/gravacaoDeclaracao.h"
#include "platform/progresso.h"

#include <QString>

#include <utility>

namespace zovi::teste {

// The write dialog answered with no window: the unit given, the destination and progress
// dropped.
class GravacaoSemTela : public DialogoGravacao, public Progresso {
public:
    explicit GravacaoSemTela(QString unidade = "C: [Disco local]") : unidade(std::move(unidade)) {}
    QString UnidadeEscolhida() const override { return unidade; }
    void MostraDestino(const QString &) override {}
    Progresso &ProgressoGravacao() override { return *this; }
    void DefineLegenda(const QString &) override {}
    void DefineValor(int) override {}

private:
    QString unidade;
};

} // namespace zovi::teste
