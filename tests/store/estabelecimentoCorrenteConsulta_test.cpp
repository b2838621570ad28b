/*
 * Loads the same establishment row by two routes, from a full QSqlRecord and from a query over the
 * loaded columns, and requires both to leave the same global RegEstabelecimento and the same
 * error. Insere completes a partial row and stores it, Depois puts the global in a known starting
 * state and captures what a load does to it, and the test compares the two captures for each case.
 */
#include "support/baseTeste.h"
#include "support/linhasTeste.h"

#include "store/consulta.h"
#include "store/declaracaoCorrente.h"
#include "store/erros.h"
#include "store/estabelecimentoCorrente.h"

#include <QSqlQuery>
#include <QSqlRecord>

#include <optional>

using namespace zovi;

namespace {

class EstabelecimentoCorrenteConsulta : public teste::TesteComBase {
protected:
    void SetUp() override {
        teste::TesteComBase::SetUp();
        declaracao = qint32(teste::InsereLinha("DECLARACAO", {{"Nu_CNPJ", "11222333000181"}}));
    }
    void TearDown() override {
        LimpaDeclaracaoEEstabelecimento();
        teste::TesteComBase::TearDown();
    }

    // A default goes in only where the key is absent. A key that holds an empty QVariant counts as
    // present, so {"Co_Tipo_Estabelecimento", QVariant()} stores a Null instead of "05".
    qint32 Insere(QVariantMap linha) {
        if (!linha.contains("In_Declaracao"))
            linha.insert("In_Declaracao", declaracao);
        for (const auto &[coluna, valor] : std::initializer_list<std::pair<QString, QVariant>>{
                 {"Nu_CNPJ_Estabelecimento", "000181"},
                 {"Co_Tipo_Estabelecimento", "05"},
                 {"Co_Atividade_Economica", "0111201"},
                 {"In_Substituto", 1},
                 {"In_Substituido", 0},
                 {"In_Escrit_Eletronico", "1"},
                 {"Da_Periodo_Inicial", "0101"},
                 {"Da_Periodo_Final", "3112"},
                 {"In_Cria_IPI_Meses", "111111111111"}})
            if (!linha.contains(coluna))
                linha.insert(coluna, valor);
        return qint32(teste::InsereLinha("IPI_ESTABELECIMENTOS", linha));
    }

    // What a load leaves: the current establishment and the error it threw, if any.
    struct Resultado {
        TypeEstabelecimento estabelecimento;
        std::optional<int> erro;
        QString descricao;
    };
    // Starts from a cleared global, or from the row anterior when it is not zero. That first load
    // stands outside the try, so an error in it is not mistaken for the result of carga.
    template <class Carga> Resultado Depois(qint32 anterior, Carga carga) {
        Resultado r;
        LimpaEstabelecimentoCorrente();
        if (anterior)
            CarregaPeloRegistro(anterior);
        try {
            carga();
        } catch (const ErroZovi &e) {
            r.erro = e.Numero;
            r.descricao = e.Descricao;
        }
        // Copied after the catch, so a load that threw is also compared by the state it left
        // behind.
        r.estabelecimento = RegEstabelecimento;
        return r;
    }
    void CarregaPeloRegistro(qint32 seq) {
        QSqlQuery q =
            Executa("SELECT * FROM IPI_ESTABELECIMENTOS WHERE In_Seq_Estabelecimento = ?", {seq});
        ASSERT_TRUE(q.next());
        CarregaEstabelecimentoCorrente(q.record());
    }
    // The callback runs once per row, and the count shows that it ran: with no row the global
    // would stay as it was, and the comparison would be judging a load that never happened.
    void CarregaPelaConsulta(qint32 seq) {
        int linhas = 0;
        PercorreConsulta("SELECT " + ColunasEstabelecimentoCorrente() +
                             " FROM IPI_ESTABELECIMENTOS WHERE In_Seq_Estabelecimento = ?",
                         {seq}, [&](const LinhaConsulta &q) {
                             CarregaEstabelecimentoCorrente(q);
                             ++linhas;
                         });
        ASSERT_EQ(linhas, 1);
    }

    qint32 declaracao = 0;
};

// A row of a query over the loaded columns leaves what the row's record leaves: the same
// fields, the same error at the same point, the same establishment kept when nothing loads.
TEST_F(EstabelecimentoCorrenteConsulta, LinhaDaConsultaCarregaComoORegistro) {
    const auto moeda = [](const char *t) { return Moeda::DeTextoPonto(t)->ParaVariant(); };
    // Differs from Insere's defaults in type and in one value, so anything kept from it can be
    // told from the new row.
    const qint32 anterior =
        Insere({{"Co_Tipo_Estabelecimento", "10"}, {"VaTransp_125", moeda("77.0001")}});
    // Every value column its own value, so that no two columns can be read for each other.
    QVariantMap todos;
    // Month 3, column 2 holds 32 and month 12, column 5 holds 125.
    for (int mes = 1; mes <= QtdMesesTransporte; ++mes)
        for (int c = 1; c <= QtdColunasTransporteEstabelecimento; ++c)
            todos.insert(ColunaVaTransp(mes, c), Moeda::DeInteiro(mes * 10 + c).ParaVariant());
    struct Caso {
        const char *nome;
        QVariantMap linha;
    } casos[] = {
        {"padrao", {}},
        {"todos os valores", todos},
        {"valores",
         {{"VaTransp_011", moeda("1234.5678")},
          {"VaTransp_015", moeda("-0.0001")},
          {"VaTransp_124", QVariant()},
          {"VaTransp_125", moeda("99999999999.99")},
          {"VaTransp_063", 7}}},
        {"equiparado", {{"Co_Tipo_Estabelecimento", "06"}, {"In_Substituido", "1"}}},
        {"atividade desconhecida", {{"Co_Atividade_Economica", "9999999"}}},
        {"atividade nula", {{"Co_Atividade_Economica", QVariant()}}},
        {"textos nulos",
         {{"Nu_CNPJ_Estabelecimento", QVariant()},
          {"Da_Periodo_Inicial", QVariant()},
          {"In_Cria_IPI_Meses", QVariant()}}},
        {"tipo sem cadastro", {{"Co_Tipo_Estabelecimento", "99"}}},
        {"tipo nulo", {{"Co_Tipo_Estabelecimento", QVariant()}}},
        {"indicador nulo", {{"In_Escrit_Eletronico", QVariant()}}},
        {"indicador em texto", {{"In_Substituto", "0"}, {"In_Escrit_Eletronico", "x"}}},
        {"declaracao nula", {{"In_Declaracao", QVariant()}}},
    };
    int erros = 0;
    for (const auto &c : casos) {
        SCOPED_TRACE(c.nome);
        const qint32 seq = Insere(c.linha);
        // Each row is loaded over a blank establishment and over a loaded one, since a load that
        // fails or skips a field shows its leftovers only over the latter.
        for (const qint32 antes : {0, anterior}) {
            const Resultado registro = Depois(antes, [&] { CarregaPeloRegistro(seq); });
            const Resultado consulta = Depois(antes, [&] { CarregaPelaConsulta(seq); });
            EXPECT_TRUE(consulta.estabelecimento == registro.estabelecimento);
            EXPECT_EQ(consulta.erro, registro.erro);
            EXPECT_EQ(consulta.descricao, registro.descricao);
            // Counting the record's errors is enough, as the other route was just required to
            // match. A case adds at most two, one per starting state, so reaching six takes at
            // least three failing cases.
            erros += registro.erro.has_value();
        }
    }
    // The table reaches the error paths, not only the loads that pass.
    EXPECT_GE(erros, 6);
}

} // namespace
