// The window of the foreign-trade operations of sheets 39 and 41.
#include "apoioRegistros.h"

#include "sheets/records/windows/frmTC_ExpImp.h"
#include "widgets/qtComboCodigos.h"

#include <QCheckBox>
#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>

#include <algorithm>
#include <utility>

using namespace zovi;

namespace {

class JanelaOperacoes : public teste::TesteRegistros {
protected:
    // Sends real key presses instead of setting the text, so the handlers that react to typing run
    // as they do for a user. The old content is selected and deleted first, otherwise the new keys
    // would be added to it.
    static void Digita(QLineEdit *campo, const QString &texto) {
        campo->setFocus();
        campo->selectAll();
        QTest::keyClick(campo, Qt::Key_Delete);
        QTest::keyClicks(campo, texto);
    }
    static void Clica(QPushButton *botao) { QTest::mouseClick(botao, Qt::LeftButton); }
};

TEST_F(JanelaOperacoes, ImportsOfGoodsAskTheMethodWithoutTheBox) {
    // The window adapts to the sheet number held in this global, so it is set before the window is
    // built.
    FichaCorrente = "41";
    frmTC_ExpImp janela;
    Ativa(janela);
    EXPECT_EQ(janela.lblTituloForm->text(),
              "Ficha 41 - Operações com Exterior - Importações (Saídas de Divisas)");
    EXPECT_FALSE(janela.picPJEnquadrada->isVisible());
    // Column 6 holds the answer of the arbitration box, which sheet 41 does not show, so the
    // column is hidden with it.
    EXPECT_TRUE(janela.grade->isColumnHidden(6));
    Clica(janela.cmdIncluir);
    EXPECT_EQ(ModoTC, "INCLUIR");
    EXPECT_FALSE(janela.TDBTDescricao->isEnabled()); // no type yet
    // The type decides which fields open. Type 1 opens the product code and the method but keeps
    // the interest closed.
    ASSERT_TRUE(SelecionaCodigoCombo(janela.cmbTipoOperacao, "1"));
    EXPECT_TRUE(janela.TDBMCo_Produto_NCM->isEnabled());
    EXPECT_TRUE(janela.cmbMetodo->isEnabled());
    EXPECT_FALSE(janela.TDBNVa_Juros->isEnabled());
    Digita(janela.TDBTDescricao, "PARAFUSOS");
    Digita(janela.TDBNVa_Total, "100");
    Digita(janela.TDBMCo_Produto_NCM, "01012199");
    // Leaving the product code with Tab is what brings up 410185. It is a notice: the code typed
    // stays in the field.
    QTest::keyClick(janela.TDBMCo_Produto_NCM, Qt::Key_Tab);
    EXPECT_EQ(Textos(), TextosDe({"410185"}));
    EXPECT_EQ(janela.TDBMCo_Produto_NCM->text(), "01012199");
    Digita(janela.TDBMQt_produto_NCM, "3");
    ASSERT_TRUE(SelecionaCodigoCombo(janela.cmbUnidadeMedida, "10"));
    // The notice of the product code is dropped here so that the next comparison sees only what Ok
    // shows.
    caixa.exibidas.clear();
    Clica(janela.cmdOk);
    EXPECT_EQ(Textos(), TextosDe({"410120"}));
    // A refusal by Ok takes the user to the field at fault, here the method that was left
    // unchosen.
    EXPECT_TRUE(janela.cmbMetodo->hasFocus());
    ASSERT_TRUE(SelecionaCodigoCombo(janela.cmbMetodo, "1"));
    // A practised price of 5 against a computed one of 4 brings up 410170, but the row is stored
    // all the same, as the table below shows.
    Digita(janela.TDBNVa_Preco_Medio_Praticado, "5");
    Digita(janela.TDBNVa_Preco_Medio_Apurado, "4");
    caixa.exibidas.clear();
    Clica(janela.cmdOk);
    EXPECT_EQ(Textos(), TextosDe({"410170"}));
    // The unit is chosen by its code 10 but stored by its name, and the first operation of the
    // sheet gets order number 1.
    EXPECT_EQ(teste::DespejaTabela("TC_ENTRADAS_SAIDAS_EXTERIOR",
                                   {"In_Ficha", "Nu_Ordem", "Co_Produto_NCM", "Qt_produto_NCM",
                                    "No_Unidade_Medida"}),
              QStringList{"41|1|01012199|3|QUILOGRAMA LIQUIDO"});
    EXPECT_EQ(janela.grade->model()->index(0, 0).data().toString(), "Bens");
    // The list formats the stored digits for reading: 01012199 appears as 0101.21.99.
    EXPECT_EQ(janela.grade->model()->index(0, 4).data().toString(), "0101.21.99");
    // After saving, the global that marks the current operation of sheet 41 must point to the new
    // row.
    EXPECT_EQ(SeqEntSai41, ValorUnico("SELECT In_Seq_Ent_Sai FROM TC_ENTRADAS_SAIDAS_EXTERIOR"));
}

TEST_F(JanelaOperacoes, ExportsAskTheMethodOnlyWhenTheBoxIsChecked) {
    FichaCorrente = "39";
    frmTC_ExpImp janela;
    Ativa(janela);
    EXPECT_TRUE(janela.picPJEnquadrada->isVisible());
    Clica(janela.cmdIncluir);
    // Type 2 on sheet 39 opens the box but not the method, which follows the box: open when
    // ticked, closed again when unticked.
    ASSERT_TRUE(SelecionaCodigoCombo(janela.cmbTipoOperacao, "2"));
    EXPECT_TRUE(janela.chkAjuste->isEnabled());
    EXPECT_FALSE(janela.cmbMetodo->isEnabled());
    QTest::mouseClick(janela.chkAjuste, Qt::LeftButton);
    EXPECT_TRUE(janela.cmbMetodo->isEnabled());
    QTest::mouseClick(janela.lblchkAjuste, Qt::LeftButton); // the caption clicks the box
    EXPECT_FALSE(janela.chkAjuste->isChecked());
    EXPECT_FALSE(janela.cmbMetodo->isEnabled());
    Digita(janela.TDBTDescricao, "CONSULTORIA");
    Digita(janela.TDBNVa_Total, "250");
    // A new type clears the panel.
    ASSERT_TRUE(SelecionaCodigoCombo(janela.cmbTipoOperacao, "3"));
    // The description typed for type 2 must not be carried into type 3. That is why both the
    // description and the total are typed again before Ok.
    EXPECT_EQ(janela.TDBTDescricao->text(), "");
    Digita(janela.TDBTDescricao, "MARCA");
    Digita(janela.TDBNVa_Total, "250");
    Clica(janela.cmdOk);
    // 390170 is shown and the operation is stored nevertheless, with the unticked box listed as
    // "NÃO".
    EXPECT_EQ(Caixas(), QStringList{"390170"});
    EXPECT_EQ(Conta("TC_ENTRADAS_SAIDAS_EXTERIOR"), 1);
    EXPECT_EQ(janela.grade->model()->index(0, 6).data().toString(), "NÃO");
}

// The list's columns by their twips (a description about four times as wide as the type's, the
// method close to three times), the amounts a sixth of the list each, and every heading whole.
TEST_F(JanelaOperacoes, ListaComAsLargurasDasColunas) {
    for (const char *ficha : {"39", "41"}) {
        FichaCorrente = ficha;
        frmTC_ExpImp janela;
        // The size is fixed before the window is shown, so that the widths which depend on the
        // list's width do not vary with the default size.
        janela.resize(1000, 700);
        Ativa(janela);
        const QTableView *lista = janela.grade;
        const auto largura = [&](int coluna) { return lista->columnWidth(coluna); };
        // There are 1440 twips to the inch, so the pixels depend on the screen: at 96 dpi 5950.236
        // twips are 396.68, rounded to 397.
        const auto twips = [&](double t) { return qRound(t * janela.logicalDpiX() / 1440); };
        EXPECT_EQ(largura(1), twips(5950.236)) << ficha;
        EXPECT_EQ(largura(7), twips(FichaCorrente == "39" ? 4310.236 : 4100.236)) << ficha;
        // Only a lower bound, because the column may be wider than its twips.
        EXPECT_GE(largura(0), twips(1814.74)) << ficha;
        // The sixth is a whole-number division of the list's full width, so the window must round
        // down in the same way.
        for (int coluna : {2, 3, 8})
            EXPECT_EQ(largura(coluna), lista->width() / 6) << ficha << " " << coluna;
        // The amounts must follow a wider window. The events are processed first because the
        // layout and the columns are adjusted only when the resize is handled.
        const int antes = largura(2);
        janela.resize(1300, 700);
        QApplication::processEvents();
        EXPECT_GT(largura(2), antes) << ficha;
        for (int coluna = 0; coluna < lista->model()->columnCount(); ++coluna)
            EXPECT_GE(largura(coluna), lista->horizontalHeader()->sectionSizeHint(coluna))
                << ficha << " " << coluna;
    }
}

// Tab goes through the open fields as they are seen, row by row (the total beside the
// description), then the arbitration box on sheet 39, then Ok and Cancelar.
TEST_F(JanelaOperacoes, TabSegueOsCamposComoSaoVistos) {
    // The two sheets differ in what the tab order has to include: sheet 39 with type 2 also opens
    // the arbitration box, which sheet 41 never shows.
    for (const auto &[ficha, tipo] : {std::pair{"41", "1"}, std::pair{"39", "2"}}) {
        FichaCorrente = ficha;
        frmTC_ExpImp janela;
        janela.resize(1000, 700);
        Ativa(janela);
        Clica(janela.cmdIncluir);
        ASSERT_TRUE(SelecionaCodigoCombo(janela.cmbTipoOperacao, tipo));
        QList<QWidget *> esperados;
        // The expected fields are collected from what is visible and enabled, not from a fixed
        // list, so a field added to the panel is tested without a change here.
        for (QWidget *w : janela.Picture3->findChildren<QWidget *>())
            if (w->isVisible() && w->isEnabled() && (w->focusPolicy() & Qt::TabFocus) &&
                (qobject_cast<QLineEdit *>(w) || qobject_cast<QComboBox *>(w)))
                esperados.append(w);
        // Sorts by top edge and then by left edge. Positions are mapped to the panel because
        // fields may lie in nested containers. Two fields count as one row only when their tops
        // are equal, so a shift of one pixel changes the expected order.
        std::sort(esperados.begin(), esperados.end(), [&janela](QWidget *a, QWidget *b) {
            const QPoint pa = a->mapTo(janela.Picture3, QPoint());
            const QPoint pb = b->mapTo(janela.Picture3, QPoint());
            return std::pair(pa.y(), pa.x()) < std::pair(pb.y(), pb.x());
        });
        // Makes sure the collection really found the fields; with an empty list the comparison
        // would prove nothing.
        ASSERT_TRUE(esperados.contains(janela.TDBNVa_Total)) << ficha;
        if (janela.chkAjuste->isVisible() && janela.chkAjuste->isEnabled())
            esperados << janela.chkAjuste;
        esperados << janela.cmdOk << janela.cmdCancelar;
        QStringList ordem, visitados;
        for (QWidget *w : esperados)
            ordem << w->objectName();
        // The first field gets the focus directly and is noted at once, so the loop starts at 1
        // and presses Tab one time fewer than there are fields.
        esperados.first()->setFocus(Qt::TabFocusReason);
        visitados << QApplication::focusWidget()->objectName();
        for (qsizetype i = 1; i < esperados.size(); ++i) {
            // The key goes to whichever widget has the focus, not to the one expected, so a wrong
            // step shows up in the list of visited names.
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            visitados << QApplication::focusWidget()->objectName();
        }
        EXPECT_EQ(visitados, ordem) << ficha;
        Clica(janela.cmdCancelar);
        caixa.exibidas.clear();
    }
}

// While a record is typed, a field the type leaves closed is drawn grey and an open one white,
// as the user sees them: the grey says that the field takes nothing.
TEST_F(JanelaOperacoes, CampoFechadoPeloTipoFicaCinza) {
    FichaCorrente = "41";
    frmTC_ExpImp janela;
    janela.resize(1000, 700);
    Ativa(janela);
    Clica(janela.cmdIncluir);
    ASSERT_TRUE(SelecionaCodigoCombo(janela.cmbTipoOperacao, "1"));
    const auto fundo = teste::FundoDoCampo;
    // The enabled states are asserted first, so that a colour failure below means wrong painting
    // and not a wrong choice of open fields.
    ASSERT_TRUE(janela.TDBTDescricao->isEnabled());
    ASSERT_FALSE(janela.TDBNVa_Juros->isEnabled());
    ASSERT_FALSE(janela.cmbMoeda->isEnabled());
    EXPECT_EQ(fundo(janela.TDBTDescricao), QColor(Qt::white));
    EXPECT_EQ(fundo(janela.TDBNVa_Juros), QColor(0xC0, 0xC0, 0xC0));
    // For the combo box only "not white" is required, whereas the closed line edit must have the
    // exact grey.
    EXPECT_NE(fundo(janela.cmbMoeda), QColor(Qt::white));
    // A type that opens the interest fields paints them white.
    ASSERT_TRUE(SelecionaCodigoCombo(janela.cmbTipoOperacao, "4"));
    // The type changes within the same inclusion, so the field must be repainted when it opens and
    // not only when the window appears.
    ASSERT_TRUE(janela.TDBNVa_Juros->isEnabled());
    EXPECT_EQ(fundo(janela.TDBNVa_Juros), QColor(Qt::white));
}

} // namespace
