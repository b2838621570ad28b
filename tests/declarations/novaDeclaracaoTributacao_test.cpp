#include "declarations/apoioNova.h"

#include "platform/caixaMensagem.h"
#include "store/consulta.h"
#include "store/declaracaoCorrente.h"
#include "store/dicionarioFichas.h"
#include "store/periodosDeclaracao.h"

using namespace zovi;
using namespace zovi::teste;

namespace {

using Tributacao = TesteRegrasNova;

TEST_F(Tributacao, AreasPorFormaDeTributacao) {
    struct Caso {
        QString forma;
        bool qualificacao, apuracao, arbitramento, trimestral, desenquadramento;
        QString tituloQualificacao, tituloApuracao;
    };
    const QString pj = "Qualificação da Pessoa Jurídica";
    const QString irpj = "Apuração do IRPJ e da CSLL";
    const Caso casos[] = {
        {"1", true, true, false, false, false, pj, irpj},
        {"2", true, false, false, false, false, pj, irpj},
        {"3", true, false, false, false, false, pj, irpj},
        {"4", true, true, true, false, false, pj, irpj},
        {"5", true, false, true, false, false, pj, irpj},
        {"6", true, true, false, false, true, "Tipo de Entidade", "Apuração da CSLL"},
        {"7", true, true, false, false, true, "Tipo de Entidade", "Apuração da CSLL"},
        {"8", true, false, false, true, false, pj, irpj},
        {"9", true, false, false, true, false, pj, irpj},
        {"0", false, false, false, true, false, pj, irpj}, // the quarters stay as they were
    };
    AnoInteiro("1");
    for (const Caso &c : casos) {
        nova->AlteraFormaTributacao(c.forma);
        const TelaNova &t = nova->Tela();
        const std::string f = c.forma.toStdString();
        EXPECT_EQ(t.qualificacaoVisivel, c.qualificacao) << f;
        EXPECT_EQ(t.apuracaoVisivel, c.apuracao) << f;
        EXPECT_EQ(t.arbitramentoVisivel, c.arbitramento) << f;
        EXPECT_EQ(t.apuracaoTrimestralVisivel, c.trimestral) << f;
        EXPECT_EQ(t.desenquadramentoVisivel, c.desenquadramento) << f;
        EXPECT_EQ(t.tituloApuracao, c.tituloApuracao) << f;
        if (c.qualificacao)
            EXPECT_EQ(t.tituloQualificacao, c.tituloQualificacao) << f;
        EXPECT_FALSE(t.okHabilitado) << f;
    }
}

TEST_F(Tributacao, ListasDeApuracaoEQualificacaoPorForma) {
    AnoInteiro("1");
    auto apuracao = [this] { return Codigos(nova->ListaApuracao(), "In_Periodicidade"); };
    auto qualificacao = [this] { return Codigos(nova->ListaQualificacao(), "In_Qualificacao"); };
    auto entidades = [this] {
        return Codigos(nova->ListaTipoEntidade(), "Co_Tipo_Entidade_Imunes_Isentas");
    };
    EXPECT_EQ(apuracao(), (QStringList{"0", "1", "2"}));
    EXPECT_EQ(qualificacao(), (QStringList{"0", "1", "2", "3", "4"}));
    nova->AlteraFormaTributacao("2");
    EXPECT_EQ(qualificacao(), (QStringList{"0", "1", "4"}));
    nova->AlteraFormaTributacao("7");
    EXPECT_EQ(apuracao(), (QStringList{"0", "1", "2", "3"}));
    EXPECT_EQ(entidades(), (QStringList{"00", "06", "07", "08", "09", "10", "11", "12", "99"}));
    EXPECT_TRUE(nova->Tela().qualificacaoPorEntidade);

    nova->AlteraRefis(true);
    nova->AlteraFormaTributacao("6");
    EXPECT_EQ(entidades(), (QStringList{"00", "01", "02", "03", "04", "05", "99"}));
    nova->AlteraFormaTributacao("3");
    EXPECT_EQ(qualificacao(), (QStringList{"0", "1", "4"}));
    EXPECT_FALSE(nova->Tela().qualificacaoPorEntidade);
}

TEST_F(Tributacao, FormaTresArbitraTodosOsTrimestres) {
    AnoInteiro("3");
    EXPECT_EQ(RegNova.In_Trimestres_Arbitramento.texto(), "1111");
    EXPECT_FALSE(nova->Tela().arbitramentoVisivel);
}

TEST_F(Tributacao, ArbitrarTodosOsTrimestresERecusado) {
    AnoInteiro("4");
    nova->AlteraQualificacao("4");
    nova->AlteraApuracao("2");
    EXPECT_FALSE(nova->Tela().okHabilitado);
    for (int q = 1; q <= 3; ++q)
        nova->AlteraArbitramento(q, true);
    EXPECT_TRUE(Caixas().isEmpty());
    EXPECT_TRUE(nova->Tela().okHabilitado);
    EXPECT_EQ(RegNova.In_Trimestres_Real.texto(), "0001");

    nova->AlteraArbitramento(4, true);
    EXPECT_EQ(Caixas(), QList<CaixaVista>{Mensagem("000140", Caixa::Critico)});
    EXPECT_FALSE(nova->Tela().arbitramento[3]);
    EXPECT_EQ(RegNova.In_Trimestres_Arbitramento.texto(), "1110");
}

TEST_F(Tributacao, TrimestreDeUmSoPeriodoNaoPodeSerArbitrado) {
    CNPJ(CNPJValido);
    Inicio("0110");
    nova->AlteraFormaTributacao("4");
    EXPECT_EQ(nova->Tela().trimestreArbitramentoVisivel, (std::array<bool, 4>{0, 0, 0, 1}));
    caixa.exibidas.clear();
    nova->AlteraArbitramento(4, true);
    EXPECT_EQ(Caixas(), QList<CaixaVista>{Mensagem("000140", Caixa::Critico)});
    EXPECT_EQ(RegNova.In_Trimestres_Arbitramento.texto(), "0000");
}

TEST_F(Tributacao, CodigosOferecidosPorTrimestre) {
    struct Caso {
        QString forma;
        bool refis;
        QString evento; // "" normal declaration of the whole year
        std::array<QStringList, 4> codigos;
        std::array<bool, 4> visiveis;
    };
    const QStringList todos = {"0", "1", "2", "3", "4"};
    const Caso casos[] = {
        {"8",
         false,
         "",
         {{{"0", "3"}, {"0", "2", "3"}, {"0", "2", "3"}, {"0", "2"}}},
         {1, 1, 1, 1}},
        {"8",
         true,
         "",
         {{{"0", "3"}, {"0", "1", "2", "3"}, {"0", "1", "2", "3"}, {"0", "1", "2"}}},
         {1, 1, 1, 1}},
        {"9",
         false,
         "",
         {{{"0", "3", "4"}, {"0", "2", "3", "4"}, {"0", "2", "3", "4"}, {"0", "2", "4"}}},
         {1, 1, 1, 1}},
        {"9", true, "", {{{"0", "3", "4"}, todos, todos, {"0", "1", "2", "4"}}}, {1, 1, 1, 1}},
        {"8", false, "3006", {{{"0", "3"}, {"0", "2"}, {"0", "2"}, {"0", "2"}}}, {1, 1, 0, 0}},
        {"8", false, "3009", {{{"0", "3"}, {"0", "2", "3"}, {"0", "2"}, {"0", "2"}}}, {1, 1, 1, 0}},
        {"9",
         true,
         "3009",
         {{{"0", "3", "4"}, todos, {"0", "1", "2", "4"}, {"0", "1", "2", "4"}}},
         {1, 1, 1, 0}},
    };
    for (const Caso &c : casos) {
        RegNova = TypeNova();
        nova = std::make_unique<NovaDeclaracao>();
        nova->AlteraRefis(c.refis);
        if (c.evento.isEmpty())
            AnoInteiro(c.forma);
        else
            SituacaoEspecial(c.evento, c.forma);
        for (int q = 1; q <= 4; ++q) {
            EXPECT_EQ(CodigosTrimestre(q), c.codigos[q - 1])
                << c.forma.toStdString() << " refis " << c.refis << " " << c.evento.toStdString()
                << " q" << q;
        }
        EXPECT_EQ(nova->Tela().trimestreVisivel, c.visiveis) << c.evento.toStdString();
    }
}

TEST_F(Tributacao, CodigosDosTrimestresAcompanhamAMudancaDoEvento) {
    SituacaoEspecial("3006", "8");
    EXPECT_EQ(CodigosTrimestre(3), (QStringList{"0", "2"}));
    Evento("3112");
    EXPECT_EQ(CodigosTrimestre(3), (QStringList{"0", "2", "3"}));
    EXPECT_EQ(nova->Tela().trimestreVisivel, (std::array<bool, 4>{1, 1, 1, 1}));
}

TEST_F(Tributacao, EscolhaPorTrimestreHabilitaOk) {
    AnoInteiro("8");
    nova->AlteraQualificacao("4");
    const QString codigos[] = {"3", "3", "2", "2"};
    for (int q = 1; q <= 4; ++q) {
        EXPECT_FALSE(nova->Tela().okHabilitado);
        nova->AlteraApuracaoTrimestre(q, codigos[q - 1]);
    }
    EXPECT_EQ(RegNova.In_Trimestres_Apuracao_IR_CSLL.texto(), "3322");
    EXPECT_EQ(RegNova.In_Trimestres_Presumido.texto(), "1100");
    EXPECT_TRUE(nova->Tela().okHabilitado);
    nova->AlteraApuracaoTrimestre(2, "0");
    EXPECT_FALSE(nova->Tela().okHabilitado);
}

struct CasoQualificacao {
    QString forma;
    bool refis;
    bool especial;
    QString qualificacao;
    QList<int> fichas; // boxes enabled
    bool ipi, rural, isencao, ret, regime;
};

TEST_F(Tributacao, QualificacaoHabilitaAsOpcoes) {
    const CasoQualificacao casos[] = {
        {"1", false, false, "1", {1, 2, 3, 4, 5, 6, 7, 19}, true, true, false, false, true},
        {"1", false, true, "1", {1, 2, 3, 4, 5, 7, 19}, true, true, false, false, false},
        {"4", false, false, "2", {1, 2, 4, 5, 7, 19}, true, false, false, true, false},
        {"3", false, false, "1", {1, 4, 5, 6, 7}, true, false, false, false, false},
        {"2", false, false, "1", {1, 5, 6, 7}, true, false, false, false, false},
        {"2", true, false, "1", {1, 4, 5, 6, 7}, true, false, true, false, false},
        {"8", false, false, "1", {1, 2, 3, 4, 5, 6, 7, 19}, true, true, false, false, true},
        {"9", false, false, "4", {1, 2, 4, 5, 7, 19}, true, true, false, false, false},
        {"7", false, false, "12", {5, 7}, true, false, false, true, false},
        {"7", false, false, "07", {6, 7}, true, false, false, false, true},
        {"6", false, false, "06", {5, 7}, true, false, false, true, false},
        {"6", false, false, "01", {6, 7}, true, false, false, false, false},
        {"1", false, false, "0", {}, false, false, false, false, false},
    };
    for (const CasoQualificacao &c : casos) {
        RegNova = TypeNova();
        nova = std::make_unique<NovaDeclaracao>();
        nova->AlteraRefis(c.refis);
        if (c.especial)
            SituacaoEspecial("3112", c.forma);
        else
            AnoInteiro(c.forma);
        nova->AlteraQualificacao(c.qualificacao);
        const TelaNova &t = nova->Tela();
        const std::string nome = (c.forma + "/" + c.qualificacao).toStdString() +
                                 (c.refis ? " refis" : "") + (c.especial ? " especial" : "");
        QList<int> habilitadas;
        for (int caixa = 1; caixa <= QtdFichasOpcionais; ++caixa)
            if (t.fichaHabilitada[caixa])
                habilitadas.append(caixa);
        EXPECT_EQ(habilitadas, c.fichas) << nome;
        EXPECT_EQ(t.ipiHabilitado, c.ipi) << nome;
        EXPECT_EQ(t.ruralHabilitado, c.rural) << nome;
        EXPECT_EQ(t.isencaoHabilitada, c.isencao) << nome;
        EXPECT_EQ(t.retHabilitado, c.ret) << nome;
        EXPECT_EQ(t.regimeHabilitado, c.regime) << nome;
    }
}

TEST_F(Tributacao, CaixasQueGovernamOutras) {
    AnoInteiro("1");
    nova->AlteraQualificacao("1");
    const TelaNova &t = nova->Tela();
    EXPECT_FALSE(t.fichaHabilitada[8]);
    nova->AlteraFicha(1, true);
    EXPECT_TRUE(t.fichaHabilitada[8]);
    nova->AlteraFicha(8, true);
    EXPECT_EQ(RegNova.In_Oper_Exterior_Pessoa.texto(), "1");
    nova->AlteraFicha(1, false);
    EXPECT_FALSE(t.fichaHabilitada[8]);
    EXPECT_FALSE(t.ficha[8]);
    EXPECT_EQ(RegNova.In_Oper_Exterior_Pessoa.texto(), "0");

    nova->AlteraRegime(2);
    nova->AlteraApuracao("1");
    EXPECT_TRUE(t.okHabilitado);
    nova->AlteraFicha(6, true);
    EXPECT_FALSE(t.okHabilitado);
    for (int caixa = 9; caixa <= 18; ++caixa)
        EXPECT_TRUE(t.fichaHabilitada[caixa]);
    nova->AlteraFicha(14, true);
    EXPECT_EQ(RegNova.In_Bebidas.texto(), "1");
    EXPECT_TRUE(t.okHabilitado);
    nova->AlteraFicha(6, false);
    EXPECT_FALSE(t.fichaHabilitada[14]);
    EXPECT_EQ(RegNova.In_Bebidas.texto(), "0");
    EXPECT_TRUE(Caixas().isEmpty());

    nova->AlteraFicha(7, true);
    EXPECT_EQ(Caixas(),
              QList<CaixaVista>{Mensagem("000110", Caixa::Informacao, "Lucro Real", "Lucro Real")});
}

TEST_F(Tributacao, TrocarAQualificacaoDesmarcaAsOpcoes) {
    AnoInteiro("1");
    nova->AlteraQualificacao("1");
    nova->AlteraFicha(2, true);
    nova->AlteraRural(true);
    nova->AlteraIPI(true);
    nova->AlteraRegime(1);
    nova->AlteraQualificacao("2");
    nova->AlteraRET(1);
    nova->AlteraQualificacao("3");
    const TelaNova &t = nova->Tela();
    EXPECT_FALSE(t.ficha[2] || t.rural || t.ipi);
    EXPECT_EQ(t.ret, OpcaoNenhuma);
    EXPECT_EQ(t.regime, OpcaoNenhuma);
    for (const auto *flag :
         {&RegNova.In_Lucro_Inflacionario, &RegNova.In_AtivRural, &RegNova.In_IPI, &RegNova.In_RET,
          &RegNova.In_PisPasepCofinsRegimeCumulativo})
        EXPECT_EQ(flag->texto(), "0");
}

TEST_F(Tributacao, RETERegimeSaoExigidosQuandoCabem) {
    AnoInteiro("7");
    nova->AlteraQualificacao("12");
    nova->AlteraApuracao("1");
    EXPECT_FALSE(nova->Tela().okHabilitado);
    nova->AlteraRET(2);
    EXPECT_TRUE(nova->Tela().okHabilitado);

    nova->AlteraQualificacao("07");
    EXPECT_FALSE(nova->Tela().okHabilitado);
    nova->AlteraRegime(1);
    EXPECT_TRUE(nova->Tela().okHabilitado);
}

// The Ok-time checks over a record filled as the dialog leaves it.
struct CasoOk {
    QString forma, situacao, refis, ret, qualificacao, entidade;
    QString inicio, fim, codigos;
    const char *mensagem; // nullptr: every check passes
};

TEST_F(Tributacao, CriticasDoBotaoOk) {
    const CasoOk casos[] = {
        {"6", "0", "0", "1", "0", "06", "0101", "3112", "0000", "000161"},
        {"7", "0", "0", "1", "0", "12", "0101", "3112", "0000", nullptr},
        {"2", "0", "0", "1", "2", "00", "0101", "3112", "0000", "000161"},
        {"1", "0", "0", "1", "1", "00", "0101", "3112", "0000", "000162"},
        {"1", "0", "0", "1", "2", "00", "0101", "3112", "0000", nullptr},
        {"9", "1", "0", "0", "1", "00", "0101", "3105", "3200", "000141"},
        {"8", "1", "0", "0", "1", "00", "0101", "3105", "3200", nullptr},
        {"8", "0", "0", "0", "1", "00", "0101", "3112", "3323", "000168"},
        {"8", "0", "0", "0", "1", "00", "0101", "3112", "3322", nullptr},
        {"8", "0", "0", "0", "1", "00", "0107", "3112", "0032", nullptr},
        {"8", "0", "0", "0", "1", "00", "0110", "3112", "0002", "000141"},
        {"4", "0", "0", "0", "1", "00", "0110", "3112", "0000", "000130"},
        {"5", "0", "0", "0", "1", "00", "0107", "3112", "0000", nullptr},
    };
    for (const CasoOk &c : casos) {
        RegNova = TypeNova();
        for (int grupo = 1; grupo <= 13; ++grupo)
            LimpaTypeNova(grupo);
        RegNova.In_Forma_Tributacao = c.forma;
        RegNova.In_Situacao_Declaracao = c.situacao;
        RegNova.In_Refis = c.refis;
        RegNova.In_RET = c.ret;
        RegNova.In_Qualificacao_PJ = c.qualificacao;
        RegNova.In_Tipo_Entidade_Imunes_Isentas = c.entidade;
        RegNova.Da_Periodo_Inicial = c.inicio;
        RegNova.Da_Periodo_Final = c.fim;
        RegNova.In_Trimestres_Apuracao_IR_CSLL = c.codigos;
        CalculaPeriodosDeclaracao(c.inicio, c.fim, "0", "0");
        const TypeNova antes = RegNova;
        caixa.exibidas.clear();

        const bool passou = nova->CriticasNovaBotaoOK();
        const std::string nome = (c.forma + " " + c.codigos + " " + c.inicio).toStdString();
        EXPECT_EQ(passou, c.mensagem == nullptr) << nome;
        const QList<CaixaVista> esperadas =
            c.mensagem ? QList<CaixaVista>{Mensagem(c.mensagem, Caixa::Critico)}
                       : QList<CaixaVista>{};
        EXPECT_EQ(Caixas(), esperadas) << nome;
        if (c.mensagem) {
            EXPECT_EQ(RegNova.In_Trimestres_Periodo, antes.In_Trimestres_Periodo) << nome;
            EXPECT_EQ(RegNova.In_Trimestres_Apuracao_IR_CSLL, antes.In_Trimestres_Apuracao_IR_CSLL)
                << nome;
        }
    }
}

TEST_F(Tributacao, OkRecusadoNaoGravaNada) {
    AnoInteiro("8");
    nova->AlteraQualificacao("4");
    const QString codigos[] = {"3", "2", "3", "2"};
    for (int q = 1; q <= 4; ++q)
        nova->AlteraApuracaoTrimestre(q, codigos[q - 1]);
    ASSERT_TRUE(nova->Tela().okHabilitado);
    const QVariant declaracoes = ValorUnico("SELECT COUNT(*) FROM DECLARACAO");

    EXPECT_FALSE(nova->BotaoOk());
    EXPECT_EQ(Caixas(), QList<CaixaVista>{Mensagem("000168", Caixa::Critico)});
    EXPECT_EQ(ValorUnico("SELECT COUNT(*) FROM DECLARACAO"), declaracoes);
    EXPECT_EQ(RegNova.In_Trimestres_Apuracao_IR_CSLL.texto(), "3232");
    EXPECT_FALSE(DeclaracaoCriada);
}

TEST_F(Tributacao, Forma9NumPeriodoDeDoisTrimestresERecusada) {
    SituacaoEspecial("3105", "9");
    nova->AlteraQualificacao("1");
    EXPECT_EQ(nova->Tela().trimestreVisivel, (std::array<bool, 4>{1, 1, 0, 0}));
    nova->AlteraApuracaoTrimestre(1, "3");
    nova->AlteraApuracaoTrimestre(2, "2");
    ASSERT_TRUE(nova->Tela().okHabilitado);
    caixa.exibidas.clear();
    EXPECT_FALSE(nova->BotaoOk());
    EXPECT_EQ(Caixas(), QList<CaixaVista>{Mensagem("000141", Caixa::Critico)});
}

TEST_F(Tributacao, OkAceitoCompletaOCNPJERecalculaOPeriodo) {
    CarregaDicionarioFichas(); // the new declaration's sheet index comes from it
    AnoInteiro("1");
    nova->AlteraQualificacao("4");
    nova->AlteraApuracao("1");
    ASSERT_TRUE(nova->Tela().okHabilitado);
    RegNova.Nu_CNPJ = "";
    EXPECT_TRUE(nova->BotaoOk()); // nothing stored: created without a question
    EXPECT_TRUE(DeclaracaoCriada);
    EXPECT_TRUE(Caixas().isEmpty());
    EXPECT_EQ(RegNova.Nu_CNPJ.texto(), "11222333000181");
    EXPECT_EQ(RegNova.Da_Evento.texto(), "00000000");
    EXPECT_EQ(RegNova.In_Trimestres_Apuracao_IR_CSLL.texto(), "1111");
    EXPECT_EQ(RegNova.In_Trimestres_Real.texto(), "0001");
}

TEST_F(Tributacao, DescarregarCopiaAIdentidadeQuandoCriou) {
    AnoInteiro("2");
    RegNova.Nu_CNPJ = "11222333000181";
    RegNova.In_Retificadora = "1";
    struct Caso {
        bool criada;
        QString resposta;
        bool copia;
    };
    const Caso casos[] = {{false, "", false}, {true, "3", false}, {true, "4", true}};
    for (const Caso &c : casos) {
        RegDeclaracao = TypeDeclaracao();
        DeclaracaoCriada = c.criada;
        aNovaResumo[ResumoResposta] = c.resposta;
        nova->Descarrega();
        EXPECT_EQ(RegDeclaracao.Nu_CNPJ.semBrancos(), c.copia ? "11222333000181" : "");
        EXPECT_EQ(RegDeclaracao.In_Retificadora.texto(), c.copia ? "1" : "0");
    }
}

} // namespace
