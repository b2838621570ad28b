#pragma once

#include "support/alteracaoTeste.h"
#include "support/baseTeste.h"
#include "support/declaracaoCompleta.h"

#include "sheets/engine/estadoFicha.h"
#include "sheets/engine/gradeFicha.h"
#include "sheets/engine/gravacaoFicha.h"
#include "sheets/engine/registrosFicha.h"
#include "store/declaracaoCorrente.h"
#include "store/estadoMontagem.h"
#include "store/estadoPrograma.h"
#include "store/mensagens.h"

#include <QMap>

namespace zovi::teste {

// A window's grid that records what the engine does to it.
class GradeGravada : public GradeFicha {
public:
    int QtdColunas() const override { return colunas; }
    void ConfiguraAparencia(const AparenciaGrade &) override { ++aparencias; }
    void ExibeColuna(int coluna, bool visivel) override { visiveis[coluna] = visivel; }
    void LegendaColuna(int coluna, const QString &legenda) override { legendas[coluna] = legenda; }
    void LegendaDivisao(int divisao, const QString &legenda) override {
        divisoes[divisao] = legenda;
    }
    void VinculaArray(int n) override { linhas = n; }

    // The columns shown, in order.
    QList<int> Visiveis() const {
        QList<int> v;
        for (auto it = visiveis.begin(); it != visiveis.end(); ++it)
            if (it.value())
                v.append(it.key());
        return v;
    }

    int colunas = 40;
    int aparencias = 0;
    int linhas = -1;
    QMap<int, bool> visiveis;
    QMap<int, QString> legendas;
    QMap<int, QString> divisoes;
};

// A fresh database with the engine's dictionaries loaded and its state cleared.
class TesteMotor : public TesteComBase {
protected:
    // The value the tests build into and read.
    FichaEmMontagem montagem;

    void SetUp() override {
        TesteComBase::SetUp();
        PreparaMotorFichas();
        LimpaEstadoMotor();
    }
    void TearDown() override {
        GridFicha = nullptr;
        DefineAposMensagem({});
        TesteComBase::TearDown();
    }

    // A declaration of the profile with its blank rows, current.
    qint64 Declaracao(const QVariantMap &perfil) { return CriaDeclaracaoComLinhas(perfil); }

    // The sheet's entry of the in-memory dictionary renamed: building the sheet then fails.
    void EscondeDoDicionario(const QString &ficha) {
        for (EntradaDicFichas &entrada : aDicFichas)
            if (entrada[ValorFicha::Nu_Ficha].toString().trimmed() == ficha)
                entrada[ValorFicha::Nu_Ficha] = "?" + ficha;
    }
};

} // namespace zovi::teste
