// The two side-by-side summaries of the comparison dialog.
#include "apoioDeclaracoes.h"

#include "declarations/perfilDeclaracao.h"
#include "declarations/resumoNova.h"
#include "store/descricoes.h"

using namespace zovi;

namespace {

class ResumosComparacao : public teste::TesteCriacao {
protected:
    static QStringList LinhasNova() {
        Guarda_aNovaResumo0();
        const QString texto = aNovaResumo[ResumoNova];
        EXPECT_TRUE(texto.endsWith("\r\n"));
        return texto.chopped(2).split("\r\n");
    }
};

TEST_F(ResumosComparacao, LinhaDeTituloPorRETERetificadora) {
    struct Caso {
        const char *ret;
        const char *retificadora;
        const char *recibo;
        QString titulo;
    } casos[] = {
        {"0", "0", "", "Refis: NÃO     Paes: NÃO          Retificadora: NÃO"},
        {"1", "0", "", "Refis: NÃO     Paes: NÃO     RET: SIM     Retificadora: NÃO"},
        {"2", "1", "123456789012",
         "Refis: NÃO     Paes: NÃO     RET: NÃO     Retificadora: SIM  Nº 12.34.56.78.90-12"},
    };
    for (const Caso &c : casos) {
        RegNova.In_RET = c.ret;
        RegNova.In_Retificadora = c.retificadora;
        RegNova.Nu_RecDecRetificada = c.recibo;
        EXPECT_EQ(LinhasNova().value(0), c.titulo);
    }
}

TEST_F(ResumosComparacao, DeclaracaoTributadaComum) {
    const QStringList linhas = LinhasNova();
    ASSERT_EQ(linhas.size(), 27);
    EXPECT_EQ(linhas[1], "");
    EXPECT_EQ(linhas[2], "Período:  01/01/2004 a 31/12/2004");
    EXPECT_EQ(linhas[3], "Lucro Real");
    EXPECT_EQ(linhas[4], "PJ em Geral");
    EXPECT_EQ(linhas[5], "");
    EXPECT_EQ(linhas[6], "Apuração do IRPJ e da CSLL: Anual");
    EXPECT_EQ(linhas[7], "Apuração do PIS/Pasep - Regime Cumulativo");
    EXPECT_EQ(linhas[8], TextoCaracteristicaDeclaracao("1", "1", "6", "0", ""));
    for (int i = 9; i < 16; ++i)
        EXPECT_EQ(linhas[i], "") << i; // no differentiated rates: seven empty product lines
    EXPECT_EQ(linhas[16], "Ap. e Inf. de IPI no período: NÃO");
    EXPECT_EQ(linhas[19], "Operações com Exterior: NÃO");
    EXPECT_EQ(linhas[20], "      Op. com P.Vinculada/P.Interposta/País com Trib. Favorecida: NÃO");
    EXPECT_EQ(linhas[26], TextoCaracteristicaDeclaracao("1", "1", "10", "0", ""));
    EXPECT_EQ(aNovaResumo[ResumoIdentificacao],
              "11.222.333/0001-81" + QString(10, ' ') + "Ano-calendário 2004");
}

TEST_F(ResumosComparacao, ProdutosDiferenciados) {
    RegNova.In_PisPasepCofinsDiferenciadas = "1";
    RegNova.In_AutoPecas = "1";
    RegNova.In_ZF_Manaus = "1";
    const QStringList linhas = LinhasNova();
    EXPECT_EQ(linhas[9], "      Combustíveis: NÃO");
    EXPECT_EQ(linhas[12], "      Autopeças: SIM" + QString(10, ' ') + "      Pneumáticos: NÃO" +
                              QString(10, ' ') + "      Bebidas: NÃO");
    EXPECT_EQ(linhas[14],
              "      Embalagens: NÃO" + QString(8, ' ') + "      Prod. Fabric. na Z.F.M.: SIM");
    EXPECT_EQ(linhas[15], "      Papel Imune: NÃO");
}

TEST_F(ResumosComparacao, LinhasDeApuracaoPorFormaDeTributacao) {
    RegNova.In_Forma_Tributacao = "4";
    RegNova.In_Trimestres_Arbitramento = "0011";
    QStringList linhas = LinhasNova();
    ASSERT_EQ(linhas.size(), 27);
    EXPECT_EQ(linhas[5], TextoTrimestresArbitramento("0011"));
    EXPECT_EQ(linhas[6], "Apuração do IRPJ e da CSLL: Anual");

    RegNova.In_Forma_Tributacao = "8";
    RegNova.In_Trimestres_Apuracao_IR_CSLL = "3322";
    linhas = LinhasNova();
    ASSERT_EQ(linhas.size(), 27);
    EXPECT_EQ(linhas[5], "");
    EXPECT_EQ(linhas[6], TextoApuracaoTrimestral("3322"));
}

TEST_F(ResumosComparacao, SituacaoEspecialMostraOEventoComBrancosDeCadaLado) {
    RegNova.In_Situacao_Declaracao = "1";
    RegNova.In_Evento = "2";
    RegNova.Da_Evento = "15032005";
    RegNova.Da_Periodo_Final = "1503";
    EXPECT_EQ(LinhasNova()[1], "Evento: Fusão       Data do Evento: 15/03/2005");
    EXPECT_EQ(LinhasNova()[2], "Período:  01/01/2005 a 15/03/2005");
    EXPECT_EQ(TextoResumoDeclaracao(CodigosDeclaracao::DaNova(), false).split("\r\n")[1],
              "Evento: Fusão        Data do Evento: 15/03/2005");
}

TEST_F(ResumosComparacao, EntidadeImuneOuIsenta) {
    struct Caso {
        const char *entidade;
        int linhas;
        QString nona;
    } casos[] = {
        {"06", 11, TextoCaracteristicaDeclaracao("7", "0", "5", "0", "")},
        {"07", 18, TextoCaracteristicaDeclaracao("7", "0", "6", "0", "")},
    };
    for (const Caso &c : casos) {
        RegNova.In_Forma_Tributacao = "7";
        RegNova.In_Qualificacao_PJ = "0";
        RegNova.In_Tipo_Entidade_Imunes_Isentas = c.entidade;
        RegNova.In_Forma_Apuracao = "3";
        RegNova.In_Desenquadramento = "1";
        RegNova.Da_Desenquadramento = "30092004";
        const QStringList linhas = LinhasNova();
        ASSERT_EQ(linhas.size(), c.linhas) << c.entidade;
        EXPECT_EQ(linhas[3], "Isenta do IRPJ");
        EXPECT_TRUE(linhas[4].startsWith("Tipo Entidade: ")) << linhas[4].toStdString();
        EXPECT_EQ(linhas[5], "Apuração da CSLL: Desobrigada");
        EXPECT_EQ(linhas[6], " Desenquadramento: SIM   Data:  30/09/2004");
        EXPECT_EQ(linhas[7], "");
        EXPECT_EQ(linhas[8], c.nona);
        EXPECT_EQ(linhas.last(), "Ap. e Inf. de IPI no período: NÃO");
    }
    EXPECT_EQ(LinhasNova()[4], "Tipo Entidade: Associação Civil sem Fins Lucrativos");
}

} // namespace
