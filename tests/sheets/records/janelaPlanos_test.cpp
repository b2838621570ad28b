// The window of the special-regime plans, with its value grid.
#include "apoioRegistros.h"

#include "sheets/engine/atualizacaoFicha.h"
#include "sheets/engine/estadoFicha.h"
#include "sheets/engine/gradeFicha.h"
#include "sheets/records/planosRET.h"
#include "sheets/records/windows/frmRET_CalculoImposto.h"
#include "sheets/records/windows/qtJanelasRegistros.h"
#include "sheets/screens/windows/qtGradeValores.h"
#include "support/declaracaoCompleta.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QFrame>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>

using namespace zovi;

namespace {

class JanelaPlanos : public teste::TesteRegistros {
protected:
    // The engine is prepared before the declaration is made, and the new declaration's key is kept
    // because the plan is inserted under it. Amounts are stored with four decimals, so 10000000 is
    // 1.000,00. All four quarters are in the period, which gives the grid its four value columns.
    void SetUp() override {
        TesteRegistros::SetUp();
        teste::PreparaMotorFichas();
        declaracao = CriaDeclaracao({{"Nu_CNPJ", Declarante},
                                     {"In_Situacao_Declaracao", "0"},
                                     {"Da_Periodo_Inicial", "0101"},
                                     {"Da_Periodo_Final", "3112"},
                                     {"In_Trimestres_Periodo", "1111"},
                                     {"Pri_Trimestre_Periodo", 1},
                                     {"Ult_Trimestre_Periodo", 4}});
        FichaCorrente = "19";
        Executa("INSERT INTO PJ_CALCULO_RET (In_Declaracao, No_Identificacao_Plano, Nu_Planos, "
                "In_Pessoa_Juridica, Nu_CNPJ_Patrocinador, Linha_01, Linha_02, Linha_03, Linha_05, "
                "Linha_08) VALUES (?, 'PLANO A', 1, 1, '11222333000181', 10000000, 1000000, "
                "9000000, 5000000, 20000000)",
                {declaracao});
    }
    // These globals outlive the window, which is destroyed at the end of the test body. Without
    // the reset the next test would find a pointer to a grid that is gone, an old plan key and a
    // loader it did not register.
    void TearDown() override {
        GridFicha = nullptr;
        SeqPlanoCorrente = 0;
        DefineCarregaLinhasPlano({});
        TesteRegistros::TearDown();
    }
    // The grid's rows are not the sheet's items, so the row is looked up from the item number
    // before the cell is read.
    static QString Celula(const FichaEmMontagem &montagem, int item, int coluna) {
        return montagem.ArrayGrid(montagem.LinhaDoItem(item), coluna);
    }
    static void Clica(QPushButton *botao) { QTest::mouseClick(botao, Qt::LeftButton); }
};

TEST_F(JanelaPlanos, TheGridShowsThePlanAndComputesItsLines) {
    frmRET_CalculoImposto janela;
    // The reference is taken before the window is shown and read afterwards: the window fills this
    // same object, so later changes are seen through it.
    FichaEmMontagem &montagem = janela.Montagem();
    Ativa(janela);
    EXPECT_EQ(Caixas(), QStringList());
    EXPECT_EQ(SeqPlanoCorrente, ValorUnico("SELECT In_Seq FROM PJ_CALCULO_RET").toInt());
    // Column 2 is the first quarter and column 3 the second. The stored lines run on by seven for
    // each quarter, so item 1 is Linha_01 (1.000,00) in the first and Linha_08 (2.000,00) in the
    // second.
    EXPECT_EQ(Moeda::DeTexto(Celula(montagem, 1, 2))->Formata(2), "1.000,00");
    EXPECT_EQ(Moeda::DeTexto(Celula(montagem, 1, 3))->Formata(2), "2.000,00");
    EXPECT_EQ(Moeda::DeTexto(Celula(montagem, 3, 2))->Formata(2), "900,00"); // as stored
    EXPECT_EQ(montagem.LinhasFicha[montagem.LinhaDoItem(4)].Coluna(1).captacao, CaptacaoFormula);
    // While the list is browsed the boxes are locked; they open with Alterar or Incluir.
    EXPECT_FALSE(janela.chkIn_Pessoa_Juridica->isEnabled());
    EXPECT_EQ(janela.grade->model()->index(0, 3).data().toString(), "Sim");
    EXPECT_EQ(janela.grade->model()->index(0, 5).data().toString(), "11.222.333/0001-81");
}

TEST_F(JanelaPlanos, UntickingLegalEntitiesAsksAndCancelKeepsTheLines) {
    frmRET_CalculoImposto janela;
    FichaEmMontagem &montagem = janela.Montagem();
    Ativa(janela);
    Clica(janela.cmdAlterar);
    EXPECT_EQ(ModoRET, "ALTERAR");
    EXPECT_TRUE(janela.chkIn_Pessoa_Juridica->isEnabled());
    // The answer has to be set before the click, because the question 190010 is asked while the
    // click is being handled.
    caixa.Responde(Caixa::RespCancela);
    QTest::mouseClick(janela.chkIn_Pessoa_Juridica, Qt::LeftButton);
    EXPECT_EQ(Caixas(), QStringList{"190010"});
    // Cancelling must undo the click on the box too, not only keep the lines; otherwise box and
    // grid would contradict each other.
    EXPECT_TRUE(janela.chkIn_Pessoa_Juridica->isChecked());
    EXPECT_EQ(montagem.LinhasFicha[montagem.LinhaDoItem(3)].Coluna(1).captacao, CaptacaoFormula);

    // Confirmed, the lines of legal entities go; individuals keep line 1.
    QTest::mouseClick(janela.chkIn_Pessoa_Fisica, Qt::LeftButton);
    caixa.Responde(Caixa::RespOk);
    QTest::mouseClick(janela.chkIn_Pessoa_Juridica, Qt::LeftButton);
    EXPECT_FALSE(janela.chkIn_Pessoa_Juridica->isChecked());
    EXPECT_EQ(montagem.LinhasFicha[montagem.LinhaDoItem(3)].Coluna(1).captacao,
              CaptacaoNaoAplicavel);
    EXPECT_EQ(montagem.LinhasFicha[montagem.LinhaDoItem(1)].Coluna(1).captacao, CaptacaoDigitavel);
    // Picture2 closes together with the legal entities box.
    EXPECT_FALSE(janela.Picture2->isEnabled());

    // Cancelar shows the plan as stored.
    Clica(janela.cmdCancelar);
    EXPECT_EQ(ModoRET, "GRID");
    EXPECT_TRUE(janela.chkIn_Pessoa_Juridica->isChecked());
    EXPECT_EQ(montagem.LinhasFicha[montagem.LinhaDoItem(3)].Coluna(1).captacao, CaptacaoFormula);
    EXPECT_EQ(Moeda::DeTexto(Celula(montagem, 1, 2))->Formata(2), "1.000,00");
}

TEST_F(JanelaPlanos, ANewPlanStoresTheGridsValues) {
    frmRET_CalculoImposto janela;
    FichaEmMontagem &montagem = janela.Montagem();
    Ativa(janela);
    Clica(janela.cmdIncluir);
    EXPECT_FALSE(janela.Picture1->isEnabled()); // until a box is ticked
    janela.TDBTNo_Identificacao_Plano->setText("PLANO B");
    janela.TDBNNu_Planos->setText("3");
    QTest::mouseClick(janela.chkIn_Pessoa_Fisica, Qt::LeftButton);
    EXPECT_TRUE(janela.Picture1->isEnabled());
    // Writes straight into the grid's array, as an edit would leave it. Column 4 is the third
    // quarter, so item 1 goes to Linha_15 (1 + 2 x 7), and 300,00 is stored as 3000000.
    montagem.ArrayGrid(montagem.LinhaDoItem(1), 4) = "300,00";
    Clica(janela.cmdOk);
    // No box is expected. Reporting each one by its text tells why Ok refused, which an empty
    // comparison of codes would not.
    for (const auto &c : caixa.exibidas)
        ADD_FAILURE() << c.texto.toStdString();
    EXPECT_EQ(ValorUnico("SELECT Linha_15 FROM PJ_CALCULO_RET WHERE No_Identificacao_Plano = "
                         "'PLANO B'")
                  .toLongLong(),
              3000000);
    EXPECT_EQ(
        ValorUnico("SELECT N FROM PJ_CALCULO_RET WHERE No_Identificacao_Plano = 'PLANO B'").toInt(),
        1); // no sponsor sorts first
}

TEST_F(JanelaPlanos, TheEnginesRefreshLoadsThePlanAgain) {
    // Registers the record windows for this test, before the engine's refresh is asked for;
    // TearDown removes the plan loader again.
    RegistraJanelasRegistros();
    frmRET_CalculoImposto janela;
    FichaEmMontagem &montagem = janela.Montagem();
    Ativa(janela);
    // A value that exists only in the array and not in the table. The refresh must replace it with
    // the stored 1.000,00, which also means that a refresh discards unsaved entries.
    montagem.ArrayGrid(montagem.LinhaDoItem(1), 2) = "5,00";
    Atualiza_Ficha_Corrente(janela.TDBGrid1);
    EXPECT_EQ(Moeda::DeTexto(Celula(montagem, 1, 2))->Formata(2), "1.000,00");
}

// While a plan is changed the description widens to its 8129.764 twips where the window has the
// room (here 1300 pixels wide), and in a narrower window (as in a sheet area at 1024 x 768) only
// as far as the first quarter's column stays whole in sight beside it.
TEST_F(JanelaPlanos, DescricaoAlargadaDeixaUmTrimestreAVista) {
    frmRET_CalculoImposto janela;
    janela.resize(1300, 700);
    Ativa(janela);
    // At 96 dpi the full 8129.764 twips come to 542 pixels.
    const auto twips = [&](double t) { return qRound(t * janela.logicalDpiX() / 1440); };
    QTableView *valores = janela.TDBGrid1->Valores();
    Clica(janela.cmdAlterar);
    QCoreApplication::processEvents();
    EXPECT_EQ(janela.TDBGrid1->Fixa()->columnWidth(0), twips(8129.764));
    janela.resize(660, 700);
    // Handling the resize can give rise to further events, so a second round is run before the
    // widths are read.
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    EXPECT_LT(janela.TDBGrid1->Fixa()->columnWidth(0), twips(8129.764));
    // Column 2 is the first quarter. Its right edge must lie within the visible part of the value
    // grid, or the user would type into a column cut off at the side.
    EXPECT_LE(valores->columnViewportPosition(2) + valores->columnWidth(2),
              valores->viewport()->width());
    Clica(janela.cmdCancelar);
    // Back in the list the description gives up the width of three columns of 1679.811 twips:
    // 8129.764 - 5039.433 = 3090.331, or 206 pixels at 96 dpi. This holds in the narrow window as
    // well.
    EXPECT_EQ(janela.TDBGrid1->Fixa()->columnWidth(0), twips(8129.764 - 3 * 1679.811));
}

} // namespace
