/*
 * Tests how a row of IPI_ESTABELECIMENTOS becomes the global RegEstabelecimento: the fields
 * copied, the names looked up from codes, the month and column values found by column name, and
 * what happens with unknown codes, missing columns or no row. Insere stores a row from the few
 * columns a test cares about and returns its key, and Carrega loads that key through a QSqlRecord.
 * The last test repeats the loads through PercorreConsulta and requires the same outcome. Since
 * the target is a global, the fixture clears it before and after each test.
 */
#include "support/baseTeste.h"
#include "support/linhasTeste.h"

#include "store/consulta.h"
#include "store/declaracaoCorrente.h"
#include "store/erros.h"
#include "store/estabelecimentoCorrente.h"

#include <QSqlField>
#include <QSqlQuery>
#include <QSqlRecord>

#include <optional>

using namespace zovi;

namespace {

class EstabelecimentoCorrente : public teste::TesteComBase {
protected:
    void SetUp() override {
        teste::TesteComBase::SetUp();
        LimpaEstabelecimentoCorrente();
        declaracao = qint64(teste::InsereLinha("DECLARACAO", {{"Nu_CNPJ", "11222333000181"}}));
    }
    void TearDown() override {
        LimpaDeclaracaoEEstabelecimento();
        teste::TesteComBase::TearDown();
    }

    // The caller's columns win over the defaults, and an explicit empty QVariant is one of them:
    // it stays in the row as a Null. To get a default, leave the key out.
    qint64 Insere(QVariantMap linha) {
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
        return qint64(teste::InsereLinha("IPI_ESTABELECIMENTOS", linha));
    }
    // An ErroZovi from the load passes through to the caller, which the error tests and Depois
    // rely on. The ASSERT leaves only this function, so a test goes on after a missing row, though
    // it is marked as failed.
    void Carrega(qint64 seq) {
        QSqlQuery q =
            Executa("SELECT * FROM IPI_ESTABELECIMENTOS WHERE In_Seq_Estabelecimento = ?", {seq});
        ASSERT_TRUE(q.next());
        CarregaEstabelecimentoCorrente(q.record());
    }

    // What a load leaves: the current establishment and the error it threw, if any.
    struct Resultado {
        TypeEstabelecimento estabelecimento;
        std::optional<int> erro;
        QString descricao;
    };
    // Runs carga over a known state: blank when anterior is zero, otherwise that row already
    // loaded. Only an ErroZovi from carga itself is recorded; one from loading anterior escapes
    // and fails the test.
    template <class Carga> Resultado Depois(qint64 anterior, Carga carga) {
        Resultado r;
        LimpaEstabelecimentoCorrente();
        if (anterior)
            Carrega(anterior);
        try {
            carga();
        } catch (const ErroZovi &e) {
            r.erro = e.Numero;
            r.descricao = e.Descricao;
        }
        // Taken whether or not carga threw, so that a partly changed establishment after an error
        // shows in the comparison.
        r.estabelecimento = RegEstabelecimento;
        return r;
    }
    void CarregaPelaConsulta(qint64 seq) {
        int linhas = 0;
        PercorreConsulta("SELECT " + ColunasEstabelecimentoCorrente() +
                             " FROM IPI_ESTABELECIMENTOS WHERE In_Seq_Estabelecimento = ?",
                         {seq}, [&](const LinhaConsulta &q) {
                             CarregaEstabelecimentoCorrente(q);
                             ++linhas;
                         });
        // Without this check a query that found nothing would leave the earlier state in place and
        // pass for a load.
        ASSERT_EQ(linhas, 1);
    }

    qint64 declaracao = 0;
};

TEST_F(EstabelecimentoCorrente, CarregaCamposDaLinha) {
    const qint64 seq = Insere({{"VaTransp_011", Moeda::DeTextoPonto("1234.5678")->ParaVariant()}});
    Carrega(seq);
    const TypeEstabelecimento &r = RegEstabelecimento;
    EXPECT_EQ(r.In_Declaracao, declaracao);
    EXPECT_EQ(r.In_Seq_Estabelecimento, seq);
    // texto() keeps the blanks that fill the fixed width, while semBrancos() in the next check
    // drops them.
    EXPECT_EQ(r.Nu_CNPJ_Estabelecimento.texto(), "000181        ");
    // The inserted row holds only the activity code 0111201; the name is found through it.
    EXPECT_EQ(r.No_Atividade.semBrancos(), "Cultivo de arroz");
    EXPECT_TRUE(r.In_Substituto);
    EXPECT_FALSE(r.In_Substituido);
    EXPECT_TRUE(r.In_Escrit_Eletronico);
    EXPECT_EQ(r.Da_Periodo_Final.texto(), "3112");
    EXPECT_EQ(r.In_Cria_IPI_Meses.texto(), "111111111111");
    // The digits of the column name are the month and the column, both counted from 1:
    // VaTransp_011 is month 01, column 1.
    EXPECT_EQ(r.VaTransp[1][1], *Moeda::DeTextoPonto("1234.5678"));
}

// The row stores just the type code, so the whole description comes from the load. Each pass
// inserts a new row and loads it over the previous one, so a description that was not replaced
// would fail the next check.
TEST_F(EstabelecimentoCorrente, DescricaoDoTipoPorCodigo) {
    struct Caso {
        const char *tipo, *descricao;
    } casos[] = {
        {"05", "Industrial / Renovação ou Recondicionamento"},
        {"06", "Equiparados a Industrial / Importador de Produtos de Procedência Estrangeira"},
        {"10", "Equiparados a Industrial / Comercial Atacadista de Bebidas, Fumo, Veículos e "
               "Outros Produtos Equiparados por Lei"}};
    for (const auto &c : casos) {
        Carrega(Insere({{"Co_Tipo_Estabelecimento", c.tipo}}));
        EXPECT_EQ(RegEstabelecimento.DescricaoTipo, c.descricao);
    }
}

// An unknown activity is not an error: the code is kept as stored and the name becomes all blanks
// at its full width of 195.
TEST_F(EstabelecimentoCorrente, AtividadeDesconhecidaDeixaNomeEmBranco) {
    Carrega(Insere({{"Co_Atividade_Economica", "9999999"}}));
    EXPECT_EQ(RegEstabelecimento.Co_Atividade_Economica.texto(), "9999999");
    EXPECT_EQ(RegEstabelecimento.No_Atividade.texto(), QString(195, ' '));
}

// Unlike an activity, a type code with no entry in its table stops the load with
// SemRegistroCorrente. The ADD_FAILURE after the call catches a load that returns normally.
TEST_F(EstabelecimentoCorrente, TipoSemCadastroLancaErro) {
    const qint64 seq = Insere({{"Co_Tipo_Estabelecimento", "99"}});
    try {
        Carrega(seq);
        ADD_FAILURE() << "sem erro";
    } catch (const ErroZovi &e) {
        EXPECT_EQ(e.Numero, Erro::SemRegistroCorrente);
    }
}

// The five value columns of every month are always the named establishment's: a column that
// another sheet does not use is never left over from the establishment loaded before.
TEST_F(EstabelecimentoCorrente, ValoresSaoSempreDoEstabelecimentoCarregado) {
    const qint64 primeiro = Insere({{"VaTransp_124", Moeda::DeInteiro(5).ParaVariant()},
                                    {"VaTransp_015", Moeda::DeInteiro(8).ParaVariant()}});
    // The second row has a Null in VaTransp_124 and does not mention VaTransp_015, the two columns
    // the first row fills. Both must read as zero after the second load, not as 5 and 8.
    const qint64 segundo = Insere({{"VaTransp_124", QVariant()}});
    Carrega(primeiro);
    EXPECT_EQ(RegEstabelecimento.VaTransp[12][4], Moeda::DeInteiro(5));
    EXPECT_EQ(RegEstabelecimento.VaTransp[1][5], Moeda::DeInteiro(8));
    Carrega(segundo);
    for (int mes = 1; mes <= 12; ++mes)
        for (int coluna = 1; coluna <= 5; ++coluna)
            EXPECT_TRUE(RegEstabelecimento.VaTransp[mes][coluna].EhZero()) << mes << coluna;
}

// A value column is read from its first column of that exact name, from one named in another
// case when there is none, and its absence is refused; names past the months and columns are
// not values.
TEST_F(EstabelecimentoCorrente, ColunasDeValorPeloNomeDaLinha) {
    const qint64 seq = Insere({{"VaTransp_011", Moeda::DeInteiro(1).ParaVariant()},
                               {"VaTransp_022", Moeda::DeInteiro(2).ParaVariant()}});
    QSqlQuery q =
        Executa("SELECT * FROM IPI_ESTABELECIMENTOS WHERE In_Seq_Estabelecimento = ?", {seq});
    ASSERT_TRUE(q.next());
    QSqlRecord linha = q.record();
    // Renames the column in place, keeping its value of 1. No column then has the exact name, and
    // the value must be found through the lower-case one.
    QSqlField minusculo = linha.field("VaTransp_011");
    minusculo.setName("vatransp_011");
    linha.replace(linha.indexOf("VaTransp_011"), minusculo);
    // These go after the row's own columns. The second VaTransp_022, with 9, must lose to the
    // first, with 2. The others fit no cell: 131 would be month 13, 016 would be column 6, and 1x1
    // is not a number.
    for (const auto &[nome, valor] : {std::pair{"VaTransp_022", 9},
                                      {"VaTransp_131", 5},
                                      {"VaTransp_016", 6},
                                      {"VaTransp_1x1", 7}}) {
        QSqlField extra(nome, QMetaType(QMetaType::Double));
        extra.setValue(double(valor));
        linha.append(extra);
    }
    CarregaEstabelecimentoCorrente(linha);
    EXPECT_EQ(RegEstabelecimento.VaTransp[1][1], Moeda::DeInteiro(1));
    EXPECT_EQ(RegEstabelecimento.VaTransp[2][2], Moeda::DeInteiro(2));

    // The record now has no column for month 3, column 3, under any case of the name, so the load
    // must throw instead of taking the value as zero.
    linha.remove(linha.indexOf("VaTransp_033"));
    try {
        CarregaEstabelecimentoCorrente(linha);
        ADD_FAILURE() << "sem a coluna";
    } catch (const ErroZovi &e) {
        EXPECT_EQ(e.Numero, Erro::CampoNaoEncontrado);
    }
}

TEST_F(EstabelecimentoCorrente, SemLinhaNadaMuda) {
    Carrega(Insere({}));
    // A copy, not a reference: RegEstabelecimento is the object the loads below could change.
    const TypeEstabelecimento antes = RegEstabelecimento;
    // No declaration has the key -1, so the query is on no row and its record has the column names
    // without values. The default QSqlRecord below has no columns at all. Neither may raise an
    // error or clear the current establishment.
    QSqlQuery vazia = Executa("SELECT * FROM IPI_ESTABELECIMENTOS WHERE In_Declaracao = -1");
    vazia.next();
    CarregaEstabelecimentoCorrente(vazia.record());
    CarregaEstabelecimentoCorrente(QSqlRecord());
    EXPECT_TRUE(RegEstabelecimento == antes);
}

TEST_F(EstabelecimentoCorrente, LimparZeraChavesTextosEValores) {
    // Puts 3 in the last cell, month 12, column 5, so that the zero checked below can come only
    // from the clearing.
    Carrega(Insere({{"VaTransp_125", Moeda::DeInteiro(3).ParaVariant()}}));
    LimpaEstabelecimentoCorrente();
    const TypeEstabelecimento &r = RegEstabelecimento;
    EXPECT_EQ(r.In_Declaracao, 0);
    EXPECT_EQ(r.In_Seq_Estabelecimento, 0);
    // A cleared fixed-width text is blanks at its full width, not an empty string; DescricaoTipo,
    // checked next, does become empty.
    EXPECT_EQ(r.Co_Tipo_Estabelecimento.texto(), "  ");
    EXPECT_TRUE(r.DescricaoTipo.isEmpty());
    EXPECT_FALSE(r.In_Substituto);
    EXPECT_TRUE(r.VaTransp[12][5].EhZero());
}

// A row of a query over the loaded columns leaves what the row's record leaves: the same
// fields, the same error at the same point, the same establishment kept when nothing loads.
TEST_F(EstabelecimentoCorrente, LinhaDaConsultaCarregaComoORegistro) {
    const auto moeda = [](const char *t) { return Moeda::DeTextoPonto(t)->ParaVariant(); };
    // Its type "10" and its 77.0001 appear in no default, which makes values left over from it
    // visible.
    const qint64 anterior =
        Insere({{"Co_Tipo_Estabelecimento", "10"}, {"VaTransp_125", moeda("77.0001")}});
    // Every value column its own value, so that no two columns can be read for each other.
    QVariantMap todos;
    // The value spells its own cell: month 1, column 5 gives 15, and month 12, column 4 gives 124.
    for (int mes = 1; mes <= QtdMesesTransporte; ++mes)
        for (int c = 1; c <= QtdColunasTransporteEstabelecimento; ++c)
            todos.insert(ColunaVaTransp(mes, c), Moeda::DeInteiro(mes * 10 + c).ParaVariant());
    // Each case lists just the columns that depart from Insere's defaults, so "padrao" is the
    // plain row.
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
        const qint64 seq = Insere(c.linha);
        // The same stored row is loaded four times: by each route, over a blank establishment and
        // over anterior. The second start tells a load that keeps the old establishment from one
        // that clears it.
        for (const qint64 antes : {qint64(0), anterior}) {
            const Resultado registro = Depois(antes, [&] { Carrega(seq); });
            const Resultado consulta = Depois(antes, [&] { CarregaPelaConsulta(seq); });
            EXPECT_TRUE(consulta.estabelecimento == registro.estabelecimento);
            EXPECT_EQ(consulta.erro, registro.erro);
            EXPECT_EQ(consulta.descricao, registro.descricao);
            // Adds one for each load by record that threw. The error comparison above already ties
            // the query's result to it, and a failing case can add two, one per start.
            erros += registro.erro.has_value();
        }
    }
    // The table reaches the error paths, not only the loads that pass.
    EXPECT_GE(erros, 6);
}

} // namespace
