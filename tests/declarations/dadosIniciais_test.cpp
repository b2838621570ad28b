/*
 * Checks the texts and frame flags that MontaTextosDadosIniciais derives from a declaration, and
 * the immediate saving done by GravaMetodo. CriaDeclaracao writes the given columns to a new row
 * and reloads it into the global RegDeclaracao, so the values under test have been through the
 * database. The texts are found by fixed positions in aTexto, and an empty string there means that
 * the text does not apply to the declaration.
 */
#include "apoioCadastro.h"

#include "declarations/dadosIniciais.h"

using namespace zovi;

namespace {

class DadosIniciais : public teste::TesteCadastro {};

// The event date carries its year (30062005), while the period dates hold only day and month
// (0101, 3006). The year displayed with the period must therefore come from elsewhere.
const teste::Campos CamposEspecial = {{"In_Situacao_Declaracao", "1"},
                                      {"In_Evento", "1"},
                                      {"Da_Evento", "30062005"},
                                      {"Da_Periodo_Inicial", "0101"},
                                      {"Da_Periodo_Final", "3006"},
                                      {"In_Forma_Tributacao", "1"},
                                      {"In_Qualificacao_PJ", "1"},
                                      {"In_Forma_Apuracao", "1"},
                                      {"In_RET", "2"},
                                      {"In_PisPasepCofinsRegimeCumulativo", "2"}};

TEST_F(DadosIniciais, SituacaoEspecialMostraOAnoDoExercicioEOEvento) {
    CriaDeclaracao(CamposEspecial);
    const TextosDadosIniciais t = MontaTextosDadosIniciais(RegDeclaracao);
    // The fixture sets AnoCalendario to 2004 and AnoExercicio to 2005. A special situation shows
    // 2005 here and in the period, whereas the normal case in the next test shows 2004.
    EXPECT_EQ(t.aTexto[0], "Ano-calendário:  2005");
    EXPECT_EQ(t.aTexto[4], "Período:  01/01/2005    a    30/06/2005");
    EXPECT_EQ(t.aTexto[1], "Situação Especial:  Extinção");
    EXPECT_EQ(t.aTexto[14], "Data do Evento:  30/06/2005");
    // The value 2 is displayed as NÃO; the value 0, used in the normal case below, leaves this
    // text empty.
    EXPECT_EQ(t.aTexto[26], "Optante pelo RET:  NÃO");
    EXPECT_EQ(t.aTexto[24], "");
    EXPECT_FALSE(t.Frame6);
    EXPECT_FALSE(t.caixaMetodo);
}

TEST_F(DadosIniciais, TextosEQuadrosPelaDeclaracao) {
    // Flag strings are read by position. Arbitration 0101 names the 2nd and 4th quarters; 3200
    // gives Presumido for the 1st, Real-Trimestral for the 2nd and omits the two zeros. IPI months
    // 111110000000 yield Maio, the last marked month, but only when In_IPI_Mensal is 1. In
    // rotuloFrame5, -1 means the frame is hidden; otherwise it is the aTexto position of the text
    // that goes with it.
    struct Caso {
        const char *nome;
        teste::Campos campos;
        QList<QPair<int, QString>> textos;
        int rotuloFrame5;
    } casos[] = {
        {"normal",
         {{"In_Situacao_Declaracao", "0"},
          {"Da_Periodo_Inicial", "0101"},
          {"Da_Periodo_Final", "3112"},
          {"In_Forma_Tributacao", "1"},
          {"In_Qualificacao_PJ", "1"},
          {"In_Forma_Apuracao", "2"},
          {"In_RET", "0"},
          {"In_Retificadora", "1"},
          {"Nu_RecDecRetificada", "123456789012"}},
         {{0, "Ano-calendário:  2004"},
          {1, ""},
          {2, "Retificadora:  SIM"},
          {3, "Nº do Recibo da ZOVI a ser Retificada:  12.34.56.78.90-12"},
          {4, "Período:  01/01/2004    a    31/12/2004"},
          {5, "Forma de Tributação do Lucro:  Lucro Real"},
          {6, "Qualificação da Pessoa Jurídica:  PJ em Geral"},
          {7, "Apuração do IRPJ e da CSLL:  Trimestral"},
          {13, "CNPJ:  11.222.333/0001-81"},
          {14, ""},
          {26, ""}},
         -1},
        {"arbitrado",
         {{"In_Forma_Tributacao", "5"}, {"In_Trimestres_Arbitramento", "0101"}},
         {{12, "Trimestres de Arbitramento:  2º Trimestre e 4º Trimestre"}, {8, ""}, {23, ""}},
         12},
        {"presumido real",
         {{"In_Forma_Tributacao", "9"}, {"In_Trimestres_Apuracao_IR_CSLL", "3200"}},
         {{23, "Apuração do IRPJ e da CSLL por trimestre:  1º Trimestre Presumido e 2º "
               "Trimestre Real-Trimestral"},
          {12, ""}},
         23},
        {"isenta desobrigada",
         {{"In_Forma_Tributacao", "7"},
          {"In_Qualificacao_PJ", "0"},
          {"In_Tipo_Entidade_Imunes_Isentas", "07"},
          {"In_Forma_Apuracao", "3"}},
         {{7, "Apuração da CSLL:  Desobrigada"}, {8, "Desenquadramento:  NÃO "}},
         8},
        {"presumido sem apuracao",
         {{"In_Forma_Tributacao", "2"}, {"In_Forma_Apuracao", "1"}},
         {{7, ""}},
         -1},
        {"ipi mensal",
         {{"In_IPI", "1"}, {"In_IPI_Mensal", "1"}, {"In_IPI_Meses", "111110000000"}},
         {{10, "Apuração e Informações de IPI no Período:  SIM"},
          {11, "Mês em que Ultrapassou o Limite:  Maio"}},
         -1},
        {"ipi sem limite",
         {{"In_IPI", "1"}, {"In_IPI_Mensal", "0"}, {"In_IPI_Meses", "111110000000"}},
         {{11, ""}},
         -1},
    };
    for (const auto &c : casos) {
        teste::Campos campos = {{"In_Situacao_Declaracao", "0"},
                                {"In_Forma_Tributacao", "1"},
                                {"In_Qualificacao_PJ", "1"}};
        // The case's columns go after the defaults because CriaDeclaracao updates them in list
        // order and the last value wins. In the case "arbitrado", In_Forma_Tributacao is first set
        // to 1 and then to 5.
        campos += c.campos;
        CriaDeclaracao(campos);
        const TextosDadosIniciais t = MontaTextosDadosIniciais(RegDeclaracao);
        // Only the positions a case lists are compared, so a text left out of the table is not
        // covered by it.
        for (const auto &[indice, texto] : c.textos)
            EXPECT_EQ(t.aTexto[indice], texto) << c.nome << " " << indice;
        EXPECT_EQ(t.Frame5, c.rotuloFrame5 >= 0) << c.nome;
        EXPECT_EQ(t.rotuloFrame5, c.rotuloFrame5) << c.nome;
    }
}

TEST_F(DadosIniciais, AdministradoraDeFundosIsentaMostraSoOQuadro4) {
    // In_PisPasepCofinsDiferenciadas is set on purpose: texts 28 and 29 must stay empty despite
    // it, because this type of entity does not show them.
    CriaDeclaracao({{"In_Situacao_Declaracao", "0"},
                    {"In_Forma_Tributacao", "7"},
                    {"In_Qualificacao_PJ", "0"},
                    {"In_Tipo_Entidade_Imunes_Isentas", "11"},
                    {"In_PisPasepCofinsDiferenciadas", "1"}});
    const TextosDadosIniciais t = MontaTextosDadosIniciais(RegDeclaracao);
    EXPECT_FALSE(t.Frame2);
    EXPECT_FALSE(t.Frame3);
    EXPECT_TRUE(t.Frame4);
    EXPECT_EQ(t.aTexto[21], "Administradora de Fundos e Clubes de Investimento:  NÃO");
    EXPECT_EQ(t.aTexto[6], "Tipo de Entidade:  Associação de Poupança e Empréstimo");
    for (int i : {24, 28, 29})
        EXPECT_EQ(t.aTexto[i], "") << i;
}

TEST_F(DadosIniciais, ProdutosERegimeDoPisCofins) {
    CriaDeclaracao({{"In_Situacao_Declaracao", "0"},
                    {"In_Forma_Tributacao", "1"},
                    {"In_Qualificacao_PJ", "1"},
                    {"In_PisPasepCofinsDiferenciadas", "1"},
                    {"In_Combustiveis", "1"},
                    {"In_Papel", "1"},
                    {"In_PisPasepCofinsRegimeCumulativo", "1"}});
    const TextosDadosIniciais t = MontaTextosDadosIniciais(RegDeclaracao);
    EXPECT_TRUE(t.Frame6);
    EXPECT_FALSE(t.caixaMetodo);
    EXPECT_EQ(t.aTexto[29], "Apuração do PIS/Pasep e Cofins - Regime Cumulativo\r\n");
    const QStringList linhas = t.aTexto[28].split("\r\n");
    // Exactly two parts means one line break between the product lines and none at the end, unlike
    // text 29, which does end in a break.
    ASSERT_EQ(linhas.size(), 2);
    // The runs of blanks belong to the expected text. Products whose column was not set appear as
    // NÃO instead of being left out.
    EXPECT_EQ(linhas[0],
              QString("Combustíveis: SIM        Prod. Farmacêuticos: NÃO        Máq. Agrícolas e "
                      "Veíc. Automotores: NÃO     Autopeças: NÃO"));
    EXPECT_TRUE(linhas[1].startsWith("Pneumáticos: NÃO         Bebidas: NÃO" + QString(32, ' ') +
                                     "Prod. Perfumaria"));
    // Just the beginning and the end of the second line are compared, so the products between them
    // are not checked here.
    EXPECT_TRUE(linhas[1].endsWith("Papel Imune: SIM"));
}

TEST_F(DadosIniciais, MetodoGravadoNaHora) {
    const qint64 chave = CriaDeclaracao({{"In_Situacao_Declaracao", "0"}});
    EXPECT_EQ(RegDeclaracao.In_Metodo, "0");
    // No key is passed: the method goes to the current declaration, which CriaDeclaracao has
    // loaded. Both copies are then checked, the record in memory without a reload and the row
    // through its own query.
    GravaMetodo("2");
    EXPECT_EQ(RegDeclaracao.In_Metodo, "2");
    EXPECT_EQ(Coluna("DECLARACAO", "In_Metodo", chave).toString(), "2");
}

} // namespace
