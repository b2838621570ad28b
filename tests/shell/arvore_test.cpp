/*
 * Drives the folder trees of the main window with mouse and key events and checks which sheet
 * opens, which node is highlighted and what the program's globals hold. A test usually prepares a
 * declaration, opens it with AbreDeclaracao, shows a folder with AbrePasta and then clicks a node
 * or presses a key. Rows of a sheet need a stored declaration, and those that must be found on
 * opening are inserted before it. Results are read from the widgets and from globals such as
 * FichaCorrente, while lancador and caixa record the commands launched and the message boxes
 * shown.
 */
#include "shell/apoioShell.h"

#include "support/declaracoesTeste.h"
#include "support/linhasTeste.h"

#include "shell/regrasPastas.h"
#include "shell/windows/frmJanela_Impeditiva.h"
#include "store/consulta.h"
#include "store/erros.h"
#include "store/mensagens.h"

#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QSet>
#include <QSplitter>
#include <QtTest/QTest>

using namespace zovi;

namespace {

// The tree of sheets of the main window, shown on screen so that nodes can be clicked.
class Arvore : public teste::TesteJanelaPrincipal {
protected:
    void SetUp() override {
        TesteJanelaPrincipal::SetUp();
        Carrega();
        janela->resize(800, 600);
        janela->show();
        // Clicks are aimed at the rectangles of nodes, which need a window that is laid out. A
        // failure here skips the test body.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(janela));
    }
    void TearDown() override {
        // One test raises this global. It is lowered here too, since a test that stops early would
        // otherwise leave the next ones with their clicks ignored.
        MensagemAberta = false;
        TesteJanelaPrincipal::TearDown();
    }

    // A declaration stored in the database, so that rows of its sheets can be added.
    TypeDeclaracao Gravada(TypeDeclaracao d) {
        // The declaration comes in by value, so shared samples such as DeclaracaoSete keep their
        // own number while the copy takes that of the new row.
        d.In_Declaracao = teste::InsereDeclaracao();
        return d;
    }
    // Entries and nodes are numbered apart, because a hidden entry has no node; IndiceNo leads
    // from one to the other. A sheet not in the tree has a negative folder and gives null.
    QTreeWidgetItem *NoDaFicha(const QString &ficha) const {
        const auto [pasta, entrada] = PosicaoFicha(ficha);
        return pasta < 0 ? nullptr : janela->No(pasta, aNosPasta[pasta].IndiceNo[entrada]);
    }
    // Finds nodes that have no sheet of their own, such as groups. The search goes down through
    // the levels and takes the first exact match, so the text should be unique in the folder.
    QTreeWidgetItem *NoComTexto(int pasta, const QString &texto) const {
        const auto itens =
            janela->trvForms(pasta)->findItems(texto, Qt::MatchExactly | Qt::MatchRecursive);
        return itens.isEmpty() ? nullptr : itens.first();
    }
    // A click of the mouse on a node.
    void Clica(int pasta, QTreeWidgetItem *no, Qt::MouseButton botao = Qt::LeftButton) {
        // A fatal check in a helper leaves only the helper: the test itself goes on after a
        // missing node.
        ASSERT_TRUE(no);
        QTreeWidget *arvore = janela->trvForms(pasta);
        // Scrolling comes before the rectangle is read, since a node out of view would give a
        // point outside the visible area. Scrolling to a node also expands the groups above it.
        arvore->scrollToItem(no);
        QTest::mouseClick(arvore->viewport(), botao, {}, arvore->visualItemRect(no).center());
    }
    QString Selecionado(int pasta) const {
        const QTreeWidgetItem *no = janela->trvForms(pasta)->currentItem();
        return no ? no->text(0) : QString();
    }
    // Nodes are numbered from 1 and No gives null past the last one, which ends the loop. Nodes
    // inside collapsed groups are listed as well.
    QStringList TextosNos(int pasta) const {
        QStringList textos;
        for (int i = 1; janela->No(pasta, i); ++i)
            textos.append(janela->No(pasta, i)->text(0));
        return textos;
    }
    QStringList BotoesVisiveis() const {
        QStringList legendas;
        // isHidden tells whether the button itself was hidden, whatever the state of the window
        // around it.
        for (int i = 0; i < QtdPastas; ++i)
            if (!janela->cmdForms(i)->isHidden())
                legendas.append(janela->cmdForms(i)->text());
        return legendas;
    }
    // These flags bring in the groups for transfer prices and for holdings abroad. The declaration
    // is stored so that operations and companies can be added to it.
    TypeDeclaracao Vinculada() {
        TypeDeclaracao d = Gravada(teste::DeclaracaoSete);
        d.In_Oper_Exterior = "1";
        d.In_Oper_Exterior_Pessoa = "1";
        d.In_Lucro_Exterior = "1";
        return d;
    }
    // The index depends on the folders of the open declaration: 4 for DeclaracaoSete, but 1 when
    // there is no form of taxation. It must be asked for after the declaration is opened.
    int Informacoes() const { return PastaDaLegenda(PastaInformacoes); }
};

TEST_F(Arvore, DeclaracaoAbertaComecaNaFicha01ComUmEnter) {
    QList<int> teclas;
    struct Teclas : QWidget {
        QList<int> *teclas;
        void keyPressEvent(QKeyEvent *e) override { teclas->append(e->key()); }
    };
    // Puts a widget that records its keys in place of the window of sheet 01. It has to be
    // registered before AbreDeclaracao, which opens that sheet at once.
    RegistraJanela("frmDadContr", [&] {
        auto *ficha = new Teclas;
        ficha->teclas = &teclas;
        ficha->setFocusPolicy(Qt::StrongFocus);
        return ficha;
    });
    AbreDeclaracao(teste::DeclaracaoSete);
    EXPECT_EQ(BotoesVisiveis(),
              QStringList({"Cadastro", "IRPJ", "CSLL", "PIS/Pasep - Cofins", "Informações"}));
    EXPECT_EQ(TextosNos(0), QStringList({"Dados Iniciais - F01", "Dados Cadastrais - F02",
                                         "Dados do Representante e do Responsável - F03"}));
    EXPECT_FALSE(janela->trvForms(0)->isHidden());
    EXPECT_TRUE(janela->trvForms(1)->isHidden());
    EXPECT_EQ(Selecionado(0), "Dados Iniciais - F01");
    EXPECT_EQ(FichaCorrente, "01");
    // Nodes count from 1 and folders from 0, so both values mean the first.
    EXPECT_EQ(NoPastaCorrente, 1);
    EXPECT_EQ(PastaCorrente, 0);
    // Opening the declaration sends the sheet exactly one Enter; a second one would show up in
    // this list.
    EXPECT_EQ(teclas, QList<int>({Qt::Key_Return}));
}

TEST_F(Arvore, SemFormaDeTributacaoSoCadastroEInformacoes) {
    AbreDeclaracao(teste::Declaracao(7, "0"));
    EXPECT_EQ(BotoesVisiveis(), QStringList({"Cadastro", "Informações"}));
    // The unused buttons are disabled as well as hidden. Cadastro and Informações take 0 and 1, so
    // the rest begin at 2.
    for (int i = 2; i < QtdPastas; ++i)
        EXPECT_FALSE(janela->cmdForms(i)->isEnabled()) << i;
}

TEST_F(Arvore, PastaIRPJSemFichasFicaVazia) {
    // This declaration has an IRPJ folder with no sheets in it. Opening the folder must close the
    // sheet shown before and show an empty tree without any message.
    AbreDeclaracao(teste::Declaracao(7, "2", "2"));
    EXPECT_EQ(janela->cmdForms(1)->text(), "IRPJ");
    QTest::mouseClick(janela->cmdForms(1), Qt::LeftButton);
    EXPECT_FALSE(janela->trvForms(1)->isHidden());
    EXPECT_EQ(janela->trvForms(1)->topLevelItemCount(), 0);
    EXPECT_EQ(janela->JanelaFicha(), nullptr);
    EXPECT_TRUE(caixa.exibidas.isEmpty());
    // The empty folder leaves nothing behind that stops the next one from opening its first sheet.
    QTest::mouseClick(janela->cmdForms(2), Qt::LeftButton);
    EXPECT_EQ(FichaCorrente, "18A");
}

TEST_F(Arvore, CliqueNaFichaAbreSuaJanelaComAAjuda) {
    AbreDeclaracao(teste::DeclaracaoSete);
    // Opening the folder is enough to open its first sheet, 04A; no node is clicked.
    QTest::mouseClick(janela->cmdForms(1), Qt::LeftButton);
    EXPECT_EQ(FichaCorrente, "04A");
    EXPECT_EQ(janela->JanelaFicha()->objectName(), "frmGenericoDuasColunas");
    EXPECT_EQ(janela->JanelaFicha()->property("HelpContextID").toInt(), 7205);
    EXPECT_EQ(janela->JanelaFicha()->findChild<QLabel *>("lblFicha")->text(),
              "Ficha 04A - Custo dos Bens e Serviços Vendidos");
    Clica(1, NoDaFicha("12A"));
    EXPECT_EQ(FichaCorrente, "12A");
    // The help context is kept twice, in this global and as a property of the sheet's window, and
    // both must follow the sheet.
    EXPECT_EQ(ContextoAjudaFicha, 7213);
    EXPECT_EQ(janela->JanelaFicha()->objectName(), "frmGenericoUmaColuna");
    EXPECT_EQ(janela->JanelaFicha()->property("HelpContextID").toInt(), 7213);
    EXPECT_EQ(Selecionado(1), "IR sobre o Lucro Real - F12A");
    // The right button counts as the left one.
    Clica(1, NoDaFicha("05A"), Qt::RightButton);
    EXPECT_EQ(FichaCorrente, "05A");
    EXPECT_EQ(ControleMouseDown, "TrvForms");
    // The open sheet is saved before each window closes: 01 for the folder, 04A and 12A.
    EXPECT_EQ(lancador.chamadas.count("Grava_Ficha_Corrente"), 3);
}

// The keys move the highlight and open nothing; Enter or Space opens the highlighted sheet.
TEST_F(Arvore, TeclasMovemODestaqueEEnterOuEspacoAbremAFicha) {
    AbreDeclaracao(teste::DeclaracaoSete);
    janela->AbrePasta(1);
    QTreeWidget *arvore = janela->trvForms(1);
    ASSERT_EQ(FichaCorrente, "04A");
    arvore->setFocus();
    // The order lets each key move the highlight from where the one before left it. Home, for
    // instance, comes after Up from the last node; pressed on the first node it would change
    // nothing and fail the check.
    for (const Qt::Key tecla : {Qt::Key_Down, Qt::Key_End, Qt::Key_Up, Qt::Key_Home,
                                Qt::Key_PageDown, Qt::Key_PageUp, Qt::Key_End}) {
        const QString antes = Selecionado(1);
        QTest::keyClick(arvore, tecla);
        EXPECT_NE(Selecionado(1), antes) << tecla;
        EXPECT_EQ(FichaCorrente, "04A") << tecla;
    }
    QTest::keyClick(arvore, Qt::Key_Return);
    EXPECT_NE(FichaCorrente, "04A");
    // The sheet opened must be the highlighted one, so the node is looked up from the sheet's code
    // and compared with the current item.
    EXPECT_EQ(NoDaFicha(FichaCorrente), arvore->currentItem());
    // Home and Down lead to the second sheet of the folder, 05A, wherever Enter left the
    // highlight.
    QTest::keyClick(arvore, Qt::Key_Home);
    QTest::keyClick(arvore, Qt::Key_Down);
    QTest::keyClick(arvore, Qt::Key_Space);
    EXPECT_EQ(FichaCorrente, "05A");
    EXPECT_EQ(Selecionado(1), "Despesas Operacionais - F05A");
}

// Walking each folder's tree from its first node with Down and Enter alone opens every sheet it
// shows, those under its groups included.
TEST_F(Arvore, TecladoAlcancaTodasAsFichasDeCadaPasta) {
    AbreDeclaracao(Vinculada());
    for (int pasta = 0; pasta <= UltimaPasta; ++pasta) {
        janela->AbrePasta(pasta);
        QTreeWidget *arvore = janela->trvForms(pasta);
        // Sets are used because the same sheet can be current after more than one Enter, and
        // because the order of opening does not matter here.
        QSet<QString> abertas, mostradas;
        arvore->setFocus();
        QTest::keyClick(arvore, Qt::Key_Home);
        // The walk ends when Down no longer moves the highlight. The limit of 200 steps only keeps
        // a faulty tree from looping without end.
        for (int passo = 0; passo < 200; ++passo) {
            QTest::keyClick(arvore, Qt::Key_Return);
            abertas.insert(FichaCorrente);
            // The sheet just opened may have taken the focus, so it goes back to the tree before
            // the next key. The current item is read after Enter, which may itself move the
            // highlight.
            arvore->setFocus();
            const QTreeWidgetItem *antes = arvore->currentItem();
            QTest::keyClick(arvore, Qt::Key_Down);
            if (arvore->currentItem() == antes)
                break;
        }
        // The expected sheets come from the tables and not from the widgets: entries that are
        // shown and have a code. Groups without a sheet are left out.
        for (int e = 1; e <= aPastas[pasta].QtdEntradas; ++e)
            if (aNosPasta[pasta].Exibido[e] && !aNosPasta[pasta].Ficha[e].isEmpty())
                mostradas.insert(aNosPasta[pasta].Ficha[e]);
        EXPECT_FALSE(mostradas.isEmpty()) << pasta;
        EXPECT_EQ(abertas, mostradas) << aPastas[pasta].Legenda.toStdString();
    }
}

TEST_F(Arvore, CliqueNaFichaAbertaSoDaOFoco) {
    AbreDeclaracao(teste::DeclaracaoSete);
    AbreFichaPelaArvore("09A");
    // A QPointer becomes null when its window is destroyed, so a window closed and built again
    // cannot pass for the same one.
    QPointer<QWidget> aberta = janela->JanelaFicha();
    // Forgets the commands launched while the sheet was being opened; any save caused by the click
    // would then stand out.
    lancador.chamadas.clear();
    Clica(1, NoDaFicha("09A"));
    // A window released with deleteLater lives until its event is handled. Handling it now makes a
    // wrongly closed window disappear before the comparison.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(janela->JanelaFicha(), aberta.data());
    EXPECT_TRUE(lancador.chamadas.isEmpty());
}

TEST_F(Arvore, CliqueComCaixaAbertaNadaMuda) {
    AbreDeclaracao(teste::DeclaracaoSete);
    AbreFichaPelaArvore("05A");
    QPointer<QWidget> aberta = janela->JanelaFicha();
    const int no = NoPastaCorrente;
    // Stands for a message box on screen. A single click, a double click and a click on a folder
    // button must then all be ignored.
    MensagemAberta = true;
    Clica(1, NoDaFicha("12A"));
    QTest::mouseDClick(janela->trvForms(1)->viewport(), Qt::LeftButton, {},
                       janela->trvForms(1)->visualItemRect(NoDaFicha("12A")).center());
    QTest::mouseClick(janela->cmdForms(0), Qt::LeftButton);
    MensagemAberta = false;
    EXPECT_EQ(NoPastaCorrente, no);
    // The ignored click must not be kept for later either, or the sheet would change once the box
    // is closed.
    EXPECT_FALSE(CliqueNoPendente);
    EXPECT_EQ(FichaCorrente, "05A");
    EXPECT_EQ(janela->JanelaFicha(), aberta.data());
    EXPECT_EQ(Selecionado(1), "Despesas Operacionais - F05A");
    EXPECT_TRUE(janela->trvForms(0)->isHidden());
}

TEST_F(Arvore, FichaQueNaoGravaFicaAbertaEContinuaCorrente) {
    AbreDeclaracao(teste::DeclaracaoSete);
    AbreFichaPelaArvore("05A");
    QPointer<QWidget> aberta = janela->JanelaFicha();
    // The save throws before the sheet is closed, so the change to 12A has to stop there with 05A
    // still open.
    lancador.acoes["Grava_Ficha_Corrente"] = [] {
        throw ErroZovi(Erro::DiscoCheio, "Disco cheio");
    };
    Clica(1, NoDaFicha("12A"));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_EQ(caixa.exibidas.size(), 1);
    // The full disk in the program's words, the error's own text below them.
    EXPECT_EQ(caixa.exibidas[0].texto,
              "61\r\n" + MontaTextoMensagem(TextoMensagem("990061")) + "\r\n\r\nDisco cheio");
    // The comparison above builds its expected text with the program's own functions. This one
    // pins words of the message, which an empty text could not satisfy.
    EXPECT_TRUE(caixa.exibidas[0].texto.contains("Libere espaço"));
    EXPECT_EQ(caixa.exibidas[0].estilo, Caixa::Critico);
    EXPECT_EQ(FichaCorrente, "05A");
    EXPECT_EQ(janela->JanelaFicha(), aberta.data());
    // The click had moved to 12A; after the failed save the highlight must return to the sheet
    // that is still open.
    EXPECT_EQ(Selecionado(1), "Despesas Operacionais - F05A");
}

TEST_F(Arvore, GrupoPrecosDeTransferenciaAbreAPrimeiraFichaAbaixo) {
    const TypeDeclaracao d = Vinculada();
    // The operation rows below take their declaration number from this global, so it is set before
    // they are inserted and not left to AbreDeclaracao.
    RegDeclaracao = d;
    const auto operacao = [](const char *ficha, int ordem) {
        return teste::InsereLinha("TC_ENTRADAS_SAIDAS_EXTERIOR",
                                  {{"In_Declaracao", RegDeclaracao.In_Declaracao},
                                   {"In_Ficha", ficha},
                                   {"Nu_Ordem", ordem}});
    };
    // The second operation is inserted first, so the order of insertion and Nu_Ordem disagree.
    // SeqEntSai39 must hold the one with Nu_Ordem 1.
    operacao("39", 2);
    const qint64 exportacao = operacao("39", 1);
    AbreDeclaracao(d);
    const int info = Informacoes();
    janela->AbrePasta(info);
    // The group has no sheet of its own. The click expands it with the groups inside and opens the
    // first sheet below, 38A.
    Clica(info, NoComTexto(info, GrupoPrecosTransferencia));
    EXPECT_EQ(FichaCorrente, "38A");
    EXPECT_EQ(janela->JanelaFicha()->objectName(), "frmResumoEntradaSaida");
    EXPECT_EQ(Selecionado(info), "Operações com o Exterior - Pessoa Vinculada - F38A");
    for (const char *grupo :
         {"Preços de Transferência", "Operações com Exterior", "Exportações", "Importações"})
        EXPECT_TRUE(NoComTexto(info, grupo)->isExpanded()) << grupo;
    EXPECT_EQ(GrupoExpandido, GrupoPrecosTransferencia);
    EXPECT_EQ(SeqEntSai39, exportacao);
    // No operation was stored for sheet 41, so its current row is zero, and sheet 42 below depends
    // on that.
    EXPECT_EQ(SeqEntSai41, 0);

    // Sheet 40 lists the rows of an operation of sheet 39; 42 has none to list.
    Clica(info, NoDaFicha("40"));
    EXPECT_EQ(janela->JanelaFicha()->objectName(), "frmGenericoBound");
    Clica(info, NoDaFicha("42"));
    EXPECT_EQ(janela->JanelaFicha()->objectName(), "frmJanela_Impeditiva");
    EXPECT_EQ(qobject_cast<frmJanela_Impeditiva *>(janela->JanelaFicha())->Label1->text(),
              "Nenhuma Operação de Importação incluída");
    EXPECT_EQ(ContextoAjudaFicha, 7222);

    // Another group collapses the one expanded before.
    Clica(info, NoComTexto(info, GrupoParticipacoesExterior));
    EXPECT_EQ(FichaCorrente, "43");
    EXPECT_FALSE(NoComTexto(info, GrupoPrecosTransferencia)->isExpanded());
}

// Without an export operation the notice window takes the place of sheet 40. The sheet still
// counts as the current one, with its help context, and no message box appears.
TEST_F(Arvore, Ficha40SemExportacaoMostraAJanelaImpeditiva) {
    AbreDeclaracao(Vinculada());
    const int info = Informacoes();
    janela->AbrePasta(info);
    Clica(info, NoComTexto(info, GrupoPrecosTransferencia));
    Clica(info, NoDaFicha("40"));
    auto *aviso = qobject_cast<frmJanela_Impeditiva *>(janela->JanelaFicha());
    ASSERT_TRUE(aviso);
    EXPECT_EQ(aviso->Label1->text(), "Nenhuma Operação de Exportação incluída");
    EXPECT_EQ(aviso->property("HelpContextID").toInt(), 7220);
    EXPECT_EQ(FichaCorrente, "40");
    EXPECT_TRUE(caixa.exibidas.isEmpty());
}

TEST_F(Arvore, ParticipacoesNoExteriorEscolhemAPrimeiraEmpresa) {
    const TypeDeclaracao d = Vinculada();
    RegDeclaracao = d;
    // Two companies are stored so that the choice matters: the click on the group must make the
    // first one current.
    const qint64 primeira =
        teste::InsereLinha("LE_LUCROS_EXTERIOR", {{"In_Declaracao", d.In_Declaracao}});
    teste::InsereLinha("LE_LUCROS_EXTERIOR", {{"In_Declaracao", d.In_Declaracao}});
    AbreDeclaracao(d);
    const int info = Informacoes();
    janela->AbrePasta(info);
    Clica(info, NoComTexto(info, GrupoParticipacoesExterior));
    EXPECT_EQ(SeqEmpresaCorrente, primeira);
    Clica(info, NoDaFicha("44"));
    EXPECT_EQ(janela->JanelaFicha()->objectName(), "frmLE_Resultado");
    // A company chosen on sheet 43 stays chosen.
    SeqEmpresaCorrente = 99;
    Clica(info, NoDaFicha("43"));
    EXPECT_EQ(SeqEmpresaCorrente, 99);
}

TEST_F(Arvore, EstabelecimentosSemCorrenteNaoExpandemMasAbremA29) {
    TypeDeclaracao d = Gravada(teste::DeclaracaoSete);
    d.In_IPI = "1";
    RegDeclaracao = d;
    AbreDeclaracao(d);
    const int ipi = PastaDaLegenda(PastaIPI);
    janela->AbrePasta(ipi);
    // With no establishment stored the folder shows its group alone, although the folder's table
    // has eleven entries.
    EXPECT_EQ(TextosNos(ipi), QStringList({GrupoEstabelecimentos}));
    EXPECT_EQ(FichaCorrente, "28");
    EXPECT_EQ(janela->JanelaFicha()->objectName(), "frmIPIEstabelecimento");

    teste::InsereLinha("IPI_ESTABELECIMENTOS",
                       {{"In_Declaracao", d.In_Declaracao}, {"Nu_CNPJ_Estabelecimento", "000191"}});
    // The row was added behind the window's back. Leaving the folder and coming back makes the
    // tree count the establishments again.
    janela->AbrePasta(0);
    janela->AbrePasta(ipi);
    EXPECT_EQ(TextosNos(ipi).size(), 11);
    // The sub-entries now exist, but the group stays collapsed because no establishment is
    // current.
    EXPECT_FALSE(janela->No(ipi, 1)->isExpanded());
    janela->No(ipi, 1)->setExpanded(true);
    // This node has no sheet of its own either, so the click goes on to the first one below it,
    // sheet 29.
    Clica(ipi, NoComTexto(ipi, GrupoEstabelecimentoCorrente));
    EXPECT_EQ(FichaCorrente, "29");
    EXPECT_EQ(Selecionado(ipi), "Apuração do Saldo do IPI - F29");
}

TEST_F(Arvore, EstabelecimentoIncluidoMostraOsSubitens) {
    TypeDeclaracao d = Gravada(teste::DeclaracaoSete);
    d.In_IPI = "1";
    RegDeclaracao = d;
    AbreDeclaracao(d);
    const int ipi = PastaDaLegenda(PastaIPI);
    janela->AbrePasta(ipi);
    // The new row is also made the current establishment, as the group expands only when there is
    // one.
    RegEstabelecimento.In_Seq_Estabelecimento = static_cast<qint64>(
        teste::InsereLinha("IPI_ESTABELECIMENTOS", {{"In_Declaracao", d.In_Declaracao},
                                                    {"Nu_CNPJ_Estabelecimento", "000191"}}));
    RegEstabelecimento.Nu_CNPJ_Estabelecimento = "000191";
    // What the establishment window does when its current row changes, twice.
    for (int vez = 0; vez < 2; ++vez) {
        EXPECT_TRUE(HabilitaNosFilhos(PastaIPI, GrupoEstabelecimentos, 1));
        AtualizaTextoNoFilho(GrupoEstabelecimentos, RegEstabelecimento.Nu_CNPJ_Estabelecimento);
    }
    EXPECT_EQ(TextosNos(ipi),
              QStringList({GrupoEstabelecimentos, "0001-91", "Apuração do Saldo do IPI - F29",
                           "Informações", "Entradas e Créditos - F30", "Saídas e Débitos - F31",
                           "Insumos e Mercadorias", "Remetentes de Insumos/Mercadorias - F32",
                           "Entradas de Insumos/Mercadorias - F33",
                           "Destinatários de Produtos/Mercadorias/Insumos - F34",
                           "Saídas de Produtos/Mercadorias/Insumos - F35"}));
    // Nodes 1, 2, 4 and 7 are those with others below them.
    for (int i : {1, 2, 4, 7})
        EXPECT_TRUE(janela->No(ipi, i)->isExpanded()) << i;
    // The deepest names are wider than the panel: as the tree draws them in their rows, they
    // keep their end, the sheet's number.
    QTreeWidget *arvore = janela->trvForms(ipi);
    // The tree must finish its layout before the widths of its rows are measured.
    QCoreApplication::processEvents();
    int cortados = 0;
    for (int i = 1; janela->No(ipi, i); ++i) {
        QTreeWidgetItem *no = janela->No(ipi, i);
        const QString texto = no->text(0);
        const int largura = arvore->visualItemRect(no).width() - 8;
        cortados += arvore->fontMetrics().horizontalAdvance(texto) > largura;
        // Repeats the cut with the tree's own font and elide mode. A cut at the end would lose the
        // number: " - F35" has to survive in the last name.
        const QString visto =
            arvore->fontMetrics().elidedText(texto, arvore->textElideMode(), largura);
        if (texto.contains(" - F"))
            EXPECT_TRUE(visto.endsWith(texto.section(' ', -1))) << visto.toStdString();
    }
    // At least one name must be too wide for its row, otherwise the check above would prove
    // nothing.
    EXPECT_GT(cortados, 0);
    EXPECT_EQ(aNosPasta[ipi].TextoExibido[2], "0001-91");
    // A blank number is ignored, and the node keeps the text of the last establishment.
    AtualizaTextoNoFilho(GrupoEstabelecimentos, "      ");
    EXPECT_EQ(janela->No(ipi, 2)->text(0), "0001-91");

    // Back from a menu command on sheet 28, the rebuilt tree shows the establishment again.
    janela->mnuGravar_Disq_Click();
    EXPECT_EQ(FichaCorrente, "28");
    EXPECT_EQ(janela->PastaVisivel(), ipi);
    EXPECT_EQ(janela->No(ipi, 2)->text(0), "0001-91");

    // The last establishment deleted: the sub-entries are hidden and the group collapses.
    ExecutaComando("DELETE FROM IPI_ESTABELECIMENTOS");
    EXPECT_TRUE(HabilitaNosFilhos(PastaIPI, GrupoEstabelecimentos, 0));
    EXPECT_FALSE(janela->No(ipi, 1)->isExpanded());
    // Opening the folder again drops the hidden nodes, so only the group is listed.
    janela->AbrePasta(0);
    janela->AbrePasta(ipi);
    EXPECT_EQ(TextosNos(ipi), QStringList({GrupoEstabelecimentos}));
}

TEST_F(Arvore, OutraDeclaracaoAbertaNaoHerdaOEstabelecimentoCorrente) {
    TypeDeclaracao a = Gravada(teste::DeclaracaoSete);
    a.In_IPI = "1";
    RegDeclaracao = a;
    AbreDeclaracao(a);
    const auto estabelecimento = [](qint64 declaracao) {
        return teste::InsereLinha("IPI_ESTABELECIMENTOS", {{"In_Declaracao", declaracao},
                                                           {"Nu_CNPJ_Estabelecimento", "000191"}});
    };
    // Makes an establishment of the first declaration current, with its number and months filled
    // in, so that anything left over can be seen after the second is opened.
    RegEstabelecimento.In_Declaracao = a.In_Declaracao;
    RegEstabelecimento.In_Seq_Estabelecimento = estabelecimento(a.In_Declaracao);
    RegEstabelecimento.In_Cria_IPI_Meses = "111111111111";

    TypeDeclaracao b = Gravada(teste::DeclaracaoSete);
    b.In_IPI = "1";
    // The second declaration has an establishment with the same CNPJ, so the CNPJ alone could not
    // tell whose establishment is current.
    estabelecimento(b.In_Declaracao);
    AbreDeclaracao(b);
    EXPECT_EQ(RegEstabelecimento.In_Declaracao, 0);
    EXPECT_EQ(RegEstabelecimento.In_Seq_Estabelecimento, 0);
    // In the new declaration's folder no establishment is current until sheet 28 chooses one.
    const int ipi = PastaDaLegenda(PastaIPI);
    janela->AbrePasta(ipi);
    EXPECT_FALSE(janela->No(ipi, 1)->isExpanded());
}

TEST_F(Arvore, ComandoReabreAPastaEAFichaLembradas) {
    AbreDeclaracao(teste::DeclaracaoSete);
    const int info = Informacoes();
    janela->AbrePasta(info);
    Clica(info, NoComTexto(info, GrupoDemonstracoesFinanceiras));
    // Sheet 47 is not the first of its folder; going back to the first node would not pass for
    // remembering it.
    Clica(info, NoDaFicha("47"));
    // The command rebuilds the tree. Folder, sheet, highlight and expanded group must all come
    // back, and the program must return to edit mode.
    janela->mnuGravar_Disq_Click();
    EXPECT_EQ(FichaCorrente, "47");
    EXPECT_EQ(janela->PastaVisivel(), info);
    EXPECT_EQ(Selecionado(info), "Lucros ou Prejuízos Acumulados - F47");
    EXPECT_TRUE(NoComTexto(info, GrupoDemonstracoesFinanceiras)->isExpanded());
    EXPECT_EQ(ModoPrograma, ModoEdicao);
}

TEST_F(Arvore, FichaLembradaQueSumiuVoltaAoPrimeiroNo) {
    AbreDeclaracao(teste::DeclaracaoSete);
    AbreFichaPelaArvore("27F");
    // The command takes away the flag on which sheet 27F depends. The folder survives, so the
    // program stays in it and opens its first sheet, 22A.
    lancador.acoes["frmExcluir_Decla"] = [] { RegDeclaracao.In_AutoPecas = "0"; };
    janela->mnuExcluir_Decla_Click();
    EXPECT_EQ(janela->PastaVisivel(), PastaDaLegenda(PastaPisCofins));
    EXPECT_EQ(FichaCorrente, "22A");
}

TEST_F(Arvore, DuploCliqueNoCadastroRecolheEMantemAFicha) {
    AbreDeclaracao(teste::DeclaracaoSete);
    QPointer<QWidget> aberta = janela->JanelaFicha();
    QTreeWidgetItem *no = janela->No(0, 1);
    // The double click falls on the sheet already open. It may collapse the node, but must neither
    // close the window nor launch a save.
    QTest::mouseDClick(janela->trvForms(0)->viewport(), Qt::LeftButton, {},
                       janela->trvForms(0)->visualItemRect(no).center());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(no->isExpanded());
    EXPECT_EQ(janela->JanelaFicha(), aberta.data());
    EXPECT_EQ(FichaCorrente, "01");
    EXPECT_TRUE(lancador.chamadas.isEmpty());
}

TEST_F(Arvore, DuploCliqueNaSubFichaExpandeOGrupoAntes) {
    AbreDeclaracao(Vinculada());
    const int info = Informacoes();
    janela->AbrePasta(info);
    Clica(info, NoComTexto(info, GrupoPrecosTransferencia));
    QTreeWidgetItem *operacoes = NoComTexto(info, "Operações com Exterior");
    operacoes->setExpanded(false);
    janela->trvForms(info)->setCurrentItem(NoDaFicha("38A"));
    // The handler is called directly with the sheet as current node, so the test needs no place on
    // screen for a node inside a group.
    janela->TrataDuploCliqueNo(info);
    EXPECT_TRUE(operacoes->isExpanded());
}

TEST_F(Arvore, SetePastasEmpilhamEmCimaEEmbaixo) {
    TypeDeclaracao d = teste::DeclaracaoSete;
    d.In_RET = "1";
    d.In_IPI = "1";
    AbreDeclaracao(d);
    // IPI and RET add two folders to the five of DeclaracaoSete, which fills the seven places, 0
    // to 6.
    ASSERT_EQ(UltimaPasta, 6);
    janela->AbrePasta(3);
    QCoreApplication::processEvents();
    const QWidget *painel = janela->findChild<QFrame *>("picTreeView");
    // In Qt the bottom of a rectangle is its last row of pixels. A button at 0 with a height of 20
    // ends at 19, so the next one touches it at 20.
    for (int i = 1; i <= 3; ++i)
        EXPECT_EQ(janela->cmdForms(i)->y(), janela->cmdForms(i - 1)->geometry().bottom() + 1);
    EXPECT_EQ(janela->cmdForms(0)->y(), painel->contentsRect().top());
    EXPECT_GT(janela->trvForms(3)->y(), janela->cmdForms(3)->geometry().bottom());
    // With folder 3 open its tree fills the space between buttons 3 and 4. Buttons 0 to 3 stay at
    // the top and 4 to 6 are pushed to the bottom edge.
    EXPECT_LT(janela->trvForms(3)->geometry().bottom(), janela->cmdForms(4)->y());
    for (int i = 5; i <= 6; ++i)
        EXPECT_EQ(janela->cmdForms(i)->y(), janela->cmdForms(i - 1)->geometry().bottom() + 1);
    EXPECT_EQ(janela->cmdForms(6)->geometry().bottom(), painel->contentsRect().bottom());
}

// The focus passing over a folder button opens nothing; Enter or Space on it opens the folder.
TEST_F(Arvore, BotaoDePastaAbrePorTeclaNaoPeloFoco) {
    AbreDeclaracao(teste::DeclaracaoSete);
    janela->MostraNaTela();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(janela));
    const QString inicial = FichaCorrente;
    janela->cmdForms(2)->setFocus(Qt::BacktabFocusReason);
    // The focus is set once for real and then sent again as if it came by Tab, so neither way of
    // arriving opens the folder.
    QFocusEvent porTab(QEvent::FocusIn, Qt::TabFocusReason);
    QCoreApplication::sendEvent(janela->cmdForms(2), &porTab);
    EXPECT_TRUE(janela->trvForms(2)->isHidden());
    EXPECT_EQ(FichaCorrente, inicial);
    for (const Qt::Key tecla : {Qt::Key_Return, Qt::Key_Space}) {
        // Going back to folder 0 closes folder 2, so the second key has to open it anew.
        janela->AbrePasta(0);
        janela->cmdForms(2)->setFocus(Qt::TabFocusReason);
        QTest::keyClick(janela->cmdForms(2), tecla);
        EXPECT_FALSE(janela->trvForms(2)->isHidden()) << tecla;
        EXPECT_EQ(FichaCorrente, "17") << tecla;
    }
    // With the declaration closed the same key must do nothing: no sheet window and no tree
    // appear.
    janela->mnuFechar_Decla_Click();
    QTest::keyClick(janela->cmdForms(2), Qt::Key_Return);
    EXPECT_EQ(janela->JanelaFicha(), nullptr);
    EXPECT_TRUE(janela->trvForms(2)->isHidden());
}

TEST_F(Arvore, CaixaEmEdicaoDevolveAPastaCorrente) {
    AbreDeclaracao(teste::DeclaracaoSete);
    janela->AbrePasta(2);
    // The global is set apart from the folder on screen, 2. Showing a message must bring it back
    // to the visible folder, lower the flag and leave the buttons enabled.
    PastaCorrente = 0;
    ExibeMensagem("000010");
    EXPECT_EQ(PastaCorrente, 2);
    EXPECT_FALSE(MensagemAberta);
    EXPECT_TRUE(janela->cmdForms(2)->isEnabled());
}

TEST_F(Arvore, JanelaCabeNaTelaEAsPastasSeAlargam) {
    RegistraJanela("frmDadContr", [] {
        auto *alta = new QWidget;
        alta->setObjectName("frmDadContr");
        // A sheet with a minimum height of 1500 pixels would push the window past the edge of a
        // lower screen if its size were passed on.
        alta->setMinimumSize(400, 1500);
        return alta;
    });
    janela->MostraNaTela();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(janela));
    AbreDeclaracao(teste::DeclaracaoSete);
    QCoreApplication::processEvents();
    const QRect tela = janela->screen()->availableGeometry();
    EXPECT_LE(janela->frameGeometry().height(), tela.height());
    EXPECT_LE(janela->frameGeometry().width(), tela.width());
    // A screen lower than 900 pixels gets the window maximized. Restored, it lies inside the
    // screen with room around it for the title bar and borders the window manager adds.
    EXPECT_TRUE(janela->isMaximized() || tela.height() >= 900);
    if (janela->isMaximized()) {
        // While the window is maximized, this is the place and size it takes when restored.
        const QRect normal = janela->normalGeometry();
        EXPECT_TRUE(tela.contains(normal));
        EXPECT_GE(normal.top() - tela.top(), 24);
        EXPECT_GE(normal.left() - tela.left(), 8);
    }

    auto *divisor = janela->findChild<QSplitter *>("divisorPastas");
    ASSERT_TRUE(divisor);
    const int antes = janela->findChild<QFrame *>("picTreeView")->width();
    // The folder panel gets 120 pixels more and the sheet's side as many fewer, so the total stays
    // the same and the splitter has nothing to share out again.
    divisor->setSizes({antes + 120, divisor->width() - antes - 120});
    EXPECT_EQ(janela->findChild<QFrame *>("picTreeView")->width(), antes + 120);

    janela->AbrePasta(1);
    // The panel may be too narrow for a name, so the tooltip must carry the node's full text.
    for (int i = 1; janela->No(1, i); ++i)
        EXPECT_EQ(janela->No(1, i)->toolTip(0), janela->No(1, i)->text(0));
}

} // namespace
