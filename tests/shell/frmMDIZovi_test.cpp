/*
 * Drives the main window as a user would: menus, toolbar, loading, status panels and closing. Most
 * tests call Carrega, after saving declarations if the menu state is to depend on them, and some
 * then open one with AbreDeclaracao. What the window asks of the rest of the program is read back
 * from three recorders: lancador for what was launched, loja for calls to the store and caixa for
 * the message boxes. Globals such as RegDeclaracao and the Modo variables feed the window
 * directly, so tests set them before acting.
 */
#include "shell/apoioShell.h"

#include "app/frmAbertura.h"
#include "store/fimPrograma.h"

#include <QAction>
#include <QColor>
#include <QIcon>
#include <QImage>
#include <QDir>
#include <QFileInfo>
#include <QFrame>
#include <QLabel>
#include <QMenu>
#include <QtTest/QTest>

#include <algorithm>
#include <utility>

using namespace zovi;

namespace {

// The order counts: ItensDisponiveis filters this list without sorting it and the tests compare
// whole lists, so an expected list has to follow the same order.
const QStringList ItensDeclaracao = {
    "mnuNova_Decla",    "mnuAbrir_Decla",        "mnuImportar_Decla", "mnuFechar_Decla",
    "mnuExcluir_Decla", "mnuVerif_Pend",         "mnuGravar_Disq",    "mnuTrans_Internet",
    "mnuImpr_Decla",    "mnuImpr_FichaCorrente", "mnuImpr_Recibo",    "mnuConfig_Impr",
    "mnuSair",          "mnuCopia_Seguranca",    "mnuRecup_Seguranca"};

// Both helpers return what is enabled as a list, so one comparison covers the enabled and the
// disabled at once.
class Principal : public teste::TesteJanelaPrincipal {
protected:
    QStringList ItensDisponiveis() const {
        QStringList nomes;
        for (const auto &nome : ItensDeclaracao)
            if (janela->ItemDisponivel(janela->Item(nome)))
                nomes.append(nome);
        return nomes;
    }
    QList<int> BotoesHabilitados() const {
        QList<int> numeros;
        // Numbers missing from this list, such as 7 or 9, are not looked up, so no test here says
        // anything about them.
        for (int n : {2, 3, 4, 5, 6, 8, 10, 12, 14})
            if (janela->Botao(n)->isEnabled())
                numeros.append(n);
        return numeros;
    }
};

TEST_F(Principal, SemDeclaracoesGravadasSoOQueNaoPrecisaDelas) {
    GravaDeclaracoes(0, 1); // one left half-done is not counted
    Carrega();
    EXPECT_EQ(ItensDisponiveis(),
              QStringList({"mnuNova_Decla", "mnuImportar_Decla", "mnuTrans_Internet",
                           "mnuImpr_Recibo", "mnuConfig_Impr", "mnuSair", "mnuRecup_Seguranca"}));
    EXPECT_EQ(BotoesHabilitados(), QList<int>({2, 10, 12, 14}));
    // The help items are not in ItensDeclaracao, so they need checks of their own.
    EXPECT_TRUE(janela->ItemDisponivel(janela->Item("mnuConteudo")));
    EXPECT_TRUE(janela->ItemDisponivel(janela->Item("mnuSobre")));
}

// Saved declarations add five items to those of the test above: open, delete, save to disk, print
// and backup. Closing, checking for pending matters and printing the current sheet still wait for
// an open declaration, and on the toolbar button 3 is the one gained.
TEST_F(Principal, ComDeclaracoesGravadasOsItensQueAsUsam) {
    GravaDeclaracoes(2);
    Carrega();
    EXPECT_EQ(
        ItensDisponiveis(),
        QStringList({"mnuNova_Decla", "mnuAbrir_Decla", "mnuImportar_Decla", "mnuExcluir_Decla",
                     "mnuGravar_Disq", "mnuTrans_Internet", "mnuImpr_Decla", "mnuImpr_Recibo",
                     "mnuConfig_Impr", "mnuSair", "mnuCopia_Seguranca", "mnuRecup_Seguranca"}));
    EXPECT_EQ(BotoesHabilitados(), QList<int>({2, 3, 10, 12, 14}));
}

TEST_F(Principal, ComDeclaracaoAbertaTudoHabilitado) {
    Carrega();
    AbreDeclaracao(teste::DeclaracaoSete);
    EXPECT_EQ(ItensDisponiveis(), ItensDeclaracao);
    EXPECT_EQ(BotoesHabilitados(), QList<int>({2, 3, 4, 5, 6, 8, 10, 12, 14}));
}

// A disabled toolbar button is told apart at a glance: faded to grey; the program has its icon.
TEST_F(Principal, BotoesDesabilitadosEsmaecidosEIconeDoPrograma) {
    Carrega();
    // The mean opacity and the strongest colour of an icon's pixels.
    const auto medida = [](const QIcon &icone, QIcon::Mode modo) {
        const QImage imagem =
            icone.pixmap(24, modo).toImage().convertToFormat(QImage::Format_ARGB32);
        // The sum is 64 bits wide and is divided by the real size of the image, since the icon may
        // come back in a size other than the one asked for.
        qint64 opacidade = 0;
        int cor = 0;
        for (int y = 0; y < imagem.height(); ++y)
            for (int x = 0; x < imagem.width(); ++x) {
                const QColor c = imagem.pixelColor(x, y);
                opacidade += c.alpha();
                // A fully transparent pixel may still hold a colour nobody sees, so it is left out
                // of the strongest colour.
                if (c.alpha() > 0)
                    cor = std::max(cor, c.hsvSaturation());
            }
        return std::pair<double, int>(double(opacidade) / (imagem.width() * imagem.height()), cor);
    };
    for (int n : {2, 3, 4, 5, 6, 8, 10, 12, 14}) {
        const QIcon icone = janela->Botao(n)->icon();
        const auto [opacoNormal, corNormal] = medida(icone, QIcon::Normal);
        const auto [opacoDesabilitado, corDesabilitado] = medida(icone, QIcon::Disabled);
        // With 144 opaque pixels out of 576 the normal mean is 144 × 255 / 576 = 63.75, and the
        // disabled icon may reach 31.875 at most.
        EXPECT_LE(opacoDesabilitado, opacoNormal / 2) << n;
        // Saturation 0 means equal red, green and blue, so as the maximum over the visible pixels
        // it proves that the whole icon is grey.
        EXPECT_EQ(corDesabilitado, 0) << n;
    }
    const QIcon programa = IconePrograma();
    // Stops here on a null icon, which would otherwise fail once for each size below.
    ASSERT_FALSE(programa.isNull());
    for (int lado : {16, 32, 48})
        EXPECT_TRUE(programa.availableSizes().contains(QSize(lado, lado))) << lado;
}

TEST_F(Principal, HabilitaAmbienteDeixaAAjudaDaBarra) {
    Carrega();
    AbreDeclaracao(teste::DeclaracaoSete);
    janela->HabilitaAmbiente(false);
    // Button 12 stays on although the menu item mnuConteudo goes off with the rest.
    EXPECT_EQ(BotoesHabilitados(), QList<int>({12}));
    EXPECT_TRUE(ItensDisponiveis().isEmpty());
    EXPECT_FALSE(janela->ItemDisponivel(janela->Item("mnuConteudo")));
    EXPECT_FALSE(janela->findChild<QFrame *>("picTreeView")->isEnabled());
    // The declaration is still open, so enabling again must bring back the full list and not the
    // shorter one of a window without a declaration.
    janela->HabilitaAmbiente(true);
    EXPECT_EQ(ItensDisponiveis(), ItensDeclaracao);
    EXPECT_TRUE(janela->findChild<QFrame *>("picTreeView")->isEnabled());
}

TEST_F(Principal, ItemDeMenuDesabilitadoNaoRodaPeloAtalho) {
    GravaDeclaracoes(1);
    Carrega();
    janela->HabilitaMenusPrincipais(false);
    // trigger() reaches the action without opening its menu, as a shortcut does, so disabling the
    // main menus has to stop the item itself.
    janela->Item("mnuAbrir_Decla")->trigger();
    EXPECT_TRUE(lancador.chamadas.isEmpty());
    janela->HabilitaMenusPrincipais(true);
    janela->Item("mnuAbrir_Decla")->trigger();
    // The same call now launches the window once, which shows that the silence before came from
    // the disabling and not from an item wired to nothing.
    EXPECT_EQ(lancador.chamadas, QStringList({"frmAbrir_Decla"}));
}

TEST_F(Principal, MenusComLegendasAtalhosEAjuda) {
    Carrega();
    struct Caso {
        const char *nome;
        const char *legenda;
        QKeySequence atalho;
        int ajuda;
    };
    const Caso casos[] = {
        {"mnuNova_Decla", "&Nova...", QKeySequence("Ctrl+N"), 6000},
        {"mnuImportar_Decla", "I&mportar...", QKeySequence("Ctrl+M"), 6002},
        {"mnuGravar_Disq", "&Gravar Declaração para Entrega à OVN...", QKeySequence("Ctrl+G"),
         6006},
        {"mnuImpr_FichaCorrente", "F&icha Corrente", QKeySequence("Ctrl+I"), 6015},
        {"mnuConfig_Impr", "&Configurar Impressão...", QKeySequence(), 6011},
        {"mnuSair", "&Sair", QKeySequence("Ctrl+S"), 6012},
        {"mnuRecup_Seguranca", "&Recuperar Cópia de Segurança...", QKeySequence(), 6014},
        {"mnuConsideracoes_EntredaEsp", "Entrega em Situações Especiais", QKeySequence(), 9303},
        {"mnuCOSIRF", "COSIRF", QKeySequence(), 9526},
        {"mnuSobre", "&Sobre a ZOVI 2005", QKeySequence(), 0},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.nome);
        const QAction *item = janela->Item(c.nome);
        // Ends the test on an unknown name, because the lines below dereference the pointer.
        ASSERT_TRUE(item);
        // The captions hold accented letters as UTF-8 bytes, so they are decoded explicitly before
        // the comparison.
        EXPECT_EQ(item->text(), QString::fromUtf8(c.legenda));
        EXPECT_EQ(item->shortcut(), c.atalho);
        // An unset property also converts to 0, so the 0 of mnuSobre covers an item that has no
        // help number at all.
        EXPECT_EQ(item->property("HelpContextID").toInt(), c.ajuda);
    }
    // A submenu is not one of the items looked up by Item; its help number sits on the action that
    // represents the menu in its parent.
    EXPECT_EQ(janela->Menu("mnuImprimir")->menuAction()->property("HelpContextID").toInt(), 6008);
    EXPECT_EQ(janela->Botao(5)->toolTip(), "Verificar pendências da declaração corrente");
    EXPECT_EQ(janela->Botao(8)->menu()->actions().value(1)->text(), "Imprimir Declaração Corrente");
}

TEST_F(Principal, F1NumItemDeMenuAbreSeuTopico) {
    Carrega();
    QMenu *menu = janela->Menu("mnuDeclaracao");
    // popup() returns at once, unlike exec(), so the test can go on to choose the active item and
    // send the key. The key goes to the menu, which must find the number of its highlighted item:
    // 6002, as in the table above.
    menu->popup(QPoint(0, 0));
    menu->setActiveAction(janela->Item("mnuImportar_Decla"));
    QTest::keyClick(menu, Qt::Key_F1);
    ASSERT_TRUE(JanelaAjuda());
    EXPECT_EQ(JanelaAjuda()->ContextoExibido(), 6002);
    menu->close();
}

TEST_F(Principal, CargaLeAnosRecuperaCarregaECriaPasta) {
    frmAbertura abertura;
    abertura.show();
    // Built by hand instead of through Carrega so that the opening window can be passed in and
    // checked afterwards.
    janela = new MDIZovi;
    janela->Form_Load(&abertura);
    // The order is part of the check: recovery comes before the dictionaries are loaded.
    EXPECT_EQ(loja.chamadas, QStringList({"Recupera", "Dicionarios"}));
    EXPECT_EQ(AnoCalendario, "2004");
    EXPECT_EQ(AnoExercicio, "2005");
    EXPECT_EQ(VersaoPrograma, "110");
    EXPECT_EQ(VersaoBase, "ZOVI2005100");
    EXPECT_EQ(ReservaHeader, "   ");
    // Month n sits at index n, with December repeated before January and January after December,
    // so the neighbours of any month can be read without wrapping around. The names checked are
    // padded on the left to nine characters: four blanks and "Março", two blanks and "Janeiro".
    ASSERT_EQ(aMeses.size(), 14);
    EXPECT_EQ(aMeses[0], " Dezembro");
    EXPECT_EQ(aMeses[3], "    Março");
    EXPECT_EQ(aMeses[13], "  Janeiro");
    EXPECT_EQ(ModoPrograma, ModoEdicao);
    EXPECT_EQ(janela->windowTitle(), "ZOVI 2005");
    EXPECT_TRUE(QFileInfo(pasta.Caminho() + "/Declaracoes Gravadas").isDir());
    EXPECT_FALSE(abertura.isVisible());
    EXPECT_TRUE(caixa.exibidas.isEmpty());
}

// Loading creates the folder if it is missing, as the test above shows; here it already holds a
// file, which must still be there afterwards.
TEST_F(Principal, PastaDeDeclaracoesGravadasExistenteFicaComoEstava) {
    ASSERT_TRUE(QDir(pasta.Caminho()).mkpath("Declaracoes Gravadas"));
    QFile gravada(pasta.Caminho() + "/Declaracoes Gravadas/11222333000181.dec");
    ASSERT_TRUE(gravada.open(QIODevice::WriteOnly));
    gravada.write("HEADER");
    gravada.close();
    Carrega();
    EXPECT_EQ(QDir(pasta.Caminho() + "/Declaracoes Gravadas").entryList(QDir::Files),
              QStringList({"11222333000181.dec"}));
}

// A wrong version has to end the load before the store is touched. A missing value, row or table
// must lead to the same single message as a different version and not to a database error.
TEST_F(Principal, VersaoDoBancoErradaEncerraSemTocarNasDeclaracoes) {
    struct Caso {
        const char *nome;
        const char *sql;
    };
    const Caso casos[] = {
        {"último dígito diferente", "UPDATE HEADER SET Versao = 'ZOVI2005101'"},
        {"versão vazia", "UPDATE HEADER SET Versao = NULL"},
        {"sem linha", "DELETE FROM HEADER"},
        {"sem tabela", "DROP TABLE HEADER"},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.nome);
        // Each case works on a folder and database of its own; otherwise the deleted row or
        // dropped table would spoil the next one.
        teste::PastaProgramaTemporaria outra;
        DiretorioPrograma = outra.Caminho();
        AbreBancoPrincipal();
        // This row shows afterwards whether the load changed anything: it must still have
        // In_Operacao = 1 once the program has refused to start.
        Executa("INSERT INTO DECLARACAO (Nu_CNPJ, In_Operacao, In_Decla_Excluida) "
                "VALUES ('11222333000181', 1, 0)");
        Executa(c.sql);
        FechaBancoPrincipal();
        caixa.exibidas.clear();
        loja.chamadas.clear();
        janela = new MDIZovi;
        // The end of the program arrives as an exception, so the test can catch it and look at the
        // state left behind.
        EXPECT_THROW(janela->Form_Load(), FimDoPrograma);
        // The pointer clears itself when its window is destroyed, so the next pass and the
        // tear-down do not see a dead one.
        delete janela.data();
        ASSERT_EQ(caixa.exibidas.size(), 1);
        EXPECT_EQ(caixa.exibidas[0].texto,
                  "Versão do banco de dados incorreta. Reinstale o aplicativo.");
        EXPECT_EQ(caixa.exibidas[0].estilo, Caixa::Critico);
        EXPECT_TRUE(loja.chamadas.isEmpty());
        AbreBancoPrincipal();
        EXPECT_EQ(ValorUnico("SELECT count(*) FROM DECLARACAO WHERE In_Operacao = 1").toInt(), 1);
        FechaBancoPrincipal();
    }
}

TEST_F(Principal, PaineisDeStatusComADeclaracaoAberta) {
    Carrega();
    struct Caso {
        QString nome;
        QString situacao;
        QString razao;
        QString dica;
        QString ano;
    };
    // The two lengths lie on either side of the limit. 45 letters are shown whole and padded to
    // 115 characters; 46 are cut to the first 45 plus " ...". Both get a leading blank, and the
    // tooltip keeps the full name.
    const QString nome45 = QString(45, 'A');
    const QString nome46 = QString(45, 'B') + "C";
    const Caso casos[] = {
        // The name field is 115 characters wide.
        {nome45, "0", " " + nome45.leftJustified(115), nome45, "2004"},
        {nome46, "1", " " + QString(45, 'B') + " ...", nome46, "2005"},
        {"", "0", " " + QString(115, ' '), "", "2004"},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.nome.toStdString());
        // The panels read the global, so it is filled anew for each case. The situation decides
        // the year shown: "0" gives 2004 and "1" gives 2005.
        RegDeclaracao = teste::Declaracao(7, "1");
        RegDeclaracao.In_Situacao_Declaracao = c.situacao;
        RegDeclaracao.No_Nome_Empresarial = c.nome;
        janela->MostraDadosBarraStatus();
        janela->MostraPaineisStatus();
        const auto *cnpj = janela->findChild<QLabel *>("lblCnpj");
        EXPECT_EQ(cnpj->text(), "11.222.333/0001-81");
        EXPECT_EQ(cnpj->toolTip(), "11.222.333/0001-81");
        EXPECT_EQ(janela->findChild<QLabel *>("lblSituacao")->text(), c.ano);
        EXPECT_EQ(janela->findChild<QLabel *>("lblRazao")->text(), c.razao);
        EXPECT_EQ(janela->findChild<QLabel *>("lblRazao")->toolTip(), c.dica);
        // isHidden() looks at the panel's own state, whereas isVisible() would also depend on
        // whether the main window is on screen.
        EXPECT_FALSE(janela->findChild<QFrame *>("panRazao")->isHidden());
    }
    janela->LimpaPaineisStatus();
    // Clearing both hides the panel and empties its text, so no old number can flash up when it is
    // shown again.
    EXPECT_TRUE(janela->findChild<QFrame *>("panCnpj")->isHidden());
    EXPECT_TRUE(janela->findChild<QLabel *>("lblCnpj")->text().isEmpty());
}

TEST_F(Principal, FechamentoRecusadoEnquantoUmRegistroEIncluido) {
    Carrega();
    AbreDeclaracao(teste::DeclaracaoSete);
    ModoIPI28 = "incluir";
    EXPECT_FALSE(janela->close());
    // Deletion through deleteLater() waits for the event loop, which does not run here. Delivering
    // the pending deletions by hand makes the next check meaningful: the window must have survived
    // them.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_FALSE(janela.isNull());
    EXPECT_EQ(FichaAberta(), "01");
    EXPECT_TRUE(caixa.exibidas.isEmpty());
    // No box, but the status bar says why.
    EXPECT_EQ(janela->findChild<QLabel *>("lblAviso")->text(), AvisoRegistroEmEdicao);
    // The same window closes once the mode leaves "incluir", and closing also destroys it and
    // closes the main database.
    ModoIPI28 = "GRID";
    EXPECT_TRUE(janela->close());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(janela.isNull());
    EXPECT_FALSE(BaseDados.isOpen());
}

// Unlike closing the window, the exit item is not held back by a record being edited. The current
// sheet must still be saved, and exactly once, so a second save on the way through the close would
// fail the test.
TEST_F(Principal, SairFechaMesmoComRegistroEmEdicao) {
    Carrega();
    AbreDeclaracao(teste::DeclaracaoSete);
    ModoDS = "ALTERAR";
    janela->mnuSair_Click();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(janela.isNull());
    EXPECT_EQ(lancador.chamadas.count("Grava_Ficha_Corrente"), 1);
}

TEST_F(Principal, DuasJanelasDeFichaAbertasAvisamEFechamAmbas) {
    Carrega();
    QPointer<QWidget> a = new QWidget, b = new QWidget;
    janela->MostraJanelaFicha(a);
    janela->MostraJanelaFicha(b);
    janela->FechaFichasAbertas();
    ASSERT_EQ(caixa.exibidas.size(), 1);
    EXPECT_EQ(caixa.exibidas[0].texto, "Problemas, mais de duas telas abertas");
    // The window forgets its sheet at once, while the widgets themselves are destroyed later, when
    // the pending deletions below are delivered.
    EXPECT_EQ(janela->JanelaFicha(), nullptr);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(a.isNull() && b.isNull());
}

} // namespace
