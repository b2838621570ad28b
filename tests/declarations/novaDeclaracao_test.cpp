#include "declarations/apoioNova.h"

#include "platform/caixaMensagem.h"

using namespace zovi;
using namespace zovi::teste;

namespace {

using Regras = TesteRegrasNova;

TEST_F(Regras, DialogoNovoComecaVazioEComOkDesabilitado) {
    const TelaNova &tela = nova->Tela();
    EXPECT_FALSE(tela.okHabilitado);
    EXPECT_FALSE(tela.dadosVisiveis);
    EXPECT_EQ(RegNova.Da_Evento.texto(), "00000000");
    EXPECT_EQ(RegNova.Da_Desenquadramento.texto(), "00000000");
    EXPECT_EQ(RegNova.In_Tipo_Entidade_Imunes_Isentas.texto(), "00");
    EXPECT_EQ(RegNova.Da_Periodo_Final.texto(), "3112");
    EXPECT_EQ(RegNova.MesLimiteIPI.texto(), "00");
    EXPECT_EQ(tela.rotuloPeriodoFinal, "31/12/2004");
    EXPECT_EQ(tela.rotuloAno, "/2004  a");
    EXPECT_EQ(tela.rotuloAnoEvento, "/2005");
    EXPECT_EQ(tela.legendaAno[0], "2004");
    EXPECT_EQ(tela.legendaAno[1], "2005");
    EXPECT_EQ(Codigos(nova->ListaFormaTributacao(), "In_Tributacao").size(), 10);
    EXPECT_TRUE(Caixas().isEmpty());
}

TEST_F(Regras, CNPJAoSairDoCampo) {
    struct Caso {
        QString digitado;
        DestinoFoco destino;
        bool recusado;
        QString cnpj;  // RegNova.Nu_CNPJ afterwards
        QString campo; // what the field shows afterwards
    };
    const Caso casos[] = {
        {"", DestinoFoco::Campo, false, "", ""},
        {"11222333  ", DestinoFoco::Campo, true, "", ""},
        {"1122233382", DestinoFoco::Cancela, false, "", "1122233382"},
        {CNPJValido, DestinoFoco::Campo, false, "11222333000181", CNPJValido},
        {"1122233382", DestinoFoco::Campo, true, "11222333000181", CNPJValido},
        {"11222333 8", DestinoFoco::Campo, true, "11222333000181", CNPJValido},
        {"", DestinoFoco::Campo, false, "11222333000181", ""},
    };
    for (const Caso &c : casos) {
        caixa.exibidas.clear();
        nova->DigitaCNPJ(c.digitado);
        EXPECT_EQ(nova->SaiCNPJ(c.destino), c.recusado) << c.digitado.toStdString();
        EXPECT_EQ(RegNova.Nu_CNPJ.semBrancos(), c.cnpj);
        EXPECT_EQ(nova->Tela().cnpj, c.campo);
        const QList<CaixaVista> esperadas =
            c.recusado ? QList<CaixaVista>{Mensagem("000010", Caixa::Critico)}
                       : QList<CaixaVista>{};
        EXPECT_EQ(Caixas(), esperadas) << c.digitado.toStdString();
    }
}

TEST(DigitosCNPJMatriz, DezDigitosOuOCNPJInteiroDaMatriz) {
    const struct {
        const char *digitos;
        const char *valor;
    } casos[] = {
        {"", ""},
        {"11222", "11222"},
        {"1122233381", "1122233381"},
        {"11222333810", "1122233381"}, // an eleventh digit that is no branch is dropped
        {"112223330", "112223330"},
        {"1122233300", "1122233300"},
        {"11222333000", "1122233300"}, // still arriving: "000" may begin "0001"
        {"112223330001", "1122233300"},
        {"1122233300018", "112223338"},
        {"11222333000181", "1122233381"},
        {"11222333000281", "1122233300"}, // a branch is not the head office
    };
    for (const auto &c : casos)
        EXPECT_EQ(DigitosCNPJMatriz(c.digitos), c.valor) << c.digitos;
}

TEST_F(Regras, InicioDoPeriodo) {
    CNPJ(CNPJValido);
    struct Caso {
        QString digitado;
        QList<CaixaVista> caixas;
        bool mantemFoco;
        QString inicio; // Da_Periodo_Inicial afterwards
        QString campo;
    };
    const QList<Caso> casos = {
        {"3002", {Mensagem("000030", Caixa::Critico)}, false, "", ""},
        {"0101", {}, false, "0101", "0101"},
        {"2902", {Mensagem("000050", Caixa::Informacao)}, true, "2902", "2902"},
        {"0103", {Mensagem("000050", Caixa::Informacao)}, true, "0103", "0103"},
        {"    ", {}, false, "0103", "0103"},
        {"3104", {Mensagem("000030", Caixa::Critico)}, false, "0103", "0103"},
        {"0101", {}, false, "0101", "0101"},
    };
    for (const Caso &c : casos) {
        caixa.exibidas.clear();
        EXPECT_EQ(Inicio(c.digitado), c.mantemFoco) << c.digitado.toStdString();
        EXPECT_EQ(Caixas(), c.caixas) << c.digitado.toStdString();
        EXPECT_EQ(RegNova.Da_Periodo_Inicial.semBrancos(), c.inicio);
        EXPECT_EQ(nova->Tela().periodoInicial, c.campo);
    }
    EXPECT_TRUE(nova->Tela().dadosVisiveis);
}

TEST_F(Regras, InicioIncompletoAoSairERecusado) {
    CNPJ(CNPJValido);
    nova->DigitaPeriodoInicial("01 3");
    EXPECT_TRUE(nova->SaiPeriodoInicial(DestinoFoco::Campo));
    EXPECT_EQ(Caixas(), QList<CaixaVista>{Mensagem("000030", Caixa::Critico)});
    EXPECT_FALSE(nova->Tela().dadosVisiveis);
}

TEST_F(Regras, InicioNaoEConferidoAoIrParaCancelarOuAjuda) {
    for (DestinoFoco destino : {DestinoFoco::Cancela, DestinoFoco::Ajuda}) {
        nova->DigitaPeriodoInicial("01 3");
        EXPECT_FALSE(nova->SaiPeriodoInicial(destino));
    }
    EXPECT_TRUE(Caixas().isEmpty());
    EXPECT_EQ(RegNova.Da_Periodo_Inicial.semBrancos(), "");
}

TEST_F(Regras, InicioAceitoCresceODialogoECalculaOPeriodo) {
    Inicio("1503");
    EXPECT_TRUE(nova->Tela().dadosVisiveis);
    EXPECT_EQ(RegNova.In_Meses_Periodo.texto(), "001111111111");
    EXPECT_EQ(RegNova.In_Qtd_Meses_Periodo.semBrancos(), "10");
    EXPECT_EQ(nova->Tela().trimestreArbitramentoVisivel, (std::array<bool, 4>{1, 1, 1, 1}));
}

TEST_F(Regras, SituacaoEspecialComEvento) {
    CNPJ(CNPJValido);
    nova->SelecionaAno(OpcaoAnoExercicio);
    EXPECT_EQ(RegNova.In_Situacao_Declaracao.texto(), "1");
    EXPECT_TRUE(nova->Tela().situacaoEspecialVisivel);
    EXPECT_EQ(nova->Tela().situacaoEspecial, "0");
    EXPECT_FALSE(nova->Tela().dataEventoVisivel);
    EXPECT_EQ(nova->Tela().rotuloPeriodoFinal, "31/12/2005");
    EXPECT_EQ(nova->Tela().rotuloAno, "/2005  a");
    EXPECT_EQ(Codigos(nova->ListaSituacaoEspecial(), "In_Situacao").size(), 8);

    nova->AlteraSituacaoEspecial("1");
    EXPECT_TRUE(nova->Tela().dataEventoVisivel);
    Inicio("0101");
    EXPECT_FALSE(Evento("1503"));
    EXPECT_EQ(RegNova.Da_Evento.texto(), "15032005");
    EXPECT_EQ(RegNova.Da_Periodo_Final.texto(), "1503");
    EXPECT_EQ(nova->Tela().rotuloPeriodoFinal, "15/03/2005");
    EXPECT_EQ(RegNova.In_Trimestres_Periodo.texto(), "1000");
    EXPECT_TRUE(Caixas().isEmpty());

    nova->AlteraSituacaoEspecial("0");
    EXPECT_FALSE(nova->Tela().dataEventoVisivel);
}

TEST_F(Regras, DataDoEventoDigitada) {
    CNPJ(CNPJValido);
    nova->SelecionaAno(OpcaoAnoExercicio);
    nova->AlteraSituacaoEspecial("2");
    Inicio("0103");
    Evento("3006");
    caixa.exibidas.clear();
    struct Caso {
        QString digitado;
        QList<CaixaVista> caixas;
        QString campo;
    };
    const QList<Caso> casos = {
        {"3102", {Mensagem("000020", Caixa::Critico)}, "3006"},
        {"1502", {Mensagem("000025", Caixa::Critico)}, "3006"},
        {"15 9", {}, "15 9"},
        {"1509", {}, "1509"},
    };
    for (const Caso &c : casos) {
        caixa.exibidas.clear();
        nova->DigitaDataEvento(c.digitado);
        EXPECT_EQ(Caixas(), c.caixas) << c.digitado.toStdString();
        EXPECT_EQ(nova->Tela().dataEvento, c.campo);
    }
    EXPECT_EQ(RegNova.Da_Evento.texto(), "30062005");
    EXPECT_FALSE(nova->SaiDataEvento(DestinoFoco::Campo));
    EXPECT_EQ(RegNova.Da_Evento.texto(), "15092005");
    EXPECT_EQ(RegNova.Da_Periodo_Final.texto(), "1509");
}

TEST_F(Regras, DataDoEventoIncompletaAoSairERecusada) {
    CNPJ(CNPJValido);
    nova->SelecionaAno(OpcaoAnoExercicio);
    nova->AlteraSituacaoEspecial("1");
    Evento("1503");
    nova->DigitaDataEvento("15  ");
    EXPECT_TRUE(nova->SaiDataEvento(DestinoFoco::Campo));
    EXPECT_EQ(Caixas(), QList<CaixaVista>{Mensagem("000020", Caixa::Critico)});
    EXPECT_EQ(nova->Tela().dataEvento, "1503");
    EXPECT_FALSE(nova->SaiDataEvento(DestinoFoco::Campo));
}

TEST_F(Regras, ReciboDaRetificada) {
    CNPJ(CNPJValido);
    nova->AlteraRetificadora(true);
    EXPECT_TRUE(nova->Tela().reciboHabilitado);
    EXPECT_EQ(RegNova.In_Retificadora.texto(), "1");
    struct Caso {
        QString digitado;
        bool recusado;
        QString recibo;
    };
    const Caso casos[] = {
        {"000000000000", true, ""},
        {"123456789002", true, ""},
        {"12345678900", true, ""},
        {ReciboValido, false, ReciboValido},
        {"", false, ""},
    };
    for (const Caso &c : casos) {
        caixa.exibidas.clear();
        EXPECT_EQ(Recibo(c.digitado), c.recusado) << c.digitado.toStdString();
        EXPECT_EQ(RegNova.Nu_RecDecRetificada.semBrancos(), c.recibo);
        const QList<CaixaVista> esperadas =
            c.recusado ? QList<CaixaVista>{Mensagem("000055", Caixa::Critico)}
                       : QList<CaixaVista>{};
        EXPECT_EQ(Caixas(), esperadas) << c.digitado.toStdString();
        if (c.recusado)
            EXPECT_EQ(nova->Tela().recibo, "");
    }
    Recibo(ReciboValido);
    nova->AlteraRetificadora(false);
    EXPECT_EQ(RegNova.Nu_RecDecRetificada.semBrancos(), "");
    EXPECT_EQ(nova->Tela().recibo, "");
    EXPECT_FALSE(nova->Tela().reciboHabilitado);
}

TEST_F(Regras, TrocarOAnoEncolheELimpaMasGuardaAIdentidade) {
    CNPJ(CNPJValido);
    nova->AlteraRetificadora(true);
    Recibo(ReciboValido);
    nova->AlteraPaes(true);
    Inicio("0101");
    nova->AlteraFormaTributacao("1");
    nova->AlteraQualificacao("1");
    nova->AlteraIPI(true);

    nova->SelecionaAno(OpcaoAnoExercicio);
    const TelaNova &tela = nova->Tela();
    EXPECT_FALSE(tela.dadosVisiveis);
    EXPECT_EQ(tela.periodoInicial, "");
    EXPECT_FALSE(tela.ipi);
    EXPECT_EQ(tela.legendaDesenquadramento, "Desenquadramento em 2005");
    EXPECT_EQ(RegNova.Nu_CNPJ.texto(), "11222333000181");
    EXPECT_EQ(RegNova.In_Retificadora.texto(), "1");
    EXPECT_EQ(RegNova.Nu_RecDecRetificada.texto(), ReciboValido);
    EXPECT_EQ(RegNova.In_Paes.texto(), "1");
    EXPECT_EQ(RegNova.In_Forma_Tributacao.texto(), "0");
    EXPECT_EQ(RegNova.In_Qualificacao_PJ.texto(), "0");
    EXPECT_EQ(RegNova.In_IPI.texto(), "0");
    EXPECT_EQ(RegNova.Da_Periodo_Inicial.semBrancos(), "");
    EXPECT_EQ(RegNova.Da_Periodo_Final.texto(), "3112");
    EXPECT_FALSE(tela.qualificacaoVisivel);
}

TEST_F(Regras, DesenquadramentoFechaOPeriodo) {
    AnoInteiro("7");
    nova->AlteraDesenquadramento(true);
    const QString nome = "Isenta do IRPJ";
    EXPECT_EQ(Caixas(), QList<CaixaVista>{Mensagem("000070", Caixa::Informacao, nome, nome)});
    EXPECT_TRUE(nova->Tela().dataDesenquadramentoVisivel);
    caixa.exibidas.clear();

    nova->DigitaDataDesenquadramento("30  ");
    EXPECT_EQ(RegNova.Da_Desenquadramento.semBrancos(), "302004");
    EXPECT_FALSE(Desenquadramento("3006"));
    EXPECT_EQ(Caixas(), QList<CaixaVista>{Mensagem("000095", Caixa::Informacao)});
    EXPECT_EQ(RegNova.Da_Desenquadramento.texto(), "30062004");
    EXPECT_EQ(RegNova.Da_Periodo_Final.texto(), "3006");
    EXPECT_EQ(nova->Tela().rotuloPeriodoFinal, "30/06/2004");
    EXPECT_EQ(RegNova.In_Trimestres_Periodo.texto(), "1100");

    caixa.exibidas.clear();
    nova->DigitaPeriodoInicial("0107");
    EXPECT_EQ(Caixas(), QList<CaixaVista>{Mensagem("000090", Caixa::Critico)});

    nova->AlteraDesenquadramento(false);
    EXPECT_EQ(RegNova.Da_Desenquadramento.texto(), "00000000");
    EXPECT_EQ(RegNova.Da_Periodo_Final.texto(), "3112");
    EXPECT_EQ(nova->Tela().rotuloPeriodoFinal, "31/12/2004");
    EXPECT_EQ(RegNova.In_Trimestres_Periodo.texto(), "1111");
}

TEST_F(Regras, EventoAntesDoDesenquadramentoERecusado) {
    SituacaoEspecial("3112", "7");
    nova->AlteraDesenquadramento(true);
    const QString nome = "Isenta do IRPJ";
    EXPECT_EQ(Caixas(), QList<CaixaVista>{Mensagem("000100", Caixa::Informacao, nome, nome)});
    Desenquadramento("3006");
    EXPECT_EQ(RegNova.Da_Periodo_Final.texto(), "3006");
    caixa.exibidas.clear();
    nova->DigitaDataEvento("1506");
    EXPECT_EQ(Caixas(), QList<CaixaVista>{Mensagem("000027", Caixa::Critico)});
    EXPECT_EQ(nova->Tela().dataEvento, "3112");
    caixa.exibidas.clear();
    nova->DigitaDataDesenquadramento("0101");
    EXPECT_TRUE(Caixas().isEmpty());
    nova->DigitaDataDesenquadramento("3102");
    EXPECT_EQ(Caixas(), QList<CaixaVista>{Mensagem("000080", Caixa::Critico)});
}

TEST_F(Regras, PressionarCancelarVoltaOsCamposAoRegistro) {
    CNPJ(CNPJValido);
    nova->DigitaCNPJ("99");
    nova->PressionaCancela();
    EXPECT_EQ(nova->Tela().cnpj, CNPJValido);
    EXPECT_EQ(nova->Tela().dataEvento, "");
    EXPECT_FALSE(nova->SaiCNPJ(DestinoFoco::Cancela));
    nova->Cancela();
    EXPECT_FALSE(DeclaracaoCriada);
    EXPECT_TRUE(Caixas().isEmpty());
}

TEST_F(Regras, OkHabilitadoSoComIdentidadeECamposDaForma) {
    CNPJ(CNPJValido);
    EXPECT_FALSE(nova->Tela().okHabilitado);
    Inicio("0101");
    nova->AlteraFormaTributacao("1");
    nova->AlteraQualificacao("4");
    EXPECT_FALSE(nova->Tela().okHabilitado);
    nova->AlteraApuracao("1");
    EXPECT_TRUE(nova->Tela().okHabilitado);

    nova->DigitaCNPJ("");
    EXPECT_FALSE(nova->Tela().okHabilitado);
    nova->DigitaCNPJ(CNPJValido);
    EXPECT_TRUE(nova->Tela().okHabilitado);

    nova->AlteraRetificadora(true);
    EXPECT_FALSE(nova->Tela().okHabilitado);
    Recibo(ReciboValido);
    EXPECT_TRUE(nova->Tela().okHabilitado);

    nova->AlteraRefis(true);
    EXPECT_FALSE(nova->Tela().okHabilitado);
    EXPECT_EQ(RegNova.In_Forma_Tributacao.texto(), "0");
}

TEST_F(Regras, SituacaoEspecialSemEventoNuncaHabilitaOk) {
    SituacaoEspecial("1503", "2");
    nova->AlteraQualificacao("1");
    EXPECT_TRUE(nova->Tela().okHabilitado);
    nova->AlteraSituacaoEspecial("0");
    EXPECT_FALSE(nova->Tela().okHabilitado);
}

} // namespace
