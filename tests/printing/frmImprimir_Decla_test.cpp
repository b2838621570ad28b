#include "printing/windows/frmImprimir_Decla.h"
#include "shell/estadoComandos.h"
#include "shell/lancadorDialogos.h"
#include "store/consulta.h"
#include "store/controleDados.h"
#include "store/declaracaoCorrente.h"
#include "support/bancoCheio.h"
#include "support/baseTeste.h"
#include "support/declaracaoCompleta.h"
#include "support/declaracoesTeste.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QItemSelectionModel>
#include <QPushButton>
#include <QTableView>
#include <QLabel>
#include <QTest>
#include <QScopeGuard>

using namespace zovi;
using namespace zovi::teste;

namespace {

// Records what the print form would have printed.
class LancadorImpressao : public LancadorVazio {
public:
    void frmMsgImpressao() override {
        ++chamadas;
        declaracoes = aDeclaracoesImpressao;
        pastas = aPastasImpressao;
        completa = ImpressaoDeclaracaoCompleta;
        marcadas = DespejaTabela("TabImpress", {"Nu_Pasta", "In_Selec"})
                       .filter(QRegularExpression("\\|1$"));
        if (aposImprimir)
            aposImprimir();
    }
    // Runs after each print, when given.
    std::function<void()> aposImprimir;
    int chamadas = 0;
    QList<long> declaracoes;
    QStringList pastas;
    bool completa = false;
    QStringList marcadas;
};

class ImprimirDecla : public TesteComBase {
protected:
    void SetUp() override {
        TesteComBase::SetUp();
        PreparaMotorFichas();
        DefineLancador(&lancador);
    }
    void TearDown() override {
        DefineLancador(nullptr);
        dialogo.reset();
        LimpaDeclaracaoCorrente();
        aDeclaracoesImpressao.clear();
        aPastasImpressao.clear();
        TesteComBase::TearDown();
    }
    void Abre() {
        dialogo = std::make_unique<frmImprimir_Decla>();
        dialogo->show();
        grade = dialogo->findChild<QTableView *>("grdImpressao");
        pastas = dialogo->findChild<QTableView *>("grdPastas");
        opcao = dialogo->findChild<QCheckBox *>("chkdeclaracaoCompleta");
        ok = dialogo->findChild<QPushButton *>("cmdOk");
    }
    // Adds the row to the selection (as Ctrl+click) and makes it current.
    static void Seleciona(QTableView *tabela, int linha) {
        const QModelIndex indice = tabela->model()->index(linha, 0);
        tabela->selectionModel()->setCurrentIndex(indice, QItemSelectionModel::Select |
                                                              QItemSelectionModel::Rows);
    }
    int LinhasTabImpress() { return ValorUnico("SELECT count(*) FROM TabImpress").toInt(); }

    LancadorImpressao lancador;
    std::unique_ptr<frmImprimir_Decla> dialogo;
    QTableView *grade = nullptr;
    QTableView *pastas = nullptr;
    QCheckBox *opcao = nullptr;
    QPushButton *ok = nullptr;
};

TEST_F(ImprimirDecla, SemDeclaracoes) {
    Abre();
    EXPECT_EQ(grade->model()->rowCount(), 0);
    EXPECT_TRUE(opcao->isChecked());
    EXPECT_FALSE(opcao->isEnabled());
    EXPECT_FALSE(ok->isEnabled());
    QTest::keyClick(grade, Qt::Key_Return);
    EXPECT_EQ(lancador.chamadas, 0);
    // The hint above the folder list shows whole, clear of the buttons.
    auto *aviso = dialogo->findChild<QLabel *>("lblAviso");
    ASSERT_NE(aviso, nullptr);
    EXPECT_LE(aviso->heightForWidth(aviso->width()), aviso->height());
    EXPECT_LE(aviso->geometry().right(), ok->geometry().left());
}

// Folders chosen 4 then 2 print in folder order; after the print none is marked; listing the
// same declaration again adds no rows; Cancel empties the table.
TEST_F(ImprimirDecla, PastasEmOrdemDePasta) {
    const qint64 chave = CriaDeclaracaoCompleta(PerfilCompleto(1));
    LimpaDeclaracaoCorrente();
    Abre();
    ASSERT_EQ(grade->model()->rowCount(), 1);
    // A row chosen leaves the centred dialog where it is; the option places it (its top edge)
    // and keeps its left edge.
    const QPoint centrado = dialogo->pos();
    Seleciona(grade, 0);
    EXPECT_EQ(dialogo->pos(), centrado);
    EXPECT_TRUE(ok->isEnabled());
    EXPECT_TRUE(opcao->isEnabled());
    const int compacta = dialogo->height();
    // The compact window shows no strip of the folder list below its buttons.
    EXPECT_FALSE(pastas->isVisible());

    opcao->click();
    EXPECT_FALSE(opcao->isChecked());
    EXPECT_FALSE(ok->isEnabled());
    EXPECT_GT(dialogo->height(), compacta);
    EXPECT_EQ(dialogo->pos(), QPoint(centrado.x(), 1695 / 15));
    EXPECT_TRUE(pastas->isVisible());
    EXPECT_LE(pastas->geometry().bottom(), dialogo->rect().bottom());
    EXPECT_TRUE(pastas->isEnabled());
    const int linhas = LinhasTabImpress();
    ASSERT_GE(pastas->model()->rowCount(), 4);
    // Every folder shows in the list, none below its edge.
    for (int r = 0; r < pastas->model()->rowCount(); ++r) {
        const QModelIndex pasta =
            pastas->model()->index(r, pastas->horizontalHeader()->logicalIndexAt(0));
        EXPECT_TRUE(pastas->viewport()->rect().contains(pastas->visualRect(pasta))) << r;
    }
    EXPECT_EQ(linhas, pastas->model()->rowCount());
    EXPECT_EQ(RegDeclaracao.In_Declaracao, chave);

    auto *fonte = qobject_cast<ControleDados *>(pastas->model());
    const QString nome2 = fonte->record(1).value("Pasta").toString();
    const QString nome4 = fonte->record(3).value("Pasta").toString();
    Seleciona(pastas, 3);
    Seleciona(pastas, 1);
    EXPECT_EQ(dialogo->pos(), QPoint(centrado.x(), 1695 / 15));
    EXPECT_TRUE(ok->isEnabled());
    ok->click();
    EXPECT_EQ(lancador.chamadas, 1);
    EXPECT_EQ(lancador.declaracoes, QList<long>({chave, 0}));
    EXPECT_EQ(lancador.pastas, QStringList({nome2, nome4}));
    EXPECT_FALSE(lancador.completa);
    EXPECT_EQ(lancador.marcadas.size(), 2);
    EXPECT_TRUE(DespejaTabela("TabImpress", {"In_Selec"}).filter("1").isEmpty());
    EXPECT_TRUE(dialogo->isVisible()); // stays open

    // The option back on and off: the rows are written once.
    opcao->click();
    EXPECT_TRUE(opcao->isChecked());
    EXPECT_EQ(dialogo->height(), compacta);
    EXPECT_EQ(dialogo->pos(), QPoint(centrado.x(), 3080 / 15));
    opcao->click();
    EXPECT_EQ(LinhasTabImpress(), linhas);

    QTest::keyClick(grade, Qt::Key_Escape);
    EXPECT_EQ(LinhasTabImpress(), 0);
    EXPECT_FALSE(dialogo->isVisible());
    EXPECT_EQ(dialogo->result(), QDialog::Rejected);
}

// A second declaration selected while the folders are listed checks and disables the option and
// hides the folders; Ok prints both whole, in selection order.
TEST_F(ImprimirDecla, SegundaDeclaracaoVoltaACompleta) {
    const qint64 primeira = CriaDeclaracaoCompleta(PerfilCompleto(1));
    const qint64 segunda = CriaDeclaracaoCompleta(PerfilCompleto(2));
    LimpaDeclaracaoCorrente();
    Abre();
    ASSERT_EQ(grade->model()->rowCount(), 2);
    Seleciona(grade, 1);
    const int compacta = dialogo->height();
    opcao->click();
    ASSERT_FALSE(opcao->isChecked());
    Seleciona(grade, 0);
    EXPECT_TRUE(opcao->isChecked());
    EXPECT_FALSE(opcao->isEnabled());
    EXPECT_EQ(dialogo->height(), compacta);
    EXPECT_FALSE(pastas->isEnabled());
    EXPECT_TRUE(ok->isEnabled());
    QTest::keyClick(grade, Qt::Key_Return);
    ASSERT_EQ(lancador.chamadas, 1);
    EXPECT_TRUE(lancador.completa);
    EXPECT_TRUE(lancador.pastas.isEmpty());
    const qint64 linha1 =
        qobject_cast<ControleDados *>(dialogo->findChild<ControleDados *>("dataImpressao"))
            ->record(1)
            .value("In_Declaracao")
            .toInt();
    const qint64 outra = linha1 == primeira ? segunda : primeira;
    EXPECT_EQ(lancador.declaracoes, QList<long>({linha1, outra, 0}));
}

// Todas selects every declaration, then none.
TEST_F(ImprimirDecla, Todas) {
    InsereDeclaracao();
    InsereDeclaracao(0, 0, "11444777000161");
    Abre();
    dialogo->findChild<QPushButton *>("cmdTodas")->click();
    EXPECT_EQ(grade->selectionModel()->selectedRows().size(), 2);
    EXPECT_TRUE(ok->isEnabled());
    EXPECT_FALSE(opcao->isEnabled());
    dialogo->findChild<QPushButton *>("cmdTodas")->click();
    EXPECT_TRUE(grade->selectionModel()->selectedRows().isEmpty());
    EXPECT_FALSE(ok->isEnabled());
}

// The disk fills up as the folders are listed (the option unchecked), as the chosen folders are
// unmarked after the print and as Cancelar empties the work table. Repetir, with room given
// back, does the step again, and nothing is printed twice. Cancelar leaves the step undone: the
// option unchecked with no folders listed goes back to the whole declaration.
TEST_F(ImprimirDecla, DiscoCheioRepeteOPassoSemImprimirDeNovo) {
    CriaDeclaracaoCompleta(PerfilCompleto(1));
    LimpaDeclaracaoCorrente();
    CaixaDoDiscoCheio disco;
    DefineCaixa(&disco);
    const auto caixaDoTeste = qScopeGuard([this] { DefineCaixa(&caixa); });
    BancoCheio cheio;
    BancoCheio::PesaNasEscritas("TabImpress");
    for (const int resposta : {Caixa::RespCancela, Caixa::RespRepete}) {
        SCOPED_TRACE(resposta);
        const bool repete = resposta == Caixa::RespRepete;
        disco.Repete(repete);
        lancador.chamadas = 0;
        Abre();
        Seleciona(grade, 0);
        BancoCheio::Enche();
        opcao->click();
        EXPECT_EQ(disco.DiscoCheio(), 1);
        EXPECT_EQ(LinhasTabImpress() > 0, repete);
        EXPECT_EQ(pastas->isVisible(), repete);
        if (!repete) {
            // The option stays as it was: the declaration prints whole.
            EXPECT_TRUE(opcao->isChecked());
            EXPECT_TRUE(ok->isEnabled());
            QTest::keyClick(grade, Qt::Key_Escape);
            continue;
        }
        // A folder chosen and printed; the disk fills up before the folders are unmarked.
        Seleciona(pastas, 1);
        BancoCheio::Libera();
        lancador.aposImprimir = BancoCheio::Enche;
        disco.exibidas.clear();
        ok->click();
        EXPECT_EQ(lancador.chamadas, 1);
        EXPECT_EQ(lancador.marcadas.size(), 1);
        EXPECT_EQ(disco.DiscoCheio(), 1);
        EXPECT_TRUE(DespejaTabela("TabImpress", {"In_Selec"}).filter("1").isEmpty());
        EXPECT_TRUE(dialogo->isVisible());
        // Cancelar empties the work table: Repetir does it again.
        disco.exibidas.clear();
        BancoCheio::Enche();
        QTest::keyClick(grade, Qt::Key_Escape);
        EXPECT_EQ(disco.DiscoCheio(), 1);
        EXPECT_EQ(LinhasTabImpress(), 0);
        EXPECT_FALSE(dialogo->isVisible());
    }
}

} // namespace
