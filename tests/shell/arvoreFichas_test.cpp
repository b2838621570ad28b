/*
 * Checks the global tables from which the folder trees are built: the captions in aPastas, the
 * entries in aNosPasta and the flat sheet index in IndiceFichas. The fixture loads the sheet
 * dictionary and makes a stored declaration current. A test sets flags in RegDeclaracao and calls
 * MontaArvoreFichas or DefinePastasFichas, then reads the tables. The flags must be set before the
 * build, since it is the build that turns them into folders and entries.
 */
#include "shell/apoioShell.h"

#include "support/declaracoesTeste.h"
#include "support/linhasTeste.h"

#include "shell/arvoreFichas.h"
#include "shell/regrasPastas.h"
#include "store/declaracaoCorrente.h"
#include "store/dicionarioFichas.h"
#include "store/erros.h"

#include <gtest/gtest.h>

using namespace zovi;

namespace {

class ArvoreFichas : public teste::TesteComBase {
protected:
    // The base class prepares the database first, because InsereDeclaracao writes a row to it.
    void SetUp() override {
        TesteComBase::SetUp();
        CarregaDicionarioFichas();
        RegDeclaracao = teste::Declaracao(teste::InsereDeclaracao(), "1");
    }
    void TearDown() override {
        // The current declaration is a global and outlives the fixture, so flags set by one test
        // must not reach the next.
        LimpaDeclaracaoCorrente();
        TesteComBase::TearDown();
    }
};

// IndiceFichas has a fixed number of rows. Only the blank ones at the end are dropped, so a gap in
// the middle would still fail the comparison.
QStringList CodigosIndice() {
    QStringList codigos;
    for (const auto &linha : IndiceFichas)
        codigos.append(linha[IndiceFicha::Ficha]);
    while (!codigos.isEmpty() && codigos.last().isEmpty())
        codigos.removeLast();
    return codigos;
}

// Returns the first row with that code, or an empty list. A caller that indexes the result relies
// on the sheet being listed.
QStringList LinhaIndice(const QString &ficha) {
    for (const auto &linha : IndiceFichas)
        if (linha[IndiceFicha::Ficha] == ficha)
            return QStringList(linha.begin(), linha.end());
    return {};
}

QStringList LegendasPastas() {
    QStringList legendas;
    for (const auto &pasta : aPastas)
        legendas.append(pasta.Legenda);
    return legendas;
}

TEST_F(ArvoreFichas, IndiceListaAsFichasEmOrdemDaArvoreSemOsGrupos) {
    RegDeclaracao.In_IPI = "1";
    MontaArvoreFichas();
    // UltimaPasta is an index, not a count: 5 means six folders, and the seventh caption stays
    // blank.
    EXPECT_EQ(UltimaPasta, 5);
    EXPECT_EQ(LegendasPastas(), QStringList({"Cadastro", "IRPJ", "CSLL", "PIS/Pasep - Cofins",
                                             "IPI", "Informações", ""}));
    // The IPI sheets are listed whether or not the tree shows them.
    EXPECT_EQ(CodigosIndice(),
              QStringList({"01",  "02",  "03",  "04A", "05A", "06A", "09A", "12A", "17",
                           "22A", "26A", "28",  "29",  "30",  "31",  "32",  "33",  "34",
                           "35",  "45A", "46A", "47",  "49",  "50A", "51",  "53",  "56A"}));
    // The third column is the folder's index in aPastas, here 1 for IRPJ, and the last column is
    // that folder's caption.
    EXPECT_EQ(LinhaIndice("04A"),
              QStringList({"9", "04A", "1", "PJ_DESPESAS_CUSTOS", "TA",
                           "Ficha 04A - Custo dos Bens e Serviços Vendidos", "IRPJ"}));
    EXPECT_EQ(LinhaIndice("29"), QStringList({"0", "29", "4", "IPI_APURACAO_SALDO", "DM",
                                              "Ficha 29 - Apuração do Saldo do IPI", "IPI"}));
    EXPECT_EQ(LinhaIndice("56A")[IndiceFicha::Pasta], "5");
}

TEST_F(ArvoreFichas, ReconstrucaoComMenosPastasEsvaziaOResto) {
    RegDeclaracao.In_IPI = "1";
    RegDeclaracao.In_RET = "1";
    MontaArvoreFichas();
    // In_IPI and In_RET are still "1", yet their folders go: without a form of taxation only the
    // first and last folders remain.
    RegDeclaracao.In_Forma_Tributacao = "0";
    MontaArvoreFichas();
    EXPECT_EQ(UltimaPasta, 1);
    EXPECT_EQ(LegendasPastas(), QStringList({"Cadastro", "Informações", "", "", "", "", ""}));
    EXPECT_EQ(CodigosIndice(), QStringList({"01", "02", "03", "49", "50A", "53", "56B"}));
    // The seven codes fill rows 0 to 6. From row 7 on each column is checked, as CodigosIndice
    // looks at the code alone.
    for (int r = 7; r < LinhasIndiceFichas; ++r)
        for (const auto &coluna : IndiceFichas[r])
            EXPECT_TRUE(coluna.isEmpty()) << r;
    for (int f = 2; f < QtdPastas; ++f) {
        EXPECT_EQ(aPastas[f].QtdEntradas, 0);
        EXPECT_TRUE(aNosPasta[f].Titulo[1].isEmpty());
    }
}

TEST_F(ArvoreFichas, EntradasGuardamChavePaiEGrupo) {
    RegDeclaracao.In_IPI = "1";
    DefinePastasFichas();
    const int ipi = PastaDaLegenda(PastaIPI);
    ASSERT_EQ(ipi, 4);
    EXPECT_EQ(aPastas[ipi].QtdEntradas, 11);
    const TypeNoPasta &nos = aNosPasta[ipi];
    struct Caso {
        int entrada;
        QString pai, filho, temFilhos, ficha;
    };
    // The parent is an entry number, empty at the top: 11 hangs from 7, and 7 from 4. Entries 2
    // and 7 only group others, while entry 1 groups and also has sheet 28.
    const Caso casos[] = {{1, "", "0", "1", "28"},
                          {2, "1", "1", "1", ""},
                          {3, "2", "1", "0", "29"},
                          {7, "4", "1", "1", ""},
                          {11, "7", "1", "0", "35"}};
    for (const auto &c : casos) {
        EXPECT_EQ(nos.Chave[c.entrada], QString::number(c.entrada));
        EXPECT_EQ(nos.NoPai[c.entrada], c.pai) << c.entrada;
        EXPECT_EQ(nos.Filho[c.entrada], c.filho) << c.entrada;
        EXPECT_EQ(nos.TemFilhos[c.entrada], c.temFilhos) << c.entrada;
        EXPECT_EQ(nos.Ficha[c.entrada], c.ficha) << c.entrada;
        EXPECT_TRUE(nos.Exibido[c.entrada]);
        EXPECT_EQ(nos.TextoExibido[c.entrada], nos.Titulo[c.entrada]);
    }
    EXPECT_TRUE(nos.Titulo[12].isEmpty());
    // The group is the topmost ancestor, entry 1, and not the direct parent, entry 7.
    EXPECT_EQ(GrupoDaEntrada(ipi, 11), 1);
    EXPECT_EQ(ChaveNo(ipi, 11), "n11");
    EXPECT_EQ(EntradaDaChave("n11"), 11);
}

TEST_F(ArvoreFichas, HabilitaNosFilhosMarcaAsSubEntradas) {
    RegDeclaracao.In_IPI = "1";
    DefinePastasFichas();
    const int ipi = PastaDaLegenda(PastaIPI);
    // The last argument is the number of establishments. Zero hides entries 2 to 11 but leaves the
    // group itself, and the result is still true because folder and entry were found.
    EXPECT_TRUE(HabilitaNosFilhos(PastaIPI, GrupoEstabelecimentos, 0));
    EXPECT_TRUE(aNosPasta[ipi].Exibido[1]);
    for (int e = 2; e <= 11; ++e)
        EXPECT_FALSE(aNosPasta[ipi].Exibido[e]) << e;
    EXPECT_TRUE(HabilitaNosFilhos(PastaIPI, GrupoEstabelecimentos, 3));
    for (int e = 1; e <= 11; ++e)
        EXPECT_TRUE(aNosPasta[ipi].Exibido[e]) << e;
    // The result is the last entry of the branch: 11 when starting from 7, and the entry itself
    // when it has no children.
    EXPECT_EQ(MarcaSubEntradas(ipi, 7, true), 11);
    EXPECT_EQ(MarcaSubEntradas(ipi, 11, true), 11);
    EXPECT_FALSE(HabilitaNosFilhos("Outra", GrupoEstabelecimentos, 1));
    EXPECT_FALSE(HabilitaNosFilhos(PastaIPI, "Outra entrada", 1));
    EXPECT_FALSE(HabilitaNosFilhos("", "", 1));
}

TEST_F(ArvoreFichas, ContaRegistrosSoDaDeclaracaoCorrente) {
    const qint64 outra = teste::InsereDeclaracao();
    // The other declaration's row repeats the CNPJ 000191, so only the declaration number can keep
    // it out of the count.
    for (const auto &[declaracao, cnpj] : {std::pair{RegDeclaracao.In_Declaracao, "000191"},
                                           {RegDeclaracao.In_Declaracao, "000272"},
                                           {outra, "000191"}})
        teste::InsereLinha("IPI_ESTABELECIMENTOS",
                           {{"In_Declaracao", declaracao}, {"Nu_CNPJ_Estabelecimento", cnpj}});
    EXPECT_EQ(ContaRegistrosDeclaracao("IPI_ESTABELECIMENTOS"), 2);
    EXPECT_EQ(ContaRegistrosDeclaracao("LE_LUCROS_EXTERIOR"), 0);
    EXPECT_THROW(ContaRegistrosDeclaracao("TABELA_QUE_NAO_EXISTE"), ErroZovi);
}

// The text loses its trailing spaces, is filled with zeros to six digits and gets a hyphen before
// the last two: "191" becomes "000191", then "0001-91". A blank number stays blank.
TEST(TextoEstabelecimento, NumeroEDigitosSeparadosPorHifen) {
    EXPECT_EQ(TextoEstabelecimento("000191"), "0001-91");
    EXPECT_EQ(TextoEstabelecimento("000191        "), "0001-91");
    EXPECT_EQ(TextoEstabelecimento("123456"), "1234-56");
    EXPECT_EQ(TextoEstabelecimento("191"), "0001-91");
    EXPECT_EQ(TextoEstabelecimento("      "), "");
}

} // namespace
