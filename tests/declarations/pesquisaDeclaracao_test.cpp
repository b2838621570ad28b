// The search of the stored declarations of a CNPJ: the case code, the matched row, the
// profiles and the characteristic strings.
#include "apoioDeclaracoes.h"

#include "declarations/criacaoDeclaracao.h"
#include "declarations/pesquisaDeclaracao.h"

#include <QSqlQuery>
#include <QSqlRecord>

#include <functional>

using namespace zovi;

namespace {

using AjustePesquisa = std::function<void()>;

class PesquisaDeclaracao : public teste::TesteCriacao {
protected:
    // Stores a declaration made from the ordinary record changed by the adjustment.
    static qint64 Grava(const AjustePesquisa &ajuste = {}) {
        teste::PreencheNova();
        if (ajuste)
            ajuste();
        CriaNovaDeclaracao(0, 0, 7);
        return RegNova.In_Declaracao;
    }
    static void Nova(const AjustePesquisa &ajuste = {}) {
        teste::PreencheNova();
        if (ajuste)
            ajuste();
        CalculaPeriodosDeclaracao(RegNova.Da_Periodo_Inicial, RegNova.Da_Periodo_Final,
                                  RegNova.In_IPI, RegNova.In_IPI_Mensal);
    }
    static QSqlRecord Registro(qint64 chave) {
        QSqlQuery q = Executa("SELECT * FROM DECLARACAO WHERE In_Declaracao = ?", {chave});
        q.next();
        return q.record();
    }
};

const AjustePesquisa SoEspecial = [] {
    RegNova.In_Situacao_Declaracao = "1";
    RegNova.In_Evento = "1";
    RegNova.Da_Evento = "30062005";
    RegNova.Da_Periodo_Final = "3006";
};
const AjustePesquisa RetificadoraPesquisa = [] {
    RegNova.In_Retificadora = "1";
    RegNova.Nu_RecDecRetificada = "111111111111";
};
const AjustePesquisa SoRetificadora = [] { RegNova.In_Retificadora = "1"; };
const AjustePesquisa OutroRecibo = [] {
    RegNova.In_Retificadora = "1";
    RegNova.Nu_RecDecRetificada = "222222222222";
};
const AjustePesquisa SoPresumido = [] { RegNova.In_Forma_Tributacao = "2"; };

TEST_F(PesquisaDeclaracao, CasoPelasDeclaracoesGravadas) {
    struct Caso {
        const char *nome;
        QList<AjustePesquisa> gravadas;
        AjustePesquisa nova;
        bool cnpjAberto;
        int caso;
    } casos[] = {
        {"nenhuma", {}, {}, false, 0},
        {"so de outra situacao", {SoEspecial}, {}, true, 1},
        {"outra retificadora, mesmo perfil, aberta", {{}}, SoRetificadora, true, 2},
        {"outra retificadora, perfil diferente, aberta",
         {{}},
         [] {
             SoPresumido();
             SoRetificadora();
         },
         true,
         3},
        {"outra retificadora, mesmo perfil", {{}}, SoRetificadora, false, 4},
        {"outra retificadora, perfil diferente", {RetificadoraPesquisa}, {}, false, 5},
        {"identica, aberta", {{}}, {}, true, 6},
        {"so o recibo difere, aberta", {RetificadoraPesquisa}, OutroRecibo, true, 7},
        {"identica", {{}}, {}, false, 8},
        {"so o recibo difere", {RetificadoraPesquisa}, OutroRecibo, false, 9},
        {"identica entre varias", {SoEspecial, RetificadoraPesquisa, {}}, {}, false, 8},
    };
    for (const Caso &c : casos) {
        Executa("DELETE FROM DECLARACAO");
        for (const AjustePesquisa &gravada : c.gravadas)
            Grava(gravada);
        LimpaDeclaracaoCorrente();
        if (c.cnpjAberto)
            RegDeclaracao.Nu_CNPJ = teste::CnpjTeste;
        Nova(c.nova);
        PesquisaDeclaracoes pesquisa;
        EXPECT_EQ(pesquisa.PesquisaDeclaracao(), c.caso) << c.nome;
        EXPECT_EQ(pesquisa.rstDeclaracao.has_value(), c.caso >= 2) << c.nome;
        if (pesquisa.rstDeclaracao)
            EXPECT_EQ(pesquisa.rstDeclaracao->value("In_Declaracao").toInt(),
                      pesquisa.DeclaracaoExistente)
                << c.nome;
    }
}

TEST_F(PesquisaDeclaracao, SemDeclaracaoNaoMontaPerfilNemResumo) {
    Grava();
    Nova([] { RegNova.Nu_CNPJ = teste::OutroCnpj; });
    PesquisaDeclaracoes pesquisa;
    EXPECT_EQ(pesquisa.PesquisaDeclaracao(), 0);
    EXPECT_EQ(pesquisa.DeclaracaoExistente, 0);
    EXPECT_TRUE(pesquisa.CaracteristicasNova.isEmpty());
    EXPECT_TRUE(aNovaResumo[ResumoNova].isEmpty());
}

TEST_F(PesquisaDeclaracao, OutraSituacaoEscolheAPrimeiraPelaOrdemDaRetificadora) {
    Grava([] {
        SoEspecial();
        RetificadoraPesquisa();
    });
    const qint64 original = Grava(SoEspecial);
    Nova();
    PesquisaDeclaracoes pesquisa;
    EXPECT_EQ(pesquisa.PesquisaDeclaracao(), 1);
    EXPECT_EQ(pesquisa.DeclaracaoExistente, original);
    EXPECT_TRUE(aNovaResumo[ResumoExistente].isEmpty());
}

TEST_F(PesquisaDeclaracao, VeLinhasComQualquerMarcador) {
    const qint64 gravada = Grava();
    Executa("UPDATE DECLARACAO SET In_Operacao = 999, In_Decla_Excluida = 5");
    Nova();
    PesquisaDeclaracoes pesquisa;
    EXPECT_EQ(pesquisa.PesquisaDeclaracao(), 8);
    EXPECT_EQ(pesquisa.DeclaracaoExistente, gravada);
}

TEST_F(PesquisaDeclaracao, ApuracaoForcadaParaTrimestralDiferenciaApuracaoEmBranco) {
    const qint64 gravada = Grava(SoPresumido);
    Nova([] {
        SoPresumido();
        RegNova.In_Forma_Apuracao = "1";
    });
    PesquisaDeclaracoes pesquisa;
    EXPECT_EQ(pesquisa.PesquisaDeclaracao(), 8);
    EXPECT_EQ(RegNova.In_Forma_Apuracao.texto(), "2");

    Executa("UPDATE DECLARACAO SET In_Forma_Apuracao = ' ' WHERE In_Declaracao = ?", {gravada});
    EXPECT_EQ(pesquisa.PesquisaDeclaracao(), 9);
}

TEST_F(PesquisaDeclaracao, EstabelecimentosDoIPISaemQuandoPeriodoOuMesesMudam) {
    const AjustePesquisa especialComIPI = [] {
        SoEspecial();
        RegNova.In_IPI = "1";
        RegNova.In_IPI_Mensal = "1";
        RegNova.MesLimiteIPI = "03";
    };
    const qint64 gravada = Grava(especialComIPI);
    struct Caso {
        const char *nome;
        AjustePesquisa nova;
        bool exclui;
    } casos[] = {
        {"mesmo periodo e meses", especialComIPI, false},
        {"inicio diferente",
         [&] {
             especialComIPI();
             RegNova.Da_Periodo_Inicial = "0102";
         },
         true},
        {"fim diferente",
         [&] {
             especialComIPI();
             RegNova.Da_Periodo_Final = "3105";
         },
         true},
        {"meses do IPI diferentes",
         [&] {
             especialComIPI();
             RegNova.MesLimiteIPI = "05";
         },
         true},
        {"sem IPI",
         [&] {
             especialComIPI();
             RegNova.In_IPI = "0";
             RegNova.Da_Periodo_Inicial = "0102";
         },
         false},
        {"situacao normal", [] { RegNova.Da_Periodo_Inicial = "0102"; }, false},
    };
    for (const Caso &c : casos) {
        Nova(c.nova);
        PesquisaDeclaracoes pesquisa;
        pesquisa.Perfil_Decla(Registro(gravada));
        EXPECT_EQ(pesquisa.ExcluiEstabelecimentosIPI, c.exclui) << c.nome;
    }
}

TEST_F(PesquisaDeclaracao, CadeiasDeCaracteristicas) {
    const qint64 gravada = Grava(RetificadoraPesquisa);
    Nova([] {
        RegNova.In_Retificadora = "1";
        RegNova.Nu_RecDecRetificada = "  12345   ";
        RegNova.In_Refis = "1";
        RegNova.In_Papel = "1";
    });
    PesquisaDeclaracoes pesquisa;
    EXPECT_EQ(pesquisa.ComparaPerfil(Registro(gravada)), 1);
    // Positions 1 to 17, the quarter codes, RET and the two option flags, the products and
    // Finor, then the receipt number.
    EXPECT_EQ(pesquisa.CaracteristicasNova,
              QString("11100010000010010") + "1111" + "000" + "0000000001" + "0" + "12345");
    EXPECT_EQ(pesquisa.CaracteristicasExistente,
              QString("11100010000010000") + "1111" + "000" + "0000000000" + "0" + "111111111111");
}

} // namespace
