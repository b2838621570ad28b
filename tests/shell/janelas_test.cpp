/*
 * Drives the program's dialogs, help and start-up through a real main window and checks what the
 * user would see. The fixture tests work on shared globals such as FichaCorrente, AnoExercicio and
 * RegDeclaracao, so each value has to be set before the window that shows it is built. The help
 * tests go from a sheet or menu action to a topic number, and from that to a page on disk. The
 * last two tests run the whole start from the splash window, after a clean end and after a crash.
 */
#include "shell/apoioShell.h"

#include "app/frmAbertura.h"
#include "app/frmSobre.h"
#include "app/qtInicio.h"
#include "shell/cargaPrincipal.h"
#include "shell/windows/frmJanela_Impeditiva.h"
#include "widgets/qtFormularios.h"

#include <QAction>
#include <QDialog>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QTextBrowser>
#include <QtTest/QTest>

using namespace zovi;

namespace {

// Adds the start-up to the main window fixture. Tests that call Inicia get their window from the
// program's own start, the others from Carrega.
class Janelas : public teste::TesteJanelaPrincipal {
protected:
    // The program's start from the splash window, as a launch from the test's folder runs it.
    void Inicia(frmAbertura &abertura) {
        // Points the start at the test's temporary folder, and only while IniciaPrograma runs, so
        // that later tests do not inherit the variable.
        qputenv("ZOVI2005_DIR", pasta.Caminho().toUtf8());
        abertura.show();
        IniciaPrograma(&abertura);
        qunsetenv("ZOVI2005_DIR");
        janela = JanelaPrincipal();
    }
};

// A fixed dialog nearly as tall as the screen: 500 twips below the middle would put its bottom
// off the screen, so it goes up until it shows whole.
TEST(CentralizaFormulario, DialogoAltoFicaInteiroNaTela) {
    QDialog dialogo;
    const QRect tela = dialogo.screen()->availableGeometry();
    // At 15 twips a pixel, 500 twips is about 33 pixels, while a centred dialog this tall has 20
    // pixels below it, less its frame. The plain offset would therefore push the bottom edge off
    // the screen.
    dialogo.setFixedSize(400, tela.height() - 40);
    dialogo.show();
    // The frame's size is reliable only once the window is on the screen, and both checks below
    // use frameGeometry.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialogo));
    CentralizaFormulario(&dialogo);
    EXPECT_TRUE(tela.contains(dialogo.frameGeometry()));
    EXPECT_EQ(dialogo.frameGeometry().center().x(), tela.center().x());
}

TEST_F(Janelas, SobreMostraEdicaoEVersao) {
    AnoExercicio = "2005";
    DefineVersaoPrograma();
    // Both keys must close the dialog. Each gets a new one, so that the second key does not meet a
    // window already hidden by the first.
    for (int tecla : {Qt::Key_Escape, Qt::Key_Return}) {
        frmSobre sobre;
        EXPECT_EQ(sobre.windowTitle(), "Sobre a ZOVI 2005");
        EXPECT_EQ(sobre.lbltr2000->text(), "ZOVI 2005");
        EXPECT_EQ(sobre.lblFrame[2]->text(), "Versão 1.1 de 24/05/2006");
        EXPECT_EQ(sobre.cmdOk->text(), "&Ok");
        // The title fits beside the title bar's buttons.
        EXPECT_GE(sobre.width(), sobre.fontMetrics().horizontalAdvance(sobre.windowTitle()) + 100);
        sobre.show();
        QTest::keyClick(&sobre, static_cast<Qt::Key>(tecla));
        EXPECT_FALSE(sobre.isVisible());
    }
}

TEST_F(Janelas, JanelaImpeditivaTomaOTopicoDaFicha) {
    struct Caso {
        const char *ficha;
        int topico;
    };
    // A property that was not set also reads as 0, so the case of sheet 39 holds for a notice with
    // no topic.
    for (const auto &c : {Caso{"40", 7220}, Caso{"42", 7222}, Caso{"44", 7224}, Caso{"39", 0}}) {
        FichaCorrente = c.ficha;
        TextoJanelaImpeditiva = "Nenhuma Operação de Importação incluída";
        frmJanela_Impeditiva aviso;
        EXPECT_EQ(aviso.Label1->text(), TextoJanelaImpeditiva);
        EXPECT_EQ(aviso.property("HelpContextID").toInt(), c.topico) << c.ficha;
    }
}

TEST_F(Janelas, ConteudoSobreAJanelaImpeditivaDaFicha42) {
    Carrega();
    // Works on a copy of the shared declaration. Both flags are "1" but the test adds no import,
    // and sheet 42 then gives way to the blocking notice.
    TypeDeclaracao vinculada = teste::DeclaracaoSete;
    vinculada.In_Oper_Exterior = "1";
    vinculada.In_Oper_Exterior_Pessoa = "1";
    AbreDeclaracao(vinculada);
    AbreFichaPelaArvore("42");
    ASSERT_EQ(janela->JanelaFicha()->objectName(), "frmJanela_Impeditiva");
    janela->mnuConteudo_Click();
    ASSERT_TRUE(JanelaAjuda());
    EXPECT_EQ(JanelaAjuda()->ContextoExibido(), 7222);
    // Only the file name is compared, because the folder of the page depends on where the test
    // runs.
    const QUrl pagina = JanelaAjuda()->Navegador()->source();
    EXPECT_EQ(pagina.fileName(), "42.html");
    EXPECT_TRUE(JanelaAjuda()->Navegador()->toPlainText().contains(
        "Ficha 42 - Contratantes das Importações"));
}

TEST_F(Janelas, TopicoSemPaginaDizQueNaoExiste) {
    ExibeAjuda(nullptr, 1234);
    EXPECT_EQ(JanelaAjuda()->Navegador()->toPlainText(), "Tópico de ajuda 1234 não encontrado.");
}

TEST_F(Janelas, CadaTopicoDosMenusTemSuaPagina) {
    Carrega();
    // These topics are checked whether or not a menu action carries them. Topic 0 has to be listed
    // here, since the loop below takes only values above 0, which also leaves out actions without
    // the property.
    QList<int> topicos = {0, 7220, 7222, 7224, 7638, 7639, 7640, 7641, 7850, 7855};
    for (QAction *acao : janela->findChildren<QAction *>())
        if (const int topico = acao->property("HelpContextID").toInt(); topico > 0)
            topicos.append(topico);
    for (int topico : topicos) {
        const QUrl endereco = EnderecoAjuda(topico);
        ASSERT_FALSE(endereco.isEmpty()) << topico;
        // toLocalFile drops the fragment, so an existing file does not yet prove that the topic's
        // place in it exists. The anchor is looked up separately below.
        QFile pagina(endereco.toLocalFile());
        ASSERT_TRUE(pagina.open(QIODevice::ReadOnly)) << topico;
        if (endereco.hasFragment())
            EXPECT_TRUE(pagina.readAll().contains("name=\"" + endereco.fragment().toUtf8() + "\""))
                << topico;
    }
}

TEST_F(Janelas, InicioCompletoMostraAJanelaPrincipal) {
    frmAbertura abertura;
    Inicia(abertura);
    ASSERT_TRUE(janela);
    EXPECT_TRUE(janela->isVisible());
    EXPECT_FALSE(abertura.isVisible());
    EXPECT_TRUE(caixa.exibidas.isEmpty());
    EXPECT_EQ(DiretorioPrograma, pasta.Caminho());
    EXPECT_EQ(ArquivoAjuda, pasta.Caminho() + "/ajuda/indice.txt");
    EXPECT_EQ(RegDeclaracao.In_Declaracao, 0);
    EXPECT_TRUE(BaseDados.isOpen());
    EXPECT_TRUE(QGuiApplication::quitOnLastWindowClosed());
    // After a clean end there is no long step to show.
    EXPECT_FALSE(abertura.findChild<QLabel *>("lblProgresso")->isVisibleTo(&abertura));
}

// After a run that did not end cleanly the splash window shows the full check of the database
// and how far it has gone.
TEST_F(Janelas, InicioAposQuedaMostraOProgressoDaVerificacao) {
    // Set before Inicia, because the start asks for the reservation while it runs.
    ambiente.reserva = Reserva::ReservadaAposQueda;
    frmAbertura abertura;
    Inicia(abertura);
    ASSERT_TRUE(janela);
    const auto *legenda = abertura.findChild<QLabel *>("lblProgresso");
    const auto *barra = abertura.findChild<QProgressBar *>("barraProgresso");
    ASSERT_TRUE(legenda && barra);
    // The splash window is hidden by now, so isVisible would be false for its children in any
    // case. isVisibleTo tells whether they would show along with it.
    EXPECT_TRUE(legenda->isVisibleTo(&abertura));
    EXPECT_EQ(legenda->text(), "Verificando o Banco de Dados...");
    EXPECT_TRUE(barra->isVisibleTo(&abertura));
    EXPECT_EQ(barra->value(), 100);
    EXPECT_TRUE(caixa.exibidas.isEmpty());
}

} // namespace
