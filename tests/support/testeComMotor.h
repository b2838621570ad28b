#pragma once

#include "shell/arvoreFichas.h"
#include "store/alteracaoCaracteristicas.h"
#include "store/estadoPrograma.h"
#include "store/tabelasDeclaracao.h"
#include "support/baseTeste.h"
#include "support/declaracaoCompleta.h"

#include <functional>

namespace zovi::teste {

// A test over a fresh database with the sheet engine ready as the program has it: the tree of
// sheets builds the index, the engine's tables are loaded and its state cleared, calendar year
// 2004. What it set is given back at the end.
class TesteComMotor : public TesteComBase {
protected:
    void SetUp() override {
        TesteComBase::SetUp();
        montagemAnterior = DefineMontagemIndiceFichas(MontaArvoreFichas);
        PreparaMotorFichas();
        CarregaTabelasFichas();
        LimpaEstadoMotor();
        AnoCalendario = "2004";
        AnoExercicio = "2005";
    }
    void TearDown() override {
        DefineMontagemIndiceFichas(montagemAnterior);
        LimpaEstadoMotor();
        TesteComBase::TearDown();
    }

private:
    std::function<void()> montagemAnterior;
};

} // namespace zovi::teste
