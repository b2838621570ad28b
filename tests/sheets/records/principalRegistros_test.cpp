// The record-list windows inside the main window, opened from the tree of sheets.
#include "shell/apoioShell.h"

#include "sheets/records/windows/frmBE_RelBensExterior.h"
#include "sheets/records/windows/qtJanelasRegistros.h"
#include "shell/estadoComandos.h"
#include "store/consulta.h"

#include <QPushButton>
#include <QTest>

using namespace zovi;

namespace {

class PrincipalComRegistros : public teste::TesteJanelaPrincipal {
protected:
    // Window registrations outlive the fixture, so each name gets an empty one here, or the next
    // test's main window could still open these record windows.
    void TearDown() override {
        for (const char *nome :
             {"frmLE_LucroExterior", "frmBE_RelBensExterior", "frmIdentificacaoSocios",
              "frmRendimentosSocios", "frmRendimentosDirigentes"})
            RegistraJanelaFicha(nome, {});
        TesteJanelaPrincipal::TearDown();
    }
};

TEST_F(PrincipalComRegistros, TheMainWindowStaysOpenWhileAnAssetIsIncluded) {
    Carrega();
    const qint64 chave = Executa("INSERT INTO DECLARACAO (Nu_CNPJ, In_Situacao_Declaracao, "
                                 "Da_Periodo_Inicial, Da_Periodo_Final, In_Forma_Tributacao, "
                                 "In_Qualificacao_PJ, In_Forma_Apuracao, In_Ativo_Exterior) "
                                 "VALUES ('11222333000181', '0', '0101', '3112', '1', '1', '2', "
                                 "'1')")
                             .lastInsertId()
                             .toInt();
    // The declaration in memory carries the same foreign-asset mark as the row inserted above, and
    // the windows are registered before the tree is asked for sheet 54.
    TypeDeclaracao d = teste::Declaracao(chave, "1");
    d.In_Ativo_Exterior = "1";
    RegistraJanelasRegistros();
    AbreDeclaracao(d);
    janela->show();
    QApplication::setActiveWindow(janela);
    AbreFichaPelaArvore("54");
    auto *bens = qobject_cast<frmBE_RelBensExterior *>(janela->JanelaFicha());
    ASSERT_TRUE(bens);

    QTest::mouseClick(bens->cmdIncluir, Qt::LeftButton);
    EXPECT_EQ(ModoBE, "INCLUIR");
    EXPECT_FALSE(janela->close());
    // Qt carries out deleteLater only when its event is delivered. Sending those events now makes
    // a window wrongly closed during the inclusion show up as a null pointer at once.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_FALSE(janela.isNull());
    // Cancelling ends the inclusion without a stored row or a message, and this is what lets the
    // same close() succeed below and the window be deleted.
    QTest::mouseClick(bens->cmdCancelar, Qt::LeftButton);
    EXPECT_EQ(ValorUnico("SELECT count(*) FROM PJ_BENS_EXTERIOR").toInt(), 0);
    EXPECT_TRUE(caixa.exibidas.isEmpty());
    EXPECT_TRUE(janela->close());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(janela.isNull());
}

} // namespace
