#include "apoioVerificacao.h"
#include "support/baseTeste.h"
#include "support/declaracaoCompleta.h"
#include "support/declaracoesTeste.h"
#include "support/linhasTeste.h"

#include "store/consulta.h"
#include "store/declaracaoCorrente.h"
#include "store/indiceFichas.h"
#include "store/moeda.h"
#include "store/tabelasDeclaracao.h"
#include "verification/comercioExterior.h"

#include <QSqlQuery>

using namespace zovi;

namespace {

class ComercioExterior : public teste::TesteFichasVerificacao {
protected:
    void SetUp() override {
        TesteFichasVerificacao::SetUp();
        Indice({"39", "40", "41", "42"});
    }
    // A complete service operation of the given total and interest.
    void Operacao(int ordem, const QString &tipo, Moeda total, Moeda juros = {},
                  const QString &ficha = "39") {
        teste::InsereLinha(aTabelasFichas[39], {{"In_Declaracao", chave},
                                                {"In_Seq_Ent_Sai", ordem},
                                                {"In_Ficha", ficha},
                                                {"Nu_Ordem", ordem},
                                                {"Co_Tipo_Operacao", tipo},
                                                {"No_Descricao", "Consultoria"},
                                                {"Va_Total", total.ParaVariant()},
                                                {"Va_Juros", juros.ParaVariant()},
                                                {"In_Op_Sujeita_Ajuste", 0},
                                                {"Qt_Remetentes_Destinatarios", 1}});
    }
    void Contraparte(int operacao, int n, const QString &nome, Moeda valor,
                     const QString &ficha = "40") {
        teste::InsereLinha(aTabelasFichas[40], {{"In_Seq_Ent_Sai", operacao},
                                                {"In_Ficha", ficha},
                                                {"In_Seq_Rem_Dest", operacao * 100 + n},
                                                {"N", n},
                                                {"No_Empresa", nome},
                                                {"Co_Pais", "249"},
                                                {"In_Condicao_Pessoa", "1"},
                                                {"Va_Operacao", valor.ParaVariant()}});
    }
    QStringList Pendencias() {
        QSqlQuery q = Executa("SELECT Nu_Mensagem, CO_SEQUENCIA, Co_Linha FROM ERRO_PENDENCIA "
                              "WHERE In_Declaracao = ? ORDER BY rowid",
                              {chave});
        QStringList linhas;
        while (q.next())
            linhas.append(q.value(0).toString() + "|" + q.value(1).toString() + "|" +
                          q.value(2).toString());
        ExecutaComando("DELETE FROM ERRO_PENDENCIA WHERE In_Declaracao = ?", {chave});
        ExecutaComando("DELETE FROM " + aTabelasFichas[39]);
        ExecutaComando("DELETE FROM " + aTabelasFichas[40]);
        return linhas;
    }
};

TEST_F(ComercioExterior, OperacoesNaoEspecificadas) {
    const auto r = [](int v) { return Moeda::DeInteiro(v); };
    Operacao(1, "2", r(700));
    Operacao(2, "5", r(300));
    VerificaFicha39_41("39");
    EXPECT_EQ(Pendencias(), QStringList{"390160||0"});

    Operacao(1, "2", r(800));
    Operacao(2, "5", r(200));
    VerificaFicha39_41("39");
    EXPECT_EQ(Pendencias(), QStringList{});

    Operacao(1, "5", r(1));
    Operacao(2, "5", r(1));
    Operacao(3, "2", r(1000));
    VerificaFicha39_41("39");
    EXPECT_EQ(Pendencias(), QStringList{"390010||0"});

    Operacao(1, "5", r(300), {}, "41");
    Operacao(2, "2", r(700), {}, "41");
    VerificaFicha39_41("41");
    EXPECT_EQ(Pendencias(), QStringList{"410160||0"});

    RegDeclaracao.In_Situacao_Declaracao = "1";
    Operacao(1, "5", r(1));
    Operacao(2, "5", r(1));
    VerificaFicha39_41("39");
    EXPECT_EQ(Pendencias(), QStringList{});
}

TEST_F(ComercioExterior, TotalDasContrapartes) {
    Operacao(1, "2", Moeda::DeInteiro(1000), Moeda::DeInteiro(10));
    Contraparte(1, 1, "Empresa A", Moeda::DeInteiro(600));
    Contraparte(1, 2, "Empresa B", Moeda::DeInteiro(400));
    VerificaFicha39_41("39");
    EXPECT_EQ(Pendencias(), QStringList{"390230|Linha 01|1"});

    Operacao(1, "2", Moeda::DeInteiro(1000), Moeda::DeInteiro(10));
    Contraparte(1, 1, "Empresa A", Moeda::DeInteiro(1010));
    VerificaFicha39_41("39");
    EXPECT_EQ(Pendencias(), QStringList{});
}

// The price-adjustment checks of an operation subject to adjustment, each alone: reported on
// sheet 39; the same row on sheet 41, and on sheet 39 when not subject, gives none of them.
TEST_F(ComercioExterior, AjusteDePrecoSoNaFicha39) {
    struct Caso {
        const char *nome;
        int sujeita;
        QString metodo;
        int praticado, apurado;
        QString codigo;
    };
    const QList<Caso> casos = {
        {"complete", 1, "1", 90, 80, ""},
        {"no method", 1, "0", 90, 80, "0120"},
        {"no price charged", 1, "1", 0, 80, "0130"},
        {"no price found", 1, "1", 90, 0, "0140"},
        {"price found above the total", 1, "1", 90, 1001, "0150"},
        {"price found equal to the total", 1, "1", 90, 1000, ""},
        {"not subject", 0, "0", 0, 0, ""},
    };
    for (const Caso &c : casos)
        for (const QString ficha : {"39", "41"}) {
            SCOPED_TRACE(std::string(c.nome) + " " + ficha.toStdString());
            Operacao(1, "2", Moeda::DeInteiro(1000), {}, ficha);
            ExecutaComando("UPDATE " + aTabelasFichas[39] +
                               " SET In_Op_Sujeita_Ajuste = ?, In_Metodo_Ajuste = ?, "
                               "Va_Preco_Medio_Praticado = ?, Va_Preco_Medio_Apurado = ?",
                           {c.sujeita, c.metodo, Moeda::DeInteiro(c.praticado).ParaVariant(),
                            Moeda::DeInteiro(c.apurado).ParaVariant()});
            VerificaFicha39_41(ficha);
            EXPECT_EQ(Pendencias(), ficha == "39" && !c.codigo.isEmpty()
                                        ? QStringList{"39" + c.codigo + "|Linha 01|1"}
                                        : QStringList{});
        }
}

TEST_F(ComercioExterior, NomesDasContrapartes) {
    Operacao(4, "2", Moeda::DeInteiro(30));
    Contraparte(4, 1, "AB", Moeda::DeInteiro(10));
    Contraparte(4, 2, "12345", Moeda::DeInteiro(10));
    Contraparte(4, 3, "A1B", Moeda::DeInteiro(10));
    VerificaFicha40_42("40");
    EXPECT_EQ(Pendencias(), QStringList({"400030|Número de Ordem: 4 - Serviços - Linha 01|1",
                                         "400040|Número de Ordem: 4 - Serviços - Linha 02|2"}));
}

} // namespace
