/*
 * Checks the window frmDadContr against declarations stored just before it is built, since its
 * labels and its marked option come from that record. The first test reads the composed labels;
 * the others deal with the method box PicIncidenciaNCumulativa: when it shows, how its parts are
 * laid out, and what a click on an option stores and announces. Boxes shown to the user collect in
 * caixa, so a test that clicks twice empties it in between.
 */
#include "apoioCadastro.h"

#include "declarations/windows/frmDadContr.h"

#include <QFrame>
#include <QLabel>
#include <QRadioButton>
#include <QTest>

using namespace zovi;

namespace {

class FichaDadosIniciais : public teste::TesteCadastro {
protected:
    // A real-profit declaration of the non-cumulative regime: the method box shows.
    inline static const teste::Campos RegimeNaoCumulativo = {
        {"In_Situacao_Declaracao", "0"},
        {"In_Forma_Tributacao", "1"},
        {"In_Qualificacao_PJ", "1"},
        {"In_PisPasepCofinsRegimeCumulativo", "2"}};
};

TEST_F(FichaDadosIniciais, SituacaoEspecialNaJanela) {
    CriaDeclaracao({{"In_Situacao_Declaracao", "1"},
                    {"In_Evento", "5"},
                    {"Da_Evento", "15052005"},
                    {"Da_Periodo_Inicial", "0101"},
                    {"Da_Periodo_Final", "1505"},
                    {"In_Forma_Tributacao", "2"},
                    {"In_Qualificacao_PJ", "1"},
                    {"In_RET", "2"},
                    {"In_PisPasepCofinsRegimeCumulativo", "2"}});
    // Assigned before the window is built; the last check expects this number back as the window's
    // HelpContextID.
    ContextoAjudaFicha = 7201;
    frmDadContr janela;
    Ativa(janela);
    EXPECT_EQ(janela.lblTituloForm->text(), "Ficha 01 - Dados Iniciais");
    EXPECT_EQ(janela.lblTitulo[0]->text(), "Ano-calendário:  2005");
    // The stored ends hold day and month without a year: 0101 and 1505 come out as 01/01/2005 and
    // 15/05/2005.
    EXPECT_EQ(janela.lblTitulo[4]->text(), "Período:  01/01/2005    a    15/05/2005");
    EXPECT_EQ(janela.lblTitulo[1]->text(), "Situação Especial:  Cisão Total");
    EXPECT_EQ(janela.lblTitulo[14]->text(), "Data do Evento:  15/05/2005");
    EXPECT_EQ(janela.lblTitulo[26]->text(), "Optante pelo RET:  NÃO");
    // In_Forma_Tributacao is 2 here. The other tests, with 1 and an ordinary situation, use the
    // same regime code 2.
    EXPECT_FALSE(janela.PicIncidenciaNCumulativa->isVisible());
    EXPECT_FALSE(janela.Frame5->isVisible());
    EXPECT_EQ(janela.property("HelpContextID").toInt(), 7201);
}

TEST_F(FichaDadosIniciais, CliqueNoMetodoGravaEAvisa) {
    const qint64 chave = CriaDeclaracao({{"In_Situacao_Declaracao", "0"},
                                         {"In_Forma_Tributacao", "1"},
                                         {"In_Qualificacao_PJ", "1"},
                                         {"In_PisPasepCofinsRegimeCumulativo", "2"},
                                         {"In_Metodo", "2"}});
    frmDadContr janela;
    Ativa(janela);
    // Asserted rather than expected, since the clicks below can't reach an option in a hidden box.
    ASSERT_TRUE(janela.PicIncidenciaNCumulativa->isVisible());
    EXPECT_TRUE(janela.optIn_Metodo[2]->isChecked());
    EXPECT_TRUE(caixa.exibidas.isEmpty()); // the stored choice is set silently

    // The click alone must write both the column and the record in memory, with no leaving or
    // closing in between. Option 3 also raises 000320, while option 1 further down stays silent.
    QTest::mouseClick(janela.optIn_Metodo[3], Qt::LeftButton);
    EXPECT_EQ(Coluna("DECLARACAO", "In_Metodo", chave).toString(), "3");
    EXPECT_EQ(RegDeclaracao.In_Metodo, "3");
    EXPECT_EQ(CodigosMostrados({"000320"}), QStringList{"000320"});

    caixa.exibidas.clear();
    QTest::mouseClick(janela.optIn_Metodo[1], Qt::LeftButton);
    EXPECT_EQ(Coluna("DECLARACAO", "In_Metodo", chave).toString(), "1");
    EXPECT_TRUE(caixa.exibidas.isEmpty());
}

// As the printed sheet reads: the total revenue's option, then the partial revenue's heading
// over its two options, set in under it.
TEST_F(FichaDadosIniciais, MetodosSobSeusTitulos) {
    CriaDeclaracao(RegimeNaoCumulativo);
    frmDadContr janela;
    Ativa(janela);
    ASSERT_TRUE(janela.PicIncidenciaNCumulativa->isVisible());
    // A widget's own position counts from its parent, so both lambdas map to the box to make
    // widgets under different parents comparable.
    const auto topo = [&](QWidget *w) {
        return w->mapTo(janela.PicIncidenciaNCumulativa, QPoint()).y();
    };
    const auto esquerda = [&](QWidget *w) {
        return w->mapTo(janela.PicIncidenciaNCumulativa, QPoint()).x();
    };
    QLabel *titulo = janela.lblTitulo[30];
    QLabel *parcial = janela.lblTitulo[31];
    EXPECT_LT(topo(titulo), topo(janela.optIn_Metodo[1]));
    EXPECT_LT(topo(janela.optIn_Metodo[1]), topo(parcial));
    EXPECT_LT(topo(parcial), topo(janela.optIn_Metodo[2]));
    EXPECT_LT(topo(janela.optIn_Metodo[2]), topo(janela.optIn_Metodo[3]));
    EXPECT_EQ(esquerda(janela.optIn_Metodo[1]), esquerda(parcial));
    EXPECT_GT(esquerda(janela.optIn_Metodo[2]), esquerda(parcial));
    EXPECT_EQ(esquerda(janela.optIn_Metodo[3]), esquerda(janela.optIn_Metodo[2]));
}

// RegimeNaoCumulativo gives no In_Metodo, so no option may come up marked by default. The option
// indexes tested run from 1 to 3.
TEST_F(FichaDadosIniciais, SemMetodoNenhumaOpcaoMarcada) {
    CriaDeclaracao(RegimeNaoCumulativo);
    frmDadContr janela;
    for (int i = 1; i <= 3; ++i)
        EXPECT_FALSE(janela.optIn_Metodo[i]->isChecked()) << i;
}

} // namespace
