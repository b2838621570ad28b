#pragma once

#include "support/baseTeste.h"
#include "support/declaracaoCompleta.h"
#include "support/declaracoesTeste.h"
#include "support/linhasTeste.h"
#include "support/progressoGravado.h"

#include "store/declaracaoCorrente.h"
#include "store/indiceFichas.h"
#include "store/pendencias.h"
#include "store/tabelasDeclaracao.h"
#include "verification/passosVerificacao.h"

#include <QSqlRecord>
#include <QVariantMap>

#include <functional>

namespace zovi::teste {

// Puts a routine into the step of that name.
inline void DefinePasso(const QString &nome, std::function<void(Progresso &)> rotina) {
    for (auto &p : PassosVerificacao())
        if (p.nome == nome)
            p.verifica = std::move(rotina);
}

// A finding of the current declaration as the verification leaves it: module 1 and the given
// columns.
inline void InserePendencia(qint64 declaracao, QVariantMap colunas) {
    colunas["In_Declaracao"] = declaracao;
    colunas["In_Modulo"] = ModuloVerificacao;
    InsereLinha("ERRO_PENDENCIA", colunas);
}

// A test of the checks of some sheets: a fresh declaration made current, normal, with the
// engine and the sheet tables loaded and the sheet index empty.
class TesteFichasVerificacao : public TesteComBase {
protected:
    void SetUp() override {
        TesteComBase::SetUp();
        PreparaMotorFichas();
        CarregaTabelasFichas();
        LimpaDeclaracaoCorrente();
        chave = InsereDeclaracao();
        RegDeclaracao.In_Declaracao = chave;
        RegDeclaracao.In_Situacao_Declaracao = "0";
        IndiceFichas = {};
    }
    void TearDown() override {
        IndiceFichas = {};
        LimpaDeclaracaoCorrente();
        TesteComBase::TearDown();
    }
    // Puts the sheets in the index, each described as "Ficha NN - X".
    static void Indice(std::initializer_list<const char *> fichas) {
        int i = 0;
        for (const char *ficha : fichas) {
            IndiceFichas[size_t(i)][IndiceFicha::Ficha] = ficha;
            IndiceFichas[size_t(i)][IndiceFicha::Descricao] = QString("Ficha %1 - X").arg(ficha);
            ++i;
        }
    }

    qint64 chave = 0;
};

} // namespace zovi::teste
