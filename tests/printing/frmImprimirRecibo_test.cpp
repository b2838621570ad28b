#include "delivery/gravacaoDeclaracao.h"
#include "platform/unidades.h"
#include "printing/windows/frmImprimirRecibo.h"
#include "printkit/leituraRecibo.h"
#include "shell/estadoComandos.h"
#include "store/estadoPrograma.h"
#include "store/mensagens.h"
#include "support/baseTeste.h"
#include "support/declaracaoArquivoTeste.h"
#include "support/reciboTeste.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>

using namespace zovi;
using namespace zovi::teste;

namespace {

// The receipt dialog over a written declaration and removable volumes of the test's own.
class DialogoRecibo : public TesteComBase {
protected:
    void SetUp() override {
        TesteComBase::SetUp();
        MontaDeclaracaoArquivo();
        declaracao = GravaDeclaracaoRecibo();
        ASSERT_FALSE(declaracao.isEmpty());
        caixa.exibidas.clear();
        ModoRecibo = ModoReciboRecibo;
        DefineBuscaPastasRemoviveis([this] { return volumes; });
        anterior =
            DefineLeitorRecibo([this](const QString &pasta, OrigemRecibo) { lidas.append(pasta); });
    }
    void TearDown() override {
        DefineLeitorRecibo(anterior);
        DefineBuscaPastasRemoviveis({});
        ModoRecibo.clear();
        TesteComBase::TearDown();
    }
    QString Mensagem() const {
        return caixa.exibidas.isEmpty() ? QString() : caixa.exibidas[0].texto;
    }

    QString declaracao;
    QStringList volumes;
    QStringList lidas;
    LeitorRecibo anterior;
    QTemporaryDir volume;
};

// No volume: the program's drive alone, and Ok opens the list of written declarations.
TEST_F(DialogoRecibo, SemVolumeSoOPrograma) {
    frmImprimirRecibo dialogo;
    EXPECT_EQ(dialogo.windowTitle(), "Imprimir Recibo");
    ASSERT_EQ(dialogo.cboUnidade->count(), 1);
    // Shown with the folder it stands for, as in the write dialog's list.
    EXPECT_EQ(dialogo.cboUnidade->itemText(0), UnidadePrograma + " [" + DiretorioPrograma + "]");
    EXPECT_EQ(dialogo.cboUnidade->itemData(0).toString(), UnidadePrograma);
    QString aberta;
    QTimer fecha;
    QObject::connect(&fecha, &QTimer::timeout, [&] {
        if (QWidget *modal = QApplication::activeModalWidget(); modal && modal != &dialogo) {
            aberta = modal->objectName();
            modal->close();
        }
    });
    fecha.start(20);
    dialogo.cmdOk_Click();
    fecha.stop();
    EXPECT_EQ(aberta, "frmMostraDclaGerada");
}

// Nothing to offer: Ok stays disabled.
TEST_F(DialogoRecibo, SemUnidadesOkDesabilitado) {
    QDir(QFileInfo(declaracao).path()).removeRecursively();
    QDir(DiretorioPrograma).rmdir(PastaDeclaracoesGravadas);
    frmImprimirRecibo dialogo;
    EXPECT_EQ(dialogo.cboUnidade->count(), 0);
    EXPECT_FALSE(dialogo.cmdOk->isEnabled());
}

// A volume in print mode: no .dec gives "001200"; a valid one without a receipt, the notice;
// with its .REC, the receipt reader gets the volume.
TEST_F(DialogoRecibo, VolumeEmModoRecibo) {
    volumes = {volume.path()};
    const auto ok = [] {
        frmImprimirRecibo dialogo;
        // With the written declarations' folder, the program's drive is chosen first.
        EXPECT_EQ(dialogo.cboUnidade->currentData().toString(), UnidadePrograma);
        dialogo.cboUnidade->setCurrentIndex(0);
        EXPECT_EQ(dialogo.cboUnidade->currentText(), "A: [" + PastaDaUnidade("A:") + "]");
        dialogo.cmdOk_Click();
    };
    ok();
    EXPECT_EQ(Mensagem(), MontaTextoMensagem(TextoMensagem("001200")));

    caixa.exibidas.clear();
    const QString nome = QFileInfo(declaracao).fileName();
    QFile::copy(declaracao, volume.filePath(nome));
    ok();
    EXPECT_EQ(Mensagem(), "O Recibo será impresso somente após a transmissão da declaração.");
    EXPECT_TRUE(lidas.isEmpty());

    caixa.exibidas.clear();
    QFile rec(volume.filePath(nome.chopped(3) + "REC"));
    ASSERT_TRUE(rec.open(QIODevice::WriteOnly));
    rec.write(ReciboTransmissao(declaracao, QDateTime(QDate(2005, 3, 15), QTime(10, 20, 30))));
    rec.close();
    ok();
    EXPECT_TRUE(caixa.exibidas.isEmpty());
    EXPECT_EQ(lidas, QStringList{volume.path()});
}

} // namespace
