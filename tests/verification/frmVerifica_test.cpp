/*
 * Exercises the window that lists the findings of a verification, and the printing started from
 * it. The fixture replaces the global list of verification steps with a single step that records
 * two errors and one warning, and runs it, so the window opens on known rows. The tests then read
 * its labels and cells, send it clicks and keys, or drive the print box directly with a PDF writer
 * as its device. The steps are put back at the end because they are shared with the other tests of
 * the program.
 */
#include "support/baseTeste.h"
#include "support/casaTemporaria.h"
#include "support/declaracoesTeste.h"
#include "verification/apoioVerificacao.h"

#include "printkit/trabalhosImpressao.h"
#include "printkit/windows/frmImprimir.h"
#include "store/declaracaoCorrente.h"
#include "store/indiceFichas.h"
#include "store/estadoPrograma.h"
#include "verification/verificacao.h"
#include "verification/windows/frmVerifica.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QPdfWriter>
#include <QPrinterInfo>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest/QTest>

using namespace zovi;

namespace {

// The base class supplies the database and caixa, which records the message boxes shown; several
// tests require that there were none.
class JanelaPendencias : public teste::TesteComBase {
protected:
    void SetUp() override {
        teste::TesteComBase::SetUp();
        LimpaDeclaracaoCorrente();
        IndiceFichas = {}; // no sheet to build: the findings are the test's
        RegDeclaracao.In_Declaracao = teste::InsereDeclaracao();
        RegDeclaracao.Nu_CNPJ = "11222333000181";
        RegDeclaracao.In_Situacao_Declaracao = "0";
        RegDeclaracao.In_Retificadora = "1";
        AnoCalendario = "2004";
        AnoExercicio = "2005";
        // Has to come before the loop that empties the steps, as TearDown restores them from this
        // copy.
        originais = PassosVerificacao();
        // Only the findings the test plugs in.
        for (auto &p : PassosVerificacao())
            p.verifica = {};
        const qint64 chave = RegDeclaracao.In_Declaracao;
        // The function runs later, inside VerificaPendencias, so it holds its own copy of the key.
        // In_Mensagem "2" is shown as an error and "4" as a warning.
        teste::DefinePasso("VerificaFicha01", [chave](Progresso &) {
            teste::InserePendencia(chave, {{"Nu_Mensagem", "280010"},
                                           {"In_Mensagem", "2"},
                                           {"Co_Ficha", "28"},
                                           {"No_Pasta", "IPI"},
                                           {"CO_ESTABELECIMENTO", " / 0001-91"},
                                           {"No_Descricao", "Ficha 28 - Estabelecimentos"},
                                           {"No_Mensagem", "Falta o CNPJ."}});
            teste::InserePendencia(chave, {{"Nu_Mensagem", "490010"},
                                           {"In_Mensagem", "2"},
                                           {"Co_Ficha", "49"},
                                           {"No_Pasta", "Sócios"},
                                           {"CO_SEQUENCIA", " Linha 03 "},
                                           {"No_Descricao", "Ficha 49 - Sócios"},
                                           {"No_Mensagem", "CPF inválido."}});
            teste::InserePendencia(chave, {{"Nu_Mensagem", "530010"},
                                           {"In_Mensagem", "4"},
                                           {"Co_Ficha", "53"},
                                           {"No_Pasta", "Informações"},
                                           {"No_Descricao", "Ficha 53"},
                                           {"No_Mensagem", "Confira.\r\nDepois grave."}});
        });
        teste::ProgressoGravado progresso;
        // If the count is wrong the test body is skipped, but TearDown still runs and restores the
        // steps.
        ASSERT_EQ(VerificaPendencias(progresso), 3);
    }
    void TearDown() override {
        PassosVerificacao() = originais;
        LimpaDeclaracaoCorrente();
        teste::TesteComBase::TearDown();
    }
    std::vector<PassoVerificacao> originais;
};

// The first column joins folder and establishment, then the description on a new line. The third
// puts the sequence text, without its outer spaces, above the message, and the line break "\r\n"
// becomes "\n".
TEST_F(JanelaPendencias, MostraTotaisECelulasDasPendencias) {
    frmVerifica janela;
    EXPECT_EQ(janela.PanErro->text(), "Total de Erros - 2");
    EXPECT_EQ(janela.panAviso->text(), "Total de Avisos - 1");
    EXPECT_EQ(janela.PanCgcPend->text(), "11.222.333/0001-81");
    EXPECT_EQ(janela.PanTofgPend->text(), "2004");
    EXPECT_EQ(janela.Pandatapend->text(), "Retificadora");
    QAbstractItemModel *modelo = janela.TDBGrid1->model();
    ASSERT_EQ(modelo->rowCount(), 3);
    EXPECT_EQ(modelo->headerData(2, Qt::Horizontal).toString(), "Descrição ");
    auto celula = [&](int linha, int coluna) {
        return modelo->index(linha, coluna).data().toString();
    };
    EXPECT_EQ(celula(0, 0), "IPI / 0001-91\nFicha 28 - Estabelecimentos");
    EXPECT_EQ(celula(0, 1), "ERRO");
    EXPECT_EQ(celula(0, 2), "Falta o CNPJ.");
    EXPECT_EQ(celula(1, 0), "Sócios\nFicha 49 - Sócios");
    EXPECT_EQ(celula(1, 2), "Linha 03\nCPF inválido.");
    EXPECT_EQ(celula(2, 1), "AVISO");
    EXPECT_EQ(celula(2, 2), "Confira.\nDepois grave.");
    // Multi-line rows are drawn at their full height.
    EXPECT_GT(janela.TDBGrid1->rowHeight(0), janela.fontMetrics().height() * 3 / 2);
}

// Shown, each finding is as tall as its texts in the widths its columns got, not as tall as
// they were before the window had its size.
TEST_F(JanelaPendencias, LinhasNaAlturaDosTextosAoMostrar) {
    frmVerifica janela;
    janela.show();
    // Through the base class because sizeHintForRow is public in QAbstractItemView but protected
    // in QTableView.
    const QAbstractItemView *lista = janela.TDBGrid1;
    for (int linha = 0; linha < janela.TDBGrid1->model()->rowCount(); ++linha)
        EXPECT_EQ(janela.TDBGrid1->rowHeight(linha), lista->sizeHintForRow(linha)) << linha;
}

TEST_F(JanelaPendencias, ImprimirSemImpressoraGravaOPdfEFecharFecha) {
    // With a printer installed the click would not take the path to the PDF file that is tested
    // here.
    if (!QPrinterInfo::availablePrinterNames().isEmpty())
        GTEST_SKIP() << "a printer is installed";
    const teste::CasaTemporaria casa; // where the PDF goes, empty at each run
    frmVerifica janela;
    janela.show();
    // The file is checked right after the click, so the report has to be complete when the click
    // returns.
    QTest::mouseClick(janela.CmdImprimir, Qt::LeftButton);
    EXPECT_EQ(TipoImpressao, Impressao::Pendencias);
    // Without a printer the PDF file is the printer.
    EXPECT_TRUE(caixa.exibidas.isEmpty()) << teste::TextosExibidos(caixa).join("\n").toStdString();
    EXPECT_GT(QFileInfo(casa.Arquivo("Pendencias-11222333000181.pdf")).size(), 0);
    QTest::mouseClick(janela.ComFechar, Qt::LeftButton);
    EXPECT_FALSE(janela.isVisible());
}

// No button is the default: Enter on a finding neither prints nor closes the window.
TEST_F(JanelaPendencias, EnterNaListaNaoImprime) {
    const teste::CasaTemporaria casa;
    frmVerifica janela;
    janela.show();
    // The keys below have to reach a window that is really on screen.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&janela));
    // Focus and a current row put the keys where a user would press them, on a finding.
    janela.TDBGrid1->setFocus();
    janela.TDBGrid1->setCurrentIndex(janela.TDBGrid1->model()->index(1, 0));
    // Qt tells the main key, Return, from the one on the numeric keypad, Enter; a default button
    // would answer to both.
    QTest::keyClick(janela.TDBGrid1, Qt::Key_Return);
    QTest::keyClick(janela.TDBGrid1, Qt::Key_Enter);
    EXPECT_FALSE(QFileInfo::exists(casa.Arquivo("Pendencias-11222333000181.pdf")));
    EXPECT_TRUE(janela.isVisible());
    EXPECT_FALSE(janela.CmdImprimir->isDefault());
}

TEST_F(JanelaPendencias, CaixaDeImpressaoImprimeOTrabalhoEFecha) {
    // Declared before the writer so that the folder outlives it.
    QTemporaryDir pasta;
    QPdfWriter pdf(pasta.filePath("pendencias.pdf"));
    // Set before the box is built, since the box takes its title from the kind of job.
    TipoImpressao = Impressao::Pendencias;
    // Left over on purpose, as if an earlier job had been cancelled: building the box has to clear
    // it, or the new report would stop at once.
    ImpressaoCancelada = true;
    frmImprimir caixaImpressao(&pdf, nullptr);
    EXPECT_EQ(caixaImpressao.windowTitle(), "Impressão de Pendências");
    EXPECT_FALSE(ImpressaoCancelada);
    // Nobody presses a button: the box prints by itself and closes as accepted.
    EXPECT_EQ(caixaImpressao.exec(), QDialog::Accepted);
    EXPECT_TRUE(caixa.exibidas.isEmpty()) << teste::TextosExibidos(caixa).join("\n").toStdString();
    EXPECT_GT(QFileInfo(pasta.filePath("pendencias.pdf")).size(), 0);
}

TEST_F(JanelaPendencias, CancelarNaCaixaParaORelatorio) {
    QTemporaryDir pasta;
    QPdfWriter pdf(pasta.filePath("pendencias.pdf"));
    TipoImpressao = Impressao::Pendencias;
    frmImprimir caixaImpressao(&pdf, nullptr);
    caixaImpressao.show();
    // Esc reaches the box at the report's first yield.
    QMetaObject::invokeMethod(
        &caixaImpressao, [&] { QTest::keyClick(&caixaImpressao, Qt::Key_Escape); },
        Qt::QueuedConnection);
    // Runs the report within this call, so the Esc has to be queued beforehand. Building the box
    // cleared the flag, so a true value afterwards comes from that key.
    caixaImpressao.TmrImpressao_Timer();
    EXPECT_TRUE(ImpressaoCancelada);
    EXPECT_TRUE(caixa.exibidas.isEmpty()) << teste::TextosExibidos(caixa).join("\n").toStdString();
    EXPECT_FALSE(caixaImpressao.isVisible());
}

} // namespace
