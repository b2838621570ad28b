/*
 * Prepares the state that tests of declaration creation start from, and answers the comparison
 * dialog without a user. TesteCriacao resets the globals, installs its scripted dialog and then
 * fills the new-declaration record, so a test only changes the fields it cares about. Linhas and
 * Coluna read the database directly, independently of the records in memory.
 */
#pragma once

#include "apoioNova.h"

#include "declarations/existenciaDeclaracao.h"
#include "declarations/resumoNova.h"
#include "shell/estadoComandos.h"
#include "store/consulta.h"
#include "store/declaracaoCorrente.h"
#include "store/dicionarioFichas.h"
#include "store/estabelecimentoCorrente.h"
#include "store/estadoPrograma.h"
#include "store/indiceFichas.h"
#include "store/periodosDeclaracao.h"
#include "store/regNova.h"
#include "support/novaDeclaracaoTeste.h"

#include <QStringList>

#include <functional>
#include <ostream>

namespace zovi::teste {

inline const QString OutroCnpj = "33000167000101";

// Answers the comparison dialog with a given button and keeps what it was shown.
class ComparacaoRoteirizada : public JanelaComparacao {
public:
    // Cancels unless the test sets another answer before the dialog is shown.
    QString resposta = RespostaCancelar;
    QList<std::array<QString, 9>> exibidas;
    void Exibe() override {
        // The copy is taken before the answer is written, so exibidas keeps the array as the
        // caller passed it.
        exibidas.append(aNovaResumo);
        aNovaResumo[ResumoResposta] = resposta;
    }
};

// A fresh database with the sheet dictionary, no declaration open, the new-declaration record
// filled and the comparison dialog scripted.
class TesteCriacao : public TesteNova {
protected:
    void SetUp() override {
        TesteNova::SetUp();
        CarregaDicionarioFichas();
        LimpaDeclaracaoEEstabelecimento();
        IndiceFichas = {};
        DefineJanelaComparacao(&comparacao);
        PreencheNova();
    }
    void TearDown() override {
        // The registered pointer refers to a member of this fixture and must be withdrawn before
        // that member is destroyed.
        DefineJanelaComparacao(nullptr);
        TesteNova::TearDown();
    }

    static int Linhas(const QString &tabela) {
        return ValorUnico("SELECT count(*) FROM " + NomeTabela(tabela)).toInt();
    }
    static QVariant Coluna(qint64 chave, const QString &coluna,
                           const QString &tabela = "DECLARACAO") {
        return ValorUnico("SELECT " + NomeColuna(tabela, coluna) + " FROM " + NomeTabela(tabela) +
                              " WHERE In_Declaracao = ?",
                          {chave});
    }

    ComparacaoRoteirizada comparacao;
};

} // namespace zovi::teste
