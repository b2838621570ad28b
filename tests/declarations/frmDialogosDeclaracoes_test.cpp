// The open, delete, confirmation and comparison windows, driven offscreen.
#include "apoioDeclaracoes.h"

#include "declarations/exclusaoDeclaracoes.h"
#include "declarations/windows/frmAbrir_Decla.h"
#include "declarations/windows/frmConfirmaExclusao.h"
#include "declarations/windows/frmExcluir_Decla.h"
#include "declarations/windows/frmResumo.h"
#include "store/mensagens.h"
#include "support/declaracoesTeste.h"

#include <QApplication>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QTimer>

using namespace zovi;

namespace {

// Fixture for the declaration windows: tests seed rows with Insere, build a window, and look its
// widgets up by object name. A modal confirmation blocks the click that opens it, so its answers
// must be queued with QuandoModal before that click.
class DialogosDeclaracoes : public teste::TesteCriacao {
protected:
    // Inserts through the shared helper, then overwrites the columns the lists depend on and
    // returns the row's key. operacao and excluida go to the helper as they are; with both left at
    // 0 the row appears in the open list.
    static qint64 Insere(const QString &nome, const QString &situacao, const QString &retificadora,
                         int operacao = 0, qint64 excluida = 0) {
        const qint64 chave = teste::InsereDeclaracao(operacao, excluida);
        Executa("UPDATE DECLARACAO SET No_Nome_Empresarial = ?, In_Situacao_Declaracao = ?, "
                "In_Retificadora = ?, In_Evento = '0', Da_Evento = '00000000' WHERE "
                "In_Declaracao = ?",
                {nome, situacao, retificadora, chave});
        return chave;
    }
    // Reads the model, not the painted view, so the result follows the model's row order even for
    // a window never shown. Columns 1 to 3 are joined with bars, as in "ALFA|Original|2004";
    // column 0 is left out.
    static QStringList LinhasGrade(QTableView *grade) {
        QStringList linhas;
        auto *modelo = grade->model();
        for (int linha = 0; linha < modelo->rowCount(); ++linha)
            linhas.append(modelo->index(linha, 1).data().toString() + "|" +
                          modelo->index(linha, 2).data().toString() + "|" +
                          modelo->index(linha, 3).data().toString());
        return linhas;
    }
    static void Clica(QTableView *grade, int linha) {
        // visualRect answers in viewport coordinates, which is why the click goes to the viewport
        // and not to the view itself.
        const QRect area = grade->visualRect(grade->model()->index(linha, 1));
        QTest::mouseClick(grade->viewport(), Qt::LeftButton, {}, area.center());
    }
    // Runs the action once the next modal window is up.
    static void QuandoModal(std::function<void(QWidget *)> acao) {
        // The zero timer fires in the event loop the modal window runs, so this must be called
        // before the click that opens it. The action is captured by value because this function
        // returns before it runs; locals the action holds by reference stay alive, since the test
        // is still waiting inside that click.
        QTimer::singleShot(0, [acao] {
            QWidget *janela = QApplication::activeModalWidget();
            ASSERT_NE(janela, nullptr);
            acao(janela);
        });
    }
    static void Aperta(QWidget *janela, const QString &nome) {
        // Both type and object name must match. The assertion leaves just this helper, so after a
        // missing button the caller goes on with its next step.
        auto *botao = janela->findChild<QPushButton *>(nome);
        ASSERT_NE(botao, nullptr) << nome.toStdString();
        botao->click();
    }

    // The open dialog's answer unset, as at the program's start.
    void SetUp() override {
        teste::TesteCriacao::SetUp();
        // The flag is a global shared by the tests, so one that confirmed an opening would
        // otherwise decide the starting state of the next.
        AbrirConfirmado = false;
    }
    void TearDown() override {
        AbrirConfirmado = false;
        teste::TesteCriacao::TearDown();
    }
};

// Seven rows go in and four come out. BETA's three show the order: name first, then Original
// before Retificadora, then the year, so Original 2005 comes ahead of Retificadora 2004. The
// situation "0" reads as 2004 and "1" as 2005.
TEST_F(DialogosDeclaracoes, AbrirListaSoAsListadasNaOrdemDaEmpresa) {
    Insere("BETA", "1", "0");
    Insere("BETA", "0", "1");
    Insere("BETA", "0", "0");
    Insere("ALFA", "0", "0");
    // These three are hidden by the last two arguments alone: operation 1, operation 999 with
    // exclusion 4, and operation 0 with exclusion 3.
    Insere("OCULTA IMPORTACAO", "0", "0", 1);
    Insere("OCULTA SUBSTITUIDA", "0", "0", 999, 4);
    Insere("OCULTA EXCLUSAO", "0", "0", 0, 3);
    frmAbrir_Decla janela;
    auto *grade = janela.findChild<QTableView *>("grdAbrir");
    ASSERT_NE(grade, nullptr);
    EXPECT_EQ(LinhasGrade(grade), (QStringList{"ALFA|Original|2004", "BETA|Original|2004",
                                               "BETA|Original|2005", "BETA|Retificadora|2004"}));
    EXPECT_EQ(janela.windowTitle(), "Abrir Declaração");
}

TEST_F(DialogosDeclaracoes, DuploCliqueNaLinhaAbreNoCabecalhoNao) {
    Insere("ALFA", "0", "0");
    const qint64 beta = Insere("BETA", "0", "0");
    frmAbrir_Decla janela;
    janela.show();
    auto *grade = janela.findChild<QTableView *>("grdAbrir");
    // Five pixels inside the header section of column 1, a point that belongs to the header and to
    // no row.
    const QPoint cabecalho = QPoint(grade->horizontalHeader()->sectionViewportPosition(1) + 5, 5);
    QTest::mouseClick(grade->horizontalHeader()->viewport(), Qt::LeftButton, {}, cabecalho);
    QTest::mouseDClick(grade->horizontalHeader()->viewport(), Qt::LeftButton, {}, cabecalho);
    // Checked before the row is touched, so a header click that opened a declaration can't hide
    // behind the later success.
    EXPECT_TRUE(janela.isVisible());
    EXPECT_FALSE(AbrirConfirmado);

    // Row 1 is BETA, because ALFA sorts ahead of it.
    const QRect area = grade->visualRect(grade->model()->index(1, 1));
    // Qt's item views take a double click on an item that wasn't pressed before as a mere press,
    // so a single click goes first.
    QTest::mouseClick(grade->viewport(), Qt::LeftButton, {}, area.center());
    QTest::mouseDClick(grade->viewport(), Qt::LeftButton, {}, area.center());
    EXPECT_TRUE(AbrirConfirmado);
    EXPECT_EQ(janela.result(), QDialog::Accepted);
    EXPECT_EQ(RegDeclaracao.In_Declaracao, beta);
    EXPECT_EQ(RegDeclaracao.No_Nome_Empresarial.semBrancos(), "BETA");
}

TEST_F(DialogosDeclaracoes, EscFechaSemMudarADeclaracaoCorrente) {
    Insere("ALFA", "0", "0");
    // Starts as true so that the false expected below proves the window cleared it, and isn't just
    // the value left by SetUp.
    AbrirConfirmado = true;
    frmAbrir_Decla janela;
    janela.show();
    QTest::keyClick(janela.findChild<QTableView *>("grdAbrir"), Qt::Key_Escape);
    EXPECT_FALSE(AbrirConfirmado);
    EXPECT_FALSE(janela.isVisible());
    // Equal to a default-built record: nothing was loaded on the way out.
    EXPECT_EQ(RegDeclaracao, TypeDeclaracao());

    frmAbrir_Decla outra;
    outra.show();
    // Return on the grid opens its current row with no click before it, so the window must come up
    // with a row already current.
    QTest::keyClick(outra.findChild<QTableView *>("grdAbrir"), Qt::Key_Return);
    EXPECT_TRUE(AbrirConfirmado);
    EXPECT_EQ(RegDeclaracao.No_Nome_Empresarial.semBrancos(), "ALFA");
}

// The order of the clicks rules the order of the questions. Rows 2, 0 and 1 are C, A and B; the
// answers no, yes, no then keep C, delete A and keep B, which with the unselected D leaves B, C
// and D.
TEST_F(DialogosDeclaracoes, ExcluirTresSelecionadasRespondendoNaoSimNao) {
    const qint64 a = Insere("A", "0", "0");
    const qint64 b = Insere("B", "0", "0");
    const qint64 c = Insere("C", "0", "0");
    Insere("D", "0", "0");
    frmExcluir_Decla janela;
    janela.show();
    auto *grade = janela.findChild<QTableView *>("grdExcluir");
    auto *ok = janela.findChild<QPushButton *>("cmdOk");
    EXPECT_FALSE(ok->isEnabled());
    // Plain clicks with no modifier key add up here; each one joins the selection instead of
    // replacing it.
    Clica(grade, 2);
    Clica(grade, 0);
    Clica(grade, 1);
    EXPECT_EQ(janela.Selecao().Chaves(), (QList<qint64>{c, a, b}));
    EXPECT_TRUE(ok->isEnabled());

    QStringList nomes;
    // One confirmation window serves all three declarations. The name is read before each answer,
    // because pressing a button moves the window on to the next declaration.
    QuandoModal([&](QWidget *confirmacao) {
        EXPECT_TRUE(confirmacao->findChild<QWidget *>("picBotoes_1")->isVisible());
        EXPECT_FALSE(confirmacao->findChild<QWidget *>("picBotoes_0")->isVisible());
        for (const char *botao : {"cmdNao_1", "cmdSim_1", "cmdNao_1"}) {
            nomes.append(confirmacao->findChild<QLabel *>("lblNome")->text());
            Aperta(confirmacao, botao);
        }
    });
    ok->click();
    // Read after the click returns, which happens once the confirmation has closed.
    EXPECT_EQ(QtdSelecionadas, 3);
    EXPECT_EQ(nomes, (QStringList{"C", "A", "B"}));
    EXPECT_EQ(teste::DespejaTabela("DECLARACAO", {"No_Nome_Empresarial"}),
              (QStringList{"B", "C", "D"}));
    EXPECT_TRUE(janela.isVisible());
    // The list stays open and is reloaded with the survivors; the selection is emptied, so OK is
    // disabled again and the first row is current.
    EXPECT_EQ(LinhasGrade(grade).size(), 3);
    EXPECT_TRUE(janela.Selecao().Chaves().isEmpty());
    EXPECT_FALSE(ok->isEnabled());
    EXPECT_EQ(grade->currentIndex().row(), 0);
}

TEST_F(DialogosDeclaracoes, UmaSoSelecionadaOfereceSoSimENaoEExcluirTudoFechaALista) {
    const qint64 unica = Insere("UNICA", "0", "0");
    // Makes the declaration about to be deleted the current one, so that the zero expected at the
    // end shows the deletion let go of it.
    RegDeclaracao.In_Declaracao = unica;
    frmExcluir_Decla janela;
    janela.show();
    Clica(janela.findChild<QTableView *>("grdExcluir"), 0);
    QuandoModal([&](QWidget *confirmacao) {
        // A single selection brings up panel 0, where several bring up panel 1.
        EXPECT_TRUE(confirmacao->findChild<QWidget *>("picBotoes_0")->isVisible());
        EXPECT_FALSE(confirmacao->findChild<QWidget *>("picBotoes_1")->isVisible());
        EXPECT_EQ(confirmacao->findChild<QLabel *>("lblEliminar")->text(), "Confirma exclusão?");
        EXPECT_EQ(confirmacao->findChild<QLabel *>("lblCGC")->text(), "11.222.333/0001-81");
        // The program's title, and no empty bar above the data until a deletion runs.
        EXPECT_EQ(confirmacao->windowTitle(), "ZOVI 2005");
        EXPECT_FALSE(confirmacao->findChild<QWidget *>("prgExcluir")->isVisible());
        QTest::keyClick(confirmacao, Qt::Key_Escape); // does nothing
        EXPECT_TRUE(confirmacao->isVisible());
        QTest::keyClick(confirmacao, Qt::Key_Return); // "&Sim"
    });
    janela.findChild<QPushButton *>("cmdOk")->click();
    EXPECT_EQ(Linhas("DECLARACAO"), 0);
    EXPECT_EQ(RegDeclaracao.In_Declaracao, 0);
    // With no declaration left to list, the window closes by itself, unlike the cases where some
    // remain.
    EXPECT_FALSE(janela.isVisible());
}

// The list's own button is a toggle: the first click marks all three rows, the second clears them
// and disables OK, the third marks them again. In the confirmation, no keeps A and the answer for
// all then deletes B and C without further questions.
TEST_F(DialogosDeclaracoes, TodasNaConfirmacaoDepoisDeUmNao) {
    for (const char *nome : {"A", "B", "C"})
        Insere(nome, "0", "0");
    frmExcluir_Decla janela;
    janela.show();
    auto *grade = janela.findChild<QTableView *>("grdExcluir");
    auto *todas = janela.findChild<QPushButton *>("cmdTodas");
    todas->click();
    EXPECT_EQ(grade->selectionModel()->selectedRows().size(), 3);
    EXPECT_EQ(janela.Selecao().Chaves().size(), 3);
    todas->click();
    EXPECT_TRUE(grade->selectionModel()->selectedRows().isEmpty());
    EXPECT_FALSE(janela.findChild<QPushButton *>("cmdOk")->isEnabled());
    todas->click();

    QuandoModal([&](QWidget *confirmacao) {
        // The answer for all covers the declaration on show and those after it, and doesn't go
        // back to A, already refused.
        Aperta(confirmacao, "cmdNao_1");
        Aperta(confirmacao, "cmdTodas");
    });
    janela.findChild<QPushButton *>("cmdOk")->click();
    EXPECT_EQ(teste::DespejaTabela("DECLARACAO", {"No_Nome_Empresarial"}), QStringList{"A"});
    EXPECT_TRUE(janela.isVisible());
}

// Both ways of saying yes must cope with a failed deletion: one critical box carrying the
// database's text, both rows kept, and the list still open.
TEST_F(DialogosDeclaracoes, ExclusaoQueFalhaMostraOErroEGuardaADeclaracao) {
    for (const char *botao : {"cmdSim_1", "cmdTodas"}) {
        SCOPED_TRACE(botao);
        // Empties what the previous round left. It works because the trigger, which aborts
        // deletions, is created after this line and dropped at the end of the round.
        Executa("DELETE FROM DECLARACAO");
        for (const char *nome : {"A", "B"})
            Insere(nome, "0", "0");
        Executa("CREATE TRIGGER trava BEFORE DELETE ON DECLARACAO BEGIN "
                "SELECT RAISE(ABORT, 'travada'); END");
        // The boxes pile up across rounds, and the count below must see this round's alone.
        caixa.exibidas.clear();
        frmExcluir_Decla janela;
        janela.show();
        janela.findChild<QPushButton *>("cmdTodas")->click();
        // One press is enough for the click on OK to return, so the failure itself ends the
        // confirmation.
        QuandoModal([&](QWidget *confirmacao) { Aperta(confirmacao, botao); });
        janela.findChild<QPushButton *>("cmdOk")->click();
        // Two declarations are marked but one box is expected: the first failure stops the run.
        ASSERT_EQ(caixa.exibidas.size(), 1);
        EXPECT_EQ(caixa.exibidas[0].estilo, Caixa::Critico);
        EXPECT_TRUE(caixa.exibidas[0].texto.contains("travada"))
            << caixa.exibidas[0].texto.toStdString();
        EXPECT_EQ(Linhas("DECLARACAO"), 2);
        EXPECT_TRUE(janela.isVisible());
        Executa("DROP TRIGGER trava");
    }
}

// Cancelling isn't an undo. A was deleted by the yes before it and stays deleted; B and C, not yet
// answered, are kept.
TEST_F(DialogosDeclaracoes, CancelarNaConfirmacaoGuardaAsRestantes) {
    for (const char *nome : {"A", "B", "C"})
        Insere(nome, "0", "0");
    frmExcluir_Decla janela;
    janela.show();
    janela.findChild<QPushButton *>("cmdTodas")->click();
    QuandoModal([&](QWidget *confirmacao) {
        Aperta(confirmacao, "cmdSim_1");
        Aperta(confirmacao, "cmdCancelar");
    });
    janela.findChild<QPushButton *>("cmdOk")->click();
    EXPECT_EQ(teste::DespejaTabela("DECLARACAO", {"No_Nome_Empresarial"}), (QStringList{"B", "C"}));
}

TEST_F(DialogosDeclaracoes, ResumoMostraOsDoisLadosEGuardaOBotao) {
    // This shared array carries the window's input and its answer, so it is emptied first and
    // filled before the window is built.
    aNovaResumo = {};
    // The first line becomes the title and the rest the body. The blanks before "linha 1" and the
    // closing line break don't reach the label.
    aNovaResumo[ResumoNova] = "Titulo nova\r\n  linha 1\r\nlinha 2\r\n";
    aNovaResumo[ResumoExistente] = "Titulo existente\r\nlinha A\r\n";
    aNovaResumo[ResumoMensagemSuperior] = "000190";
    aNovaResumo[ResumoPainel] = "1";
    aNovaResumo[ResumoMensagemInferior] = "000195";
    aNovaResumo[ResumoIdentificacao] = "11.222.333/0001-81";
    aNovaResumo[ResumoBotaoMeio] = "A&lterar";
    frmResumo janela;
    // Right after construction the answer reads "0", before a button has been pressed.
    EXPECT_EQ(aNovaResumo[ResumoResposta], "0");
    const auto texto = [&](const char *nome) { return janela.findChild<QLabel *>(nome)->text(); };
    EXPECT_EQ(texto("lblIdentNova"), "CNPJ: 11.222.333/0001-81");
    EXPECT_EQ(texto("lblTitulo_2"), "Titulo nova");
    EXPECT_EQ(texto("lblTitulo_3"), "Titulo existente");
    EXPECT_EQ(texto("lblCarac_0"), "linha 1\r\nlinha 2");
    EXPECT_EQ(texto("lblCarac_1"), "linha A");
    EXPECT_EQ(texto("lblMsg_0"), TextoMensagem("000190"));
    EXPECT_EQ(texto("lblMsg_1"), TextoMensagem("000195"));
    EXPECT_EQ(janela.findChild<QPushButton *>("cmdBotoes_1")->text(), "A&lterar");
    janela.show();
    // Must come after show(): a child of a hidden window never counts as visible. The "1" given as
    // the panel chooses this group of buttons.
    EXPECT_TRUE(janela.findChild<QWidget *>("PicBotoes_1")->isVisible());
    EXPECT_FALSE(janela.findChild<QWidget *>("PicBotoes_0")->isVisible());
    // Escape leaves the window open, so the caller gets its answer from a button.
    QTest::keyClick(&janela, Qt::Key_Escape);
    EXPECT_TRUE(janela.isVisible());
    Aperta(&janela, "cmdBotoes_0");
    EXPECT_EQ(aNovaResumo[ResumoResposta], RespostaAbrir);
    EXPECT_FALSE(janela.isVisible());
}

TEST_F(DialogosDeclaracoes, ResumoMostraInteirasAsRespostasLongas) {
    // The summary of a taxed declaration with differentiated rates: 27 lines, two of them
    // longer than a column.
    const QString longa1 = "      Op. com P.Vinculada/P.Interposta/País com Trib. Favorecida: NÃO";
    const QString longa2 = "      Autopeças: SIM" + QString(10, ' ') + "      Pneumáticos: NÃO" +
                           QString(10, ' ') + "      Bebidas: NÃO";
    QStringList linhas = {"Refis: NÃO     Paes: NÃO          Retificadora: NÃO", ""};
    for (int i = 2; i < 27; ++i)
        linhas << QString("Linha %1 do resumo: NÃO").arg(i);
    // Replaces lines in place, so the count stays at 27: two to start with and 25 from the loop.
    linhas[12] = longa2;
    linhas[20] = longa1;
    aNovaResumo = {};
    // Joined before the first line is exchanged, so the longer title with the receipt's number
    // goes to the new side alone.
    aNovaResumo[ResumoExistente] = linhas.join("\r\n") + "\r\n";
    // A rectifying declaration's flags carry the number of the receipt it rectifies.
    const QString retificadora =
        "Refis: NÃO     Paes: NÃO          Retificadora: SIM  Nº 35.06.19.74.15-68";
    linhas[0] = retificadora;
    aNovaResumo[ResumoNova] = linhas.join("\r\n") + "\r\n";
    aNovaResumo[ResumoMensagemSuperior] = "000190";
    aNovaResumo[ResumoPainel] = "1";
    aNovaResumo[ResumoMensagemInferior] = "000195";
    frmResumo janela;
    janela.show();
    for (const char *nome : {"lblCarac_0", "lblCarac_1"}) {
        SCOPED_TRACE(nome);
        const QLabel *carac = janela.findChild<QLabel *>(nome);
        // Guards the test itself: on a label wide enough for the longest line, the wrapping checks
        // below would pass without proving anything.
        ASSERT_GT(carac->fontMetrics().horizontalAdvance(longa2), carac->width())
            << "a linha cabe sem quebra: o caso não mostra nada";
        EXPECT_TRUE(carac->wordWrap());
        // heightForWidth gives the height the wrapped text needs at the label's present width;
        // more than the label's height would mean lines cut off at the bottom.
        EXPECT_LE(carac->heightForWidth(carac->width()), carac->height());
        // The body may not run down into the lower message.
        EXPECT_LE(carac->geometry().bottom(),
                  janela.findChild<QLabel *>("lblMsg_1")->geometry().top());
    }
    const QLabel *titulo = janela.findChild<QLabel *>("lblTitulo_2");
    ASSERT_EQ(titulo->text(), retificadora);
    ASSERT_GT(titulo->fontMetrics().horizontalAdvance(retificadora), titulo->width());
    // Whole: on one line as wide as the label, or wrapped as high as it.
    EXPECT_TRUE(titulo->wordWrap() && titulo->heightForWidth(titulo->width()) <= titulo->height())
        << "the receipt's number is cut off";
    EXPECT_LT(titulo->geometry().bottom(), janela.findChild<QLabel *>("lblCarac_0")->y());
    // Still whole on a screen of 1366 x 768.
    EXPECT_LE(janela.frameGeometry().height(), 768);
    EXPECT_LE(janela.frameGeometry().width(), 1366);
    const QWidget *botoes = janela.findChild<QWidget *>("PicBotoes_1");
    EXPECT_LE(botoes->geometry().bottom(), janela.height());
}

} // namespace
