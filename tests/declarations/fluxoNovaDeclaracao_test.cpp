// The whole road of a new declaration through the main window: the command, the dialog's fields
// and Ok, the copy from last year's program, then the tree and the status panels.
#include "shell/apoioShell.h"

#include "app/qtLancadorPrograma.h"
#include "declarations/anoAnterior.h"
#include "declarations/windows/frmNova.h"
#include "platform/grupoTrabalho.h"
#include "platform/pastaPrograma.h"
#include "store/controleDados.h"
#include "widgets/qtComboCodigos.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

using namespace zovi;

namespace {

// Drives the real main window with keyboard and mouse. Last year's data sits in a temporary folder
// that the program finds through its configuration, as it would find an installed one.
class FluxoNovaDeclaracao : public teste::TesteJanelaPrincipal {
protected:
    void SetUp() override {
        TesteJanelaPrincipal::SetUp();
        // Last year's folder has to be in the configuration before Carrega, so that it is already
        // there when the window loads its data.
        PreparaAnoAnterior();
        Carrega();
        DefineLancador(&programa);
        janela->resize(800, 600);
        janela->show();
        // Focus and keystrokes need a window that is really on screen, so the test waits for it
        // instead of relying on show().
        ASSERT_TRUE(QTest::qWaitForWindowExposed(janela));
    }

    // Last year's program with one declaration of the CNPJ.
    void PreparaAnoAnterior() {
        // The current empty database and its group file are copied under last year's names, which
        // gives last year's program the tables it needs without a separate fixture.
        const QDir origem(teste::PastaBaseMontada());
        const QString banco = anterior.filePath(ArquivoBancoAnoAnterior);
        QFile::copy(origem.filePath(ArquivoBanco), banco);
        QFile::copy(origem.filePath(ArquivoGrupoTrabalho),
                    anterior.filePath(ArquivoGrupoAnoAnterior));
        // The folder is written to the same settings file the program uses, and sync() puts it on
        // disk at once instead of leaving it to a later write.
        QSettings config(pasta.Caminho() + "/" + ArquivoConfiguracao, QSettings::IniFormat);
        config.setValue("AnoAnterior/Pasta", anterior.path());
        config.sync();
        {
            // The inner block ends the life of the database handle and of the queries before
            // FechaConexao. Qt complains when a connection is removed while such objects still use
            // it.
            ASSERT_TRUE(AbreConexao("Fixture2004", banco));
            const QSqlDatabase db = QSqlDatabase::database("Fixture2004", false);
            const qint64 chave =
                Executa("INSERT INTO DECLARACAO (Nu_CNPJ, In_Situacao_Declaracao, "
                        "In_Retificadora, No_Nome_Empresarial) VALUES (?, '0', '0', ?)",
                        {"11222333000181", "EMPRESA DO ANO ANTERIOR LTDA"}, db)
                    .lastInsertId()
                    .toInt();
            Executa("INSERT INTO REPRESENTANTE_RESPONSAVEL (In_Declaracao) VALUES (?)", {chave},
                    db);
        }
        FechaConexao("Fixture2004");
    }

    // Finds a control by its object name. The default type serves the callers that only need a
    // widget to click, without naming its class.
    template <typename T = QWidget> static T *Controle(QWidget *janela, const QString &nome) {
        T *controle = janela->findChild<T *>(nome);
        EXPECT_NE(controle, nullptr) << nome.toStdString();
        return controle;
    }
    // Typing starts at position 0, so the digits fill the field from its beginning, and Return
    // finishes the entry as a user would.
    static void Digita(QWidget *janela, const QString &campo, const QString &texto) {
        auto *controle = Controle<QLineEdit>(janela, campo);
        controle->setFocus();
        controle->setCursorPosition(0);
        QTest::keyClicks(controle, texto);
        QTest::keyClick(controle, Qt::Key_Return);
    }
    // Chooses a list's row by its code with the keyboard.
    static void Escolhe(QWidget *janela, const QString &lista, const QString &codigo) {
        auto *combo = Controle<QComboBox>(janela, lista);
        const auto *linhas = qobject_cast<const ControleDados *>(combo->model());
        const int linha = linhas->ProcuraLinha(combo->property("colunaCodigo").toString(), codigo);
        ASSERT_GE(linha, 0) << codigo.toStdString();
        combo->setFocus();
        // Selects a neighbouring row first, so that the arrow key makes the final choice and the
        // list reacts as to a user. For row 3 that is row 2 and Down; for row 0 it is row 1 and
        // Up.
        combo->setCurrentIndex(linha == 0 ? 1 : linha - 1);
        QTest::keyClick(combo, linha == 0 ? Qt::Key_Up : Qt::Key_Down);
        ASSERT_EQ(CodigoCombo(combo), codigo);
    }

    QTemporaryDir anterior;
    // The window side receives the address of this object through DefineLancador, so it is a
    // member and lasts for the whole test.
    LancadorPrograma programa;
};

TEST_F(FluxoNovaDeclaracao, NovaOkCriaADeclaracaoComSuaArvoreEPaineis) {
    bool preenchido = false;
    // Must be registered before the command, which does not return until the dialog is closed. The
    // dialog is therefore filled in from this callback.
    teste::QuandoModal([&](QWidget *modal) {
        // Whatever happens here, the dialog closes so that the command returns.
        const auto fecha = qScopeGuard([modal] {
            if (modal->isVisible())
                QTest::keyClick(modal, Qt::Key_Escape);
        });
        ASSERT_TRUE(qobject_cast<frmNova *>(modal));
        // The field checks run when the focus moves inside the dialog: it must be the active
        // window, over the main window's own activation.
        for (int i = 0; i < 200 && QApplication::activeWindow() != modal; ++i) {
            modal->activateWindow();
            QTest::qWait(10);
        }
        ASSERT_EQ(QApplication::activeWindow(), modal);
        // Only ten digits are typed. The record checked at the end has 11222333000181, so the 0001
        // in the middle is supplied by the field and the final 81 lands after it.
        Digita(modal, "mskCNPJ", "1122233381");
        Digita(modal, "TDBMPerInicial", "0101");
        Escolhe(modal, "cboFormaTributacao", "1");
        Escolhe(modal, "cboQualificacao", "1");
        Escolhe(modal, "cboApuracao", "1");
        QTest::mouseClick(Controle(modal, "optRegimeCumulativo_0"), Qt::LeftButton);
        auto *ok = Controle<QPushButton>(modal, "cmdOk");
        ASSERT_TRUE(ok->isEnabled());
        // A failed assertion in this callback only leaves the callback. The flag, set just before
        // Ok, tells the test body whether all the fields were filled in.
        preenchido = true;
        QTest::mouseClick(ok, Qt::LeftButton); // "000172" is answered Yes
    });
    janela->mnuNova_Decla_Click();
    ASSERT_TRUE(preenchido);

    ASSERT_EQ(caixa.exibidas.size(), 1);
    // The message shown is the question about last year's program, recognised by the path of its
    // folder.
    EXPECT_TRUE(caixa.exibidas[0].texto.contains(anterior.path()));
    EXPECT_TRUE(DeclaracaoCriada);
    EXPECT_EQ(ValorUnico("SELECT count(*) FROM DECLARACAO WHERE In_Operacao = 0 AND "
                         "In_Decla_Excluida = 0")
                  .toInt(),
              1);
    EXPECT_EQ(RegDeclaracao.Nu_CNPJ.texto(), "11222333000181");
    EXPECT_EQ(ModoPrograma, ModoEdicao);

    QStringList pastas;
    // Collects the captions of the folders not hidden, in their order. Cadastro must come first
    // and IRPJ must be among them, whatever other folders the declaration shows.
    for (int i = 0; i < QtdPastas; ++i)
        if (!janela->cmdForms(i)->isHidden())
            pastas.append(janela->cmdForms(i)->text());
    EXPECT_EQ(pastas.value(0), "Cadastro");
    EXPECT_TRUE(pastas.contains("IRPJ"));
    EXPECT_EQ(janela->No(0, 1)->text(0), "Dados Iniciais - F01");
    // As after Abrir: the sheet shown is the one marked in the tree, and Down goes to the next.
    EXPECT_EQ(janela->trvForms(0)->currentItem(), janela->No(0, 1));
    EXPECT_TRUE(janela->No(0, 1)->isSelected());

    EXPECT_EQ(Controle<QLabel>(janela, "lblCnpj")->text(), "11.222.333/0001-81");
    // The name was never typed in the dialog. It comes from last year's database, so the panel
    // shows that the copied data reached the current record.
    EXPECT_TRUE(
        Controle<QLabel>(janela, "lblRazao")->text().startsWith(" EMPRESA DO ANO ANTERIOR LTDA"));
    EXPECT_EQ(Controle<QLabel>(janela, "lblSituacao")->text(), "2004");
}

} // namespace
