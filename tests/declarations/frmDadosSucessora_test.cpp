/*
 * Drives the window frmDadosSucessora, a grid of successors with an edit panel, over
 * PJ_DADOS_SUCESSORAS. Incluir or Alterar opens the panel and sets ModoDS, which puts the grid and
 * the surrounding shell out of reach; Ok checks and stores, Cancelar or closing gives up, and
 * ModoDS returns to GRID. Rows are numbered by falling percentage, so the tests read the whole
 * table after a change. The declaration's event must be stored before the window is built, as it
 * decides the titles and whether a percentage exists.
 */
#include "apoioCadastro.h"
#include "support/digitacao.h"

#include "declarations/windows/frmDadosSucessora.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>

using namespace zovi;
using teste::Digita;

namespace {

const QStringList CodigosFicha52 = {"520010", "520020", "520025", "520030", "520040", "520050",
                                    "520060", "520070", "520080", "520085", "520090", "001460"};
const QString Declarante = "11222333000181";
const QString CNPJ_A = "11444777000161";
const QString CNPJ_B = "22222222000191";
const QString CNPJ_C = "33333333000191";
// Shares the root 11444777 with CNPJ_A but is establishment 0002, with check digits that fit that
// number.
const QString Filial = "11444777000242";

class FichaSucessoras : public teste::TesteCadastro {
protected:
    // Must run before the window is built. The event is the one thing that varies, and together
    // with the date it is copied to each successor's row, as the lists compared below show.
    void Declaracao(const QString &evento) {
        chave = CriaDeclaracao({{"Nu_CNPJ", Declarante},
                                {"In_Situacao_Declaracao", "1"},
                                {"In_Evento", evento},
                                {"Da_Evento", "30062005"}});
    }
    // Includes a successor through the edit panel; the boxes shown are left in caixa.
    static void Inclui(frmDadosSucessora &janela, const QString &cnpj, const QString &nome,
                       const QString &percentual) {
        QTest::mouseClick(janela.cmdIncluir, Qt::LeftButton);
        Digita(janela.tdbmNu_CNPJ_Sucessora, cnpj);
        Digita(janela.TDBTNo_Empresarial, nome);
        // An empty percentage means the field is left alone, which the merger test needs because
        // the field is hidden there.
        if (!percentual.isEmpty())
            Digita(janela.TDBNVa_Percentual_Patrimonio_Liquido, percentual);
        QTest::mouseClick(janela.cmdOk, Qt::LeftButton);
    }
    // Gives one string per row with the columns joined by a bar, for example
    // 1|11444777000161|600000|5|30062005, so number, content and order are compared at once.
    QStringList Lista() const {
        return teste::DespejaTabela("PJ_DADOS_SUCESSORAS",
                                    {"N", "Nu_CNPJ_Sucessora", "Va_Percentual_Patrimonio_Liquido",
                                     "In_Evento", "Da_Evento"});
    }
    // The column holds the percentage times 10000, so 60 is stored as 600000. Widening to qint64
    // comes before the product, which therefore cannot overflow an int.
    static QString Percentual(int inteiro) { return QString::number(qint64(inteiro) * 10000); }

    qint64 chave = 0;
};

TEST_F(FichaSucessoras, NumeradasPeloPercentualEmQualquerOrdem) {
    // The same two successors go in from either end; the result must not depend on which came
    // first.
    for (bool maiorPrimeiro : {true, false}) {
        Declaracao("5");
        frmDadosSucessora janela;
        Ativa(janela);
        EXPECT_EQ(janela.lblTitulo1->text(), "Evento: Cisão Total");
        EXPECT_EQ(janela.lblTitulo2->text(), "Data do Evento: 30/06/2005");
        if (maiorPrimeiro) {
            Inclui(janela, CNPJ_A, "SUCESSORA A", "60");
            Inclui(janela, CNPJ_B, "SUCESSORA B", "40");
        } else {
            Inclui(janela, CNPJ_B, "SUCESSORA B", "40");
            Inclui(janela, CNPJ_A, "SUCESSORA A", "60");
        }
        EXPECT_TRUE(caixa.exibidas.isEmpty());
        const QString p60 = Percentual(60), p40 = Percentual(40);
        // The larger share is number 1 in both passes: 60 for A, then 40 for B.
        EXPECT_EQ(Lista(), (QStringList{"1|" + CNPJ_A + "|" + p60 + "|5|30062005",
                                        "2|" + CNPJ_B + "|" + p40 + "|5|30062005"}))
            << maiorPrimeiro;
        EXPECT_EQ(ModoDS, "GRID");
        EXPECT_TRUE(ambiente.habilitado);
        // The next pass creates another declaration, and the list is read without naming one, so
        // rows left here would appear in it.
        Executa("DELETE FROM PJ_DADOS_SUCESSORAS");
    }
}

TEST_F(FichaSucessoras, AlterarOPercentualTrocaAOrdem) {
    Declaracao("6");
    frmDadosSucessora janela;
    Ativa(janela);
    Inclui(janela, CNPJ_A, "SUCESSORA A", "60");
    Inclui(janela, CNPJ_B, "SUCESSORA B", "40");
    QTableView *grade = janela.TDBGDados_Sucessora;
    // Row 1 is the second successor. Making it current must fill the panel, which is what Alterar
    // then edits.
    grade->setCurrentIndex(grade->model()->index(1, 2));
    EXPECT_EQ(janela.TDBTNo_Empresarial->text(), "SUCESSORA B");
    // The grid shows formatted values: the CNPJ with its mask and 400000 as 40,00.
    EXPECT_EQ(grade->model()->index(1, 1).data().toString(), "22.222.222/0001-91");
    EXPECT_EQ(grade->model()->index(1, 3).data().toString(), "40,00");

    QTest::mouseClick(janela.cmdAlterar, Qt::LeftButton);
    EXPECT_EQ(ModoDS, "ALTERAR");
    EXPECT_FALSE(ambiente.habilitado);
    Digita(janela.TDBNVa_Percentual_Patrimonio_Liquido, "70");
    QTest::mouseClick(janela.cmdOk, Qt::LeftButton);
    EXPECT_TRUE(caixa.exibidas.isEmpty());
    // Raising B from 40 to 70 puts it above A's 60, so the two exchange numbers, and the grid must
    // show the new order without being reopened.
    EXPECT_EQ(Lista(), (QStringList{"1|" + CNPJ_B + "|" + Percentual(70) + "|6|30062005",
                                    "2|" + CNPJ_A + "|" + Percentual(60) + "|6|30062005"}));
    EXPECT_EQ(grade->model()->index(0, 0).data().toInt(), 1);
    EXPECT_EQ(grade->model()->index(0, 2).data().toString(), "SUCESSORA B");
}

TEST_F(FichaSucessoras, IncluindoOAmbienteFicaDesabilitado) {
    Declaracao("5");
    frmDadosSucessora janela;
    Ativa(janela);
    // With no successor there is nothing to edit: the panel and Alterar are disabled until Incluir
    // is pressed.
    EXPECT_FALSE(janela.Picture3->isEnabled());
    EXPECT_FALSE(janela.cmdAlterar->isEnabled());
    QTest::mouseClick(janela.cmdIncluir, Qt::LeftButton);
    EXPECT_EQ(ModoDS, "INCLUIR");
    EXPECT_TRUE(RegistroEmEdicao()); // the main window refuses to close
    EXPECT_FALSE(ambiente.habilitado);
    EXPECT_TRUE(janela.Picture3->isEnabled());
    EXPECT_FALSE(janela.PicGrid->isEnabled());
    EXPECT_TRUE(janela.cmdOk->isVisible());
    EXPECT_FALSE(janela.cmdIncluir->isVisible());
    EXPECT_TRUE(janela.tdbmNu_CNPJ_Sucessora->hasFocus());
    EXPECT_EQ(janela.TDBNVa_Percentual_Patrimonio_Liquido->text(), "0,00");

    // A refusal keeps the shell disabled: the box was shown in the edit mode.
    QTest::mouseClick(janela.cmdOk, Qt::LeftButton);
    // Ok on an untouched panel stops at the missing CNPJ; the other empty fields raise no code of
    // their own.
    EXPECT_EQ(CodigosMostrados(CodigosFicha52), QStringList{"520010"});
    EXPECT_FALSE(ambiente.habilitado);
    EXPECT_EQ(ModoDS, "INCLUIR");

    QTest::mouseClick(janela.cmdCancelar, Qt::LeftButton);
    EXPECT_EQ(ModoDS, "GRID");
    EXPECT_FALSE(RegistroEmEdicao());
    EXPECT_TRUE(ambiente.habilitado);
    EXPECT_TRUE(Lista().isEmpty());
}

TEST_F(FichaSucessoras, CNPJRecusadoAoSair) {
    Declaracao("5");
    frmDadosSucessora janela;
    Ativa(janela);
    // Stored first so that the third case below, the same CNPJ again, has something to repeat.
    Inclui(janela, CNPJ_A, "SUCESSORA A", "60");
    struct Caso {
        QString cnpj, codigo;
    } casos[] = {{Filial, "520025"}, {"11444777000162", "520020"}, {CNPJ_A, "520040"}};
    QTest::mouseClick(janela.cmdIncluir, Qt::LeftButton);
    for (const auto &c : casos) {
        caixa.exibidas.clear();
        Digita(janela.tdbmNu_CNPJ_Sucessora, c.cnpj);
        QTest::keyClick(janela.tdbmNu_CNPJ_Sucessora, Qt::Key_Return); // Enter moves on as Tab
        EXPECT_EQ(CodigosMostrados(CodigosFicha52), QStringList{c.codigo}) << c.cnpj.toStdString();
        EXPECT_EQ(caixa.exibidas.value(0).estilo, Caixa::Critico);
        EXPECT_TRUE(janela.tdbmNu_CNPJ_Sucessora->hasFocus());
        // These are the mask's separators around no digits. A new row has no earlier CNPJ to go
        // back to, so the field is emptied.
        EXPECT_EQ(janela.tdbmNu_CNPJ_Sucessora->text(), "../-"); // nothing accepted yet
    }
    // Cancelar while the input holds a refused CNPJ closes the edit without a message.
    caixa.exibidas.clear();
    Digita(janela.tdbmNu_CNPJ_Sucessora, Filial);
    // The press on Cancelar takes place with the invalid CNPJ still typed; the check made on
    // leaving must not get in its way.
    QTest::mouseClick(janela.cmdCancelar, Qt::LeftButton);
    EXPECT_TRUE(caixa.exibidas.isEmpty());
    EXPECT_EQ(ModoDS, "GRID");
}

TEST_F(FichaSucessoras, ChecagensDoOk) {
    Declaracao("5");
    frmDadosSucessora janela;
    Ativa(janela);
    // Each row holds one fault, with the code expected and the field that must receive the focus.
    // The table points at widgets, so it has to come after the window.
    struct Caso {
        QString cnpj, nome, percentual;
        QStringList codigos;
        QWidget *foco;
    } casos[] = {
        {Declarante, "PROPRIA", "10", {"520030"}, janela.tdbmNu_CNPJ_Sucessora},
        {CNPJ_A, "", "10", {"520050"}, janela.TDBTNo_Empresarial},
        {CNPJ_A, "AB", "10", {"520060"}, janela.TDBTNo_Empresarial},
        {CNPJ_A, "12345", "10", {"520070"}, janela.TDBTNo_Empresarial},
        {CNPJ_A, "SUCESSORA", "0", {"520080"}, janela.TDBNVa_Percentual_Patrimonio_Liquido},
        {CNPJ_A, "SUCESSORA", "100", {"520090"}, janela.TDBNVa_Percentual_Patrimonio_Liquido},
        // A malformed amount (the point typed becomes a comma) is refused as such.
        {CNPJ_A, "SUCESSORA", "12,34.5", {"520085"}, janela.TDBNVa_Percentual_Patrimonio_Liquido},
    };
    // Pressed once for the whole table: a refusal leaves the inclusion open, so each pass types
    // over the same panel.
    QTest::mouseClick(janela.cmdIncluir, Qt::LeftButton);
    for (const auto &c : casos) {
        caixa.exibidas.clear();
        Digita(janela.tdbmNu_CNPJ_Sucessora, c.cnpj);
        Digita(janela.TDBTNo_Empresarial, c.nome);
        Digita(janela.TDBNVa_Percentual_Patrimonio_Liquido, c.percentual);
        QTest::mouseClick(janela.cmdOk, Qt::LeftButton);
        EXPECT_EQ(CodigosMostrados(CodigosFicha52), c.codigos) << c.nome.toStdString();
        EXPECT_TRUE(c.foco->hasFocus()) << c.nome.toStdString();
        // Together with the empty list at the end, this shows that both limits are shut out:
        // neither 0 nor 100 percent is accepted in this event.
        EXPECT_EQ(ModoDS, "INCLUIR");
    }
    EXPECT_TRUE(Lista().isEmpty());
}

TEST_F(FichaSucessoras, FusaoTemUmaSoSucessoraSemPercentual) {
    Declaracao("2");
    frmDadosSucessora janela;
    Ativa(janela);
    // Event 2 has no shares to divide, so both the field and the grid's column for them are
    // hidden.
    EXPECT_TRUE(janela.TDBNVa_Percentual_Patrimonio_Liquido->isHidden());
    EXPECT_TRUE(janela.TDBGDados_Sucessora->isColumnHidden(3));
    Inclui(janela, CNPJ_A, "SUCESSORA A", "");
    EXPECT_TRUE(caixa.exibidas.isEmpty());
    // The missing percentage is stored as 0, and it is not refused with 520080 as in a split.
    EXPECT_EQ(Lista(), QStringList{"1|" + CNPJ_A + "|0|2|30062005"});
    // One successor is all this event takes, so Incluir closes as soon as it is stored.
    EXPECT_FALSE(janela.cmdIncluir->isEnabled());

    // No to the deletion still frees Incluir, but a second CNPJ is refused on leaving it.
    caixa.Responde(Caixa::RespNao);
    QTest::mouseClick(janela.cmdExcluir, Qt::LeftButton);
    EXPECT_EQ(CodigosMostrados(CodigosFicha52), QStringList{"001460"});
    EXPECT_EQ(caixa.exibidas.value(0).estilo, Caixa::SimNao | Caixa::Pergunta);
    EXPECT_TRUE(janela.cmdIncluir->isEnabled());
    caixa.exibidas.clear();
    QTest::mouseClick(janela.cmdIncluir, Qt::LeftButton);
    Digita(janela.tdbmNu_CNPJ_Sucessora, CNPJ_B);
    QTest::keyClick(janela.tdbmNu_CNPJ_Sucessora, Qt::Key_Tab);
    // The same code as for a repeated CNPJ, although this number is a different one: here it is
    // the second successor itself that is refused.
    EXPECT_EQ(CodigosMostrados(CodigosFicha52), QStringList{"520040"});
    QTest::mouseClick(janela.cmdCancelar, Qt::LeftButton);

    caixa.exibidas.clear();
    // The answer is set before the click because the box opens and is answered while mouseClick is
    // still running.
    caixa.Responde(Caixa::RespSim);
    QTest::mouseClick(janela.cmdExcluir, Qt::LeftButton);
    EXPECT_TRUE(Lista().isEmpty());
    EXPECT_TRUE(janela.cmdIncluir->isEnabled());
    EXPECT_FALSE(janela.cmdExcluir->isEnabled());
    EXPECT_FALSE(janela.cmdAlterar->isEnabled());
}

TEST_F(FichaSucessoras, ExcluirRenumeraEFicaNaSegunda) {
    Declaracao("5");
    frmDadosSucessora janela;
    Ativa(janela);
    Inclui(janela, CNPJ_A, "SUCESSORA A", "50");
    Inclui(janela, CNPJ_B, "SUCESSORA B", "30");
    Inclui(janela, CNPJ_C, "SUCESSORA C", "20");
    QTableView *grade = janela.TDBGDados_Sucessora;
    // Selects A, the largest share, so that the deletion has to renumber the other two.
    grade->setCurrentIndex(grade->model()->index(0, 2));
    caixa.Responde(Caixa::RespSim);
    QTest::mouseClick(janela.cmdExcluir, Qt::LeftButton);
    // B moves from 2 to 1 and C from 3 to 2, leaving no gap in the numbers.
    EXPECT_EQ(Lista(), (QStringList{"1|" + CNPJ_B + "|" + Percentual(30) + "|5|30062005",
                                    "2|" + CNPJ_C + "|" + Percentual(20) + "|5|30062005"}));
    // After the deletion the second row is current, not the first, and the panel must follow it to
    // C.
    EXPECT_EQ(grade->currentIndex().row(), 1);
    EXPECT_EQ(janela.TDBTNo_Empresarial->text(), "SUCESSORA C");
}

TEST_F(FichaSucessoras, FecharNoMeioDaInclusaoLiberaOAmbiente) {
    Declaracao("5");
    {
        // The block destroys the window before the checks, which look at state that outlives it:
        // ModoDS, the shell and the table.
        frmDadosSucessora janela;
        Ativa(janela);
        QTest::mouseClick(janela.cmdIncluir, Qt::LeftButton);
        Digita(janela.tdbmNu_CNPJ_Sucessora, CNPJ_A);
        // Ok was not pressed, so closing counts as giving up: the typed CNPJ is not stored.
        // Without the return to GRID the shell would stay disabled with no window left to free it.
        janela.close();
    }
    EXPECT_EQ(ModoDS, "GRID");
    EXPECT_TRUE(ambiente.habilitado);
    EXPECT_TRUE(Lista().isEmpty());
}

} // namespace
