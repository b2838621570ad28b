// The backup and restore dialogs and their progress window, offscreen.
#include "declarations/exclusaoDeclaracoes.h"
#include "delivery/copiaSeguranca.h"
#include "delivery/pastasUsadas.h"
#include "delivery/windows/frmUtil_Backup.h"
#include "delivery/windows/frmUtil_Conf_Backup_Restaura.h"
#include "delivery/windows/frmUtil_Restaurar.h"
#include "delivery/windows/qtCaixaPastas.h"
#include "platform/unidades.h"
#include "store/bancoDados.h"
#include "store/consulta.h"
#include "store/erros.h"
#include "store/estadoPrograma.h"
#include "store/exclusaoDeclaracao.h"
#include "store/marcadores.h"
#include "support/bancoPreso.h"
#include "support/baseTeste.h"
#include "support/caixaQtTeste.h"
#include "support/casaTemporaria.h"
#include "support/declaracaoCopiaTeste.h"
#include "support/declaracoesTeste.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFileSystemModel>
#include <QProgressBar>
#include <QLineEdit>
#include <QHeaderView>
#include <QPushButton>
#include <QScrollBar>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeView>

namespace zovi {
namespace {

int linhasAteCancelar = 0;

// Presses the progress window's Cancel after some restored lines.
void CancelaNaJanela(PassoRecuperacao passo) {
    if (passo != PassoRecuperacao::LinhaGravada || linhasAteCancelar <= 0 || --linhasAteCancelar)
        return;
    QWidget *janela = QApplication::activeModalWidget();
    ASSERT_NE(janela, nullptr);
    ASSERT_EQ(janela->objectName(), "frmUtil_Conf_Backup_Restaura");
    janela->findChild<QPushButton *>("cmdCancelar")->click();
}

class DialogosSeguranca : public teste::TesteComBase {
protected:
    void SetUp() override {
        teste::TesteComBase::SetUp();
        QtdDeclaracoesSeguranca = 0;
        original = teste::MontaDeclaracaoCopia();
        Grava(original);
        retificadora = teste::InsereDeclaracaoComRepresentante();
        Executa("UPDATE DECLARACAO SET In_Situacao_Declaracao = '0', In_Retificadora = '1', "
                "In_Evento = '0', No_Nome_Empresarial = 'Retificadora Ltda' WHERE "
                "In_Declaracao = ?",
                {retificadora});
        Grava(retificadora);
    }
    void TearDown() override {
        AoPassoRecuperacao = nullptr;
        DefineBuscaPastasRemoviveis(nullptr);
        teste::TesteComBase::TearDown();
    }

    void Grava(qint64 chave) {
        double livre = 1e12;
        GravaCopiaSeguranca(destino.path(), RegistroDeclaracao(chave), livre, 3);
    }

    QStringList Declaracoes() {
        return teste::DespejaTabela("DECLARACAO",
                                    {"No_Nome_Empresarial", "In_Operacao", "In_Decla_Excluida"});
    }

    QTemporaryDir destino;
    qint64 original = 0, retificadora = 0;
};

TEST_F(DialogosSeguranca, ListaDeRestauracaoEOkSoComLinhaEscolhida) {
    QDir(destino.path()).mkpath("1234567");
    QFile::copy(destino.filePath("11222333/ZOVI2005COPSEG00"),
                destino.filePath("1234567/ZOVI2005COPSEG00"));
    QFile ruim(destino.filePath("11222333/ZOVI2005COPSEG05"));
    ASSERT_TRUE(ruim.open(QIODevice::WriteOnly));
    ruim.write("00ZOVI2005COPSEG01ZOVI2005100 12345     \r\n99ZOVI2005COPSEG01\x1a");
    ruim.close();
    ExcluiDeclaracao(retificadora);

    frmUtil_Restaurar dialogo;
    dialogo.MudaPasta(destino.path());
    auto *grade = dialogo.findChild<QTableView *>("grdGeraBkp_Restaura");
    ASSERT_EQ(grade->model()->rowCount(), 2);
    EXPECT_EQ(grade->model()->index(0, 0).data().toString(), "11.222.333/0001-81");
    EXPECT_EQ(grade->model()->index(1, 2).data().toString(), "Retificadora");
    EXPECT_EQ(grade->model()->index(0, 3).data().toString(), "2004");
    // Every column but the name shows its heading and values whole.
    dialogo.show();
    QApplication::processEvents();
    for (int c : {0, 2, 3, 4, 5}) {
        int largura = grade->horizontalHeader()->sectionSizeHint(c);
        for (int l = 0; l < grade->model()->rowCount(); ++l)
            largura = std::max(largura, grade->fontMetrics().horizontalAdvance(
                                            grade->model()->index(l, c).data().toString()));
        EXPECT_GE(grade->columnWidth(c), largura) << c;
    }
    // The row under the cursor is no choice: Ok waits for one, which Space makes.
    auto *ok = dialogo.findChild<QPushButton *>("cmdOk");
    EXPECT_FALSE(ok->isEnabled());
    grade->setFocus();
    QTest::keyClick(grade, Qt::Key_Down);
    EXPECT_FALSE(ok->isEnabled());
    const qsizetype caixas = caixa.exibidas.size();
    QTest::keyClick(grade, Qt::Key_Return);
    EXPECT_EQ(caixa.exibidas.size(), caixas);
    QTest::keyClick(grade, Qt::Key_Space);
    ASSERT_TRUE(ok->isEnabled());
    ok->click();
    EXPECT_EQ(Declaracoes(),
              QStringList({"Comércio Exemplo Ação Ltda|0|0", "Retificadora Ltda|0|0"}));
    EXPECT_EQ(caixa.exibidas.last().texto, QString::fromUtf8("Declaração recuperada com sucesso."));
}

TEST_F(DialogosSeguranca, CancelarNaRestauracaoEncerraSoOArquivoAtual) {
    Executa("UPDATE TRANSPORTE SET Va_Transporte = 1");
    ExcluiDeclaracao(retificadora);
    frmUtil_Restaurar dialogo;
    dialogo.MudaPasta(destino.path());
    dialogo.findChild<QPushButton *>("cmdTodas")->click();
    linhasAteCancelar = 40;
    AoPassoRecuperacao = CancelaNaJanela;
    caixa.Responde(Caixa::RespSim); // replace the original
    dialogo.findChild<QPushButton *>("cmdOk")->click();

    QStringList textos;
    for (const auto &exibida : caixa.exibidas)
        textos.append(exibida.texto);
    EXPECT_TRUE(
        textos.contains(QString::fromUtf8("Recuperação da cópia de segurança atual cancelada.")))
        << textos.join(" / ").toStdString();
    // The original stays as it was, listed; the rectifying one came back.
    EXPECT_EQ(Declaracoes(),
              QStringList({"Comércio Exemplo Ação Ltda|0|0", "Retificadora Ltda|0|0"}));
    EXPECT_EQ(ValorUnico("SELECT count(*) FROM TRANSPORTE WHERE Va_Transporte = 1"),
              ValorUnico("SELECT count(*) FROM TRANSPORTE t JOIN DECLARACAO d ON "
                         "d.In_Declaracao = t.In_Declaracao WHERE d.In_Retificadora = '0'"));
    EXPECT_TRUE(dialogo.isVisible() || !SegurancaInterrompida);
}

TEST_F(DialogosSeguranca, GravacaoPeloDialogoERecusaDeCdrom) {
    frmUtil_Backup dialogo;
    dialogo.destino.tipoUnidade = [](const QString &) { return QString("5"); };
    QTemporaryDir outro;
    dialogo.MudaPasta(outro.path());
    EXPECT_EQ(caixa.exibidas.last().texto,
              QString::fromUtf8("Unidade de CDROM selecionada. Impossível Gravar cópia de "
                                "segurança nesta unidade."));
    EXPECT_EQ(dialogo.PastaAtual(), RaizPastaPrograma());

    dialogo.destino.tipoUnidade = [](const QString &) { return QString("3"); };
    dialogo.MudaPasta(outro.path());
    EXPECT_EQ(dialogo.PastaAtual(), outro.path());
    auto *ok = dialogo.findChild<QPushButton *>("cmdOk");
    EXPECT_FALSE(ok->isEnabled());
    dialogo.findChild<QPushButton *>("cmdTodas")->click();
    ASSERT_TRUE(ok->isEnabled());
    ok->click();
    EXPECT_EQ(QDir(outro.filePath("11222333")).entryList(QDir::Files),
              QStringList({"ZOVI2005COPSEG00", "ZOVI2005COPSEG01"}));
    EXPECT_EQ(caixa.exibidas.last().texto, QString::fromUtf8("Declarações copiadas com sucesso."));
}

// On a screen of 800 x 600 (the offscreen one), the dialog shows whole: the folder field, the
// free space and the buttons inside the screen.
TEST_F(DialogosSeguranca, DialogoCabeNaTelaPequena) {
    frmUtil_Backup dialogo;
    dialogo.destino.tipoUnidade = [](const QString &) { return QString("3"); };
    dialogo.MudaPasta(destino.path());
    dialogo.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialogo));
    const QRect tela = dialogo.screen()->availableGeometry();
    ASSERT_LT(tela.width(), 900);
    EXPECT_TRUE(tela.contains(dialogo.frameGeometry())) << tela.width() << " " << tela.height();
    for (const char *nome : {"cboPasta", "lblEspaco", "cmdOk", "cmdAjuda"}) {
        const QWidget *w = dialogo.findChild<QWidget *>(nome);
        ASSERT_TRUE(w) << nome;
        EXPECT_TRUE(tela.contains(QRect(w->mapToGlobal(QPoint()), w->size()))) << nome;
    }
}

// Notes, at each box, the title and bar of the progress window open beneath it.
class CaixaSobreProgresso : public CaixaRoteirizada {
public:
    QStringList vistas;
    int Mostra(const QString &texto, int estilo, const QString &titulo) override {
        for (QWidget *janela : QApplication::topLevelWidgets())
            if (janela->objectName() == "frmUtil_Conf_Backup_Restaura" && janela->isVisible())
                vistas.append(janela->windowTitle() + " " +
                              QString::number(janela->findChild<QProgressBar *>()->value()));
        return CaixaRoteirizada::Mostra(texto, estilo, titulo);
    }
};

// The success box of a run stands over a full bar, in a progress window titled as its dialog.
TEST_F(DialogosSeguranca, SucessoSobreBarraCompletaNaJanelaComTitulo) {
    CaixaSobreProgresso sobre;
    DefineCaixa(&sobre);
    QTemporaryDir outro;
    {
        frmUtil_Backup gravacao;
        gravacao.destino.tipoUnidade = [](const QString &) { return QString("3"); };
        gravacao.MudaPasta(outro.path());
        gravacao.findChild<QPushButton *>("cmdTodas")->click();
        gravacao.findChild<QPushButton *>("cmdOk")->click();
    }
    ExcluiDeclaracao(retificadora);
    {
        frmUtil_Restaurar restauracao;
        restauracao.MudaPasta(destino.path());
        restauracao.findChild<QTableView *>("grdGeraBkp_Restaura")->selectRow(1);
        restauracao.findChild<QPushButton *>("cmdOk")->click();
    }
    DefineCaixa(&caixa);
    ASSERT_EQ(sobre.exibidas.size(), 2);
    EXPECT_EQ(sobre.exibidas[0].texto, QString::fromUtf8("Declarações copiadas com sucesso."));
    EXPECT_EQ(sobre.exibidas[1].texto, QString::fromUtf8("Declaração recuperada com sucesso."));
    EXPECT_EQ(sobre.vistas, QStringList({QString::fromUtf8("Gravar Cópia de Segurança 100"),
                                         QString::fromUtf8("Recuperar Cópia de Segurança 100")}));
}

// Enter on the box that ends a run leaves the keyboard with the dialog that ran it.
TEST_F(DialogosSeguranca, DepoisDaCaixaFinalATeclaSeguinteChegaAoDialogo) {
    QTemporaryDir outro;
    ExcluiDeclaracao(retificadora);
    // Each dialog with its run's rows chosen, and the box that ends the run.
    const auto corre = [](DialogoSeguranca &dialogo, const QString &fim) {
        teste::CaixaQtComEnter caixaQt;
        dialogo.show();
        QApplication::setActiveWindow(&dialogo);
        auto *grade = dialogo.findChild<QTableView *>();
        grade->setFocus();
        QTest::keyClick(grade, Qt::Key_Return);
        EXPECT_EQ(caixaQt.textos, QStringList{fim});
        teste::TeclaSeguinteFechaODialogo(dialogo);
    };
    {
        frmUtil_Backup gravacao;
        gravacao.destino.tipoUnidade = [](const QString &) { return QString("3"); };
        gravacao.MudaPasta(outro.path());
        gravacao.findChild<QTableView *>()->selectRow(0);
        corre(gravacao, QString::fromUtf8("Declaração copiada com sucesso."));
    }
    {
        frmUtil_Restaurar restauracao;
        restauracao.MudaPasta(destino.path());
        restauracao.findChild<QTableView *>()->selectRow(1);
        corre(restauracao, QString::fromUtf8("Declaração recuperada com sucesso."));
    }
}

// The pickers start at the folder last used for the purpose, else at home; a folder typed in the
// field opens with Enter; removable media head the field's list.
TEST_F(DialogosSeguranca, PastaComecaNaUltimaUsadaEPodeSerDigitada) {
    const teste::CasaTemporaria casa;
    QTemporaryDir removivel, outro;
    DefineBuscaPastasRemoviveis([&] { return QStringList{removivel.path()}; });
    {
        frmUtil_Restaurar restauracao;
        EXPECT_EQ(restauracao.PastaAtual(), casa.Caminho());
        auto *campo = restauracao.findChild<QComboBox *>("cboPasta");
        ASSERT_NE(campo, nullptr);
        EXPECT_EQ(campo->itemText(0), removivel.path());
        campo->lineEdit()->clear();
        QTest::keyClicks(campo, destino.path());
        QTest::keyClick(campo, Qt::Key_Return);
        EXPECT_EQ(restauracao.PastaAtual(), destino.path());
        EXPECT_EQ(restauracao.findChild<QTableView *>()->model()->rowCount(), 2);
        EXPECT_TRUE(caixa.exibidas.isEmpty()); // Enter there restored nothing

        frmUtil_Backup copia;
        EXPECT_EQ(copia.PastaAtual(), casa.Caminho());
        auto *campoCopia = copia.findChild<QComboBox *>("cboPasta");
        campoCopia->lineEdit()->clear();
        QTest::keyClicks(campoCopia, outro.path());
        QTest::keyClick(campoCopia, Qt::Key_Return);
        EXPECT_TRUE(caixa.exibidas.isEmpty());
        copia.findChild<QPushButton *>("cmdTodas")->click();
        copia.findChild<QPushButton *>("cmdOk")->click();
    }
    EXPECT_EQ(frmUtil_Backup().PastaAtual(), outro.path());
    EXPECT_EQ(frmUtil_Restaurar().PastaAtual(), casa.Caminho()); // each purpose keeps its own
}

// The tree opens onto the remembered folder however deep, and follows a typed one: the folder
// current, the ones above expanded, and in view once the folders above it are listed.
TEST_F(DialogosSeguranca, ArvoreAbreNaPastaDoCampo) {
    QTemporaryDir raiz;
    const QString funda = raiz.filePath("a/b/c/d/e/f/g/h"), outra = raiz.filePath("x/y/z");
    ASSERT_TRUE(QDir().mkpath(funda) && QDir().mkpath(outra));
    for (int i = 0; i < 40; ++i) // enough siblings to push it out of view
        QDir().mkpath(raiz.filePath(QString("a/b/c/d/e/f/g/%1").arg(i, 2, 10, QChar('0'))));
    GuardaUltimaPasta(UsoPasta::Recuperacao, funda);
    frmUtil_Restaurar restauracao;
    restauracao.show();
    auto *arvore = restauracao.findChild<QTreeView *>("Dir1");
    auto *modelo = static_cast<QFileSystemModel *>(arvore->model());
    // What is wrong with the tree's view of the folder, if anything. Folders are listed, sorted
    // and sized in the background, and other programs add and remove folders beside it: it is
    // read until it holds, and a moment later it must hold again (a folder added or removed
    // moves the row, and the tree brings it back once the names column has its new width).
    const auto estado = [&](const QString &pasta) -> QString {
        for (QModelIndex acima = modelo->index(pasta).parent(); acima.isValid();
             acima = acima.parent())
            if (modelo->canFetchMore(acima) || modelo->rowCount(acima) == 0)
                return "não listada: " + modelo->filePath(acima);
        if (modelo->rowCount(modelo->index(raiz.filePath("a/b/c/d/e/f/g"))) != 41)
            return "irmãs por listar";
        const QModelIndex atual = arvore->currentIndex();
        if (modelo->filePath(atual) != pasta)
            return "atual: " + modelo->filePath(atual);
        for (QModelIndex acima = atual.parent(); acima.isValid(); acima = acima.parent())
            if (!arvore->isExpanded(acima))
                return "fechada: " + modelo->filePath(acima);
        // Its whole row in height, and in width its name's start (a deep folder's name is
        // brought to the left edge) or, where the names column is too narrow to scroll that
        // far, its whole cell.
        const QRect linha = arvore->visualRect(atual), vista = arvore->viewport()->rect();
        if (linha.top() < vista.top() || linha.bottom() > vista.bottom() || linha.left() < 0 ||
            (linha.left() >= vista.width() / 2 && linha.right() > vista.right()))
            return QString("fora da vista: %1,%2 %3x%4 em %5x%6, coluna %7, barra %8 de %9")
                .arg(linha.left())
                .arg(linha.top())
                .arg(linha.width())
                .arg(linha.height())
                .arg(vista.width())
                .arg(vista.height())
                .arg(arvore->header()->sectionSize(0))
                .arg(arvore->horizontalScrollBar()->value())
                .arg(arvore->horizontalScrollBar()->maximum());
        return {};
    };
    const auto abertaEm = [&](const QString &pasta) -> std::string {
        QElapsedTimer relogio;
        relogio.start();
        const auto vista = [&](int ms) {
            return QTest::qWaitFor([&] { return estado(pasta).isEmpty(); }, ms);
        };
        if (vista(20000)) {
            QTest::qWait(300);
            if (vista(2000))
                return {};
        }
        return QString("%1 (%2 ms depois, em %3)")
            .arg(estado(pasta))
            .arg(relogio.elapsed())
            .arg(pasta)
            .toStdString();
    };
    EXPECT_EQ(modelo->filePath(arvore->currentIndex()), funda);
    EXPECT_EQ(abertaEm(funda), "");
    auto *campo = restauracao.findChild<QComboBox *>("cboPasta");
    campo->lineEdit()->clear();
    QTest::keyClicks(campo, outra);
    QTest::keyClick(campo, Qt::Key_Return);
    EXPECT_EQ(restauracao.PastaAtual(), outra);
    EXPECT_EQ(abertaEm(outra), "");
}

// Another program holds the database. The list of a folder is left empty, with a box that says
// why; a restore stopped by it ends its progress window and says why, the declaration it would
// replace untouched; a run's error of any kind closes the window and reaches the dialog.
TEST_F(DialogosSeguranca, BancoEmUsoNaRestauracaoFechaAJanelaEDizPorque) {
    const QString emUso = "O Banco de Dados está em uso";
    const QStringList antes = Declaracoes();
    teste::BancoPreso preso;
    const auto janelaAberta = [] {
        for (QWidget *janela : QApplication::topLevelWidgets())
            if (janela->objectName() == "frmUtil_Conf_Backup_Restaura" && janela->isVisible())
                return true;
        return false;
    };
    frmUtil_Restaurar dialogo;
    auto *grade = dialogo.findChild<QTableView *>("grdGeraBkp_Restaura");
    {
        SemEsperaPeloBanco semEspera;
        preso.Prende();
        dialogo.MudaPasta(destino.path());
        preso.Solta();
    }
    ASSERT_EQ(caixa.exibidas.size(), 1);
    EXPECT_TRUE(caixa.exibidas[0].texto.startsWith("Erro em frmUtil_Restaurar"));
    EXPECT_TRUE(caixa.exibidas[0].texto.contains(emUso)) << caixa.exibidas[0].texto.toStdString();
    EXPECT_EQ(grade->model()->rowCount(), 0);
    EXPECT_TRUE(dialogo.Lista().isEmpty());
    // The database free, the same folder chosen again is listed: typed, or clicked in the tree.
    dialogo.MudaPasta(destino.path());
    EXPECT_EQ(grade->model()->rowCount(), 2);
    QTemporaryDir vazia;
    dialogo.MudaPasta(vazia.path());
    {
        SemEsperaPeloBanco semEspera;
        preso.Prende();
        dialogo.MudaPasta(destino.path());
        preso.Solta();
    }
    EXPECT_EQ(grade->model()->rowCount(), 0);
    auto *arvore = dialogo.findChild<QTreeView *>("Dir1");
    ASSERT_TRUE(arvore->currentIndex().isValid());
    emit arvore->clicked(arvore->currentIndex());
    EXPECT_EQ(grade->model()->rowCount(), 2);
    // Once listed, the folder chosen again is not read again.
    caixa.exibidas.clear();
    {
        SemEsperaPeloBanco semEspera;
        preso.Prende();
        dialogo.MudaPasta(destino.path());
        emit arvore->clicked(arvore->currentIndex());
        preso.Solta();
    }
    EXPECT_TRUE(caixa.exibidas.isEmpty());
    ASSERT_EQ(grade->model()->rowCount(), 2);

    // The database is taken while the question to replace the original is on screen.
    class CaixaQuePrende : public CaixaRoteirizada {
    public:
        explicit CaixaQuePrende(teste::BancoPreso &preso) : preso(preso) {}
        int Mostra(const QString &texto, int estilo, const QString &titulo) override {
            if (exibidas.isEmpty())
                preso.Prende();
            return CaixaRoteirizada::Mostra(texto, estilo, titulo);
        }
        teste::BancoPreso &preso;
    } prende(preso);
    DefineCaixa(&prende);
    {
        SemEsperaPeloBanco semEspera;
        grade->selectRow(0);
        dialogo.findChild<QPushButton *>("cmdOk")->click();
        preso.Solta();
    }
    DefineCaixa(&caixa);
    EXPECT_FALSE(janelaAberta());
    ASSERT_EQ(prende.exibidas.size(), 2) << teste::TextosExibidos(prende).join(" / ").toStdString();
    EXPECT_TRUE(prende.exibidas[0].texto.startsWith("Esta declaração já existe"));
    EXPECT_TRUE(prende.exibidas[1].texto.startsWith(emUso));
    EXPECT_TRUE(prende.exibidas[1].texto.contains("database is locked"));
    EXPECT_EQ(Declaracoes(), antes);
    EXPECT_EQ(QtdDeclaracoesSeguranca, 0);

    // Whatever ends a run in an error, the window closes and its dialog is told.
    for (const int operacao : {OperacaoGravacao, OperacaoRecuperacao}) {
        frmUtil_Conf_Backup_Restaura janela(&dialogo, operacao, [](JanelaSeguranca &) {
            throw ErroZovi(Erro::ErroBanco, "falha da corrida");
        });
        janela.open();
        EXPECT_TRUE(QTest::qWaitFor([&] { return !janela.isVisible(); }, 5000));
        try {
            janela.LancaErroDaCorrida();
            ADD_FAILURE() << "the run's error was lost";
        } catch (const ErroZovi &erro) {
            EXPECT_EQ(erro.Descricao, "falha da corrida");
        }
        EXPECT_FALSE(GravacaoCopiaCancelada || RecuperacaoCancelada);
    }
}

} // namespace
} // namespace zovi
