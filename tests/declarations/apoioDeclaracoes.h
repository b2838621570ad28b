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

#include <QStringList>

#include <functional>
#include <ostream>

namespace zovi::teste {

inline const QString CnpjTeste = "11222333000181";
inline const QString OutroCnpj = "33000167000101";

// The new-declaration record as the dialog hands it over for an ordinary declaration: normal
// situation, whole year, real profit with annual assessment, original.
inline void PreencheNova(const QString &cnpj = CnpjTeste) {
    RegNova = TypeNova();
    for (int grupo = 1; grupo <= 11; ++grupo)
        LimpaTypeNova(grupo);
    TypeNova &r = RegNova;
    r.Nu_CNPJ = cnpj;
    r.In_Situacao_Declaracao = "0";
    r.In_Retificadora = "0";
    r.Da_Periodo_Inicial = "0101";
    r.Da_Periodo_Final = "3112";
    r.In_Forma_Tributacao = "1";
    r.In_Forma_Apuracao = "1";
    r.In_Qualificacao_PJ = "1";
    r.In_PisPasepCofinsRegimeCumulativo = "1";
    r.In_IPI = "0";
    r.In_IPI_Mensal = "0";
    CalculaPeriodosDeclaracao(r.Da_Periodo_Inicial, r.Da_Periodo_Final, r.In_IPI, r.In_IPI_Mensal);
}

// Answers the comparison dialog with a given button and keeps what it was shown.
class ComparacaoRoteirizada : public JanelaComparacao {
public:
    QString resposta = RespostaCancelar;
    QList<std::array<QString, 9>> exibidas;
    void Exibe() override {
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
        DefineJanelaComparacao(nullptr);
        TesteNova::TearDown();
    }

    static int Linhas(const QString &tabela) {
        return ValorUnico("SELECT count(*) FROM " + NomeTabela(tabela)).toInt();
    }
    static QVariant Coluna(qint32 chave, const QString &coluna,
                           const QString &tabela = "DECLARACAO") {
        return ValorUnico("SELECT " + NomeColuna(tabela, coluna) + " FROM " + NomeTabela(tabela) +
                              " WHERE In_Declaracao = ?",
                          {chave});
    }

    ComparacaoRoteirizada comparacao;
};

} // namespace zovi::teste
