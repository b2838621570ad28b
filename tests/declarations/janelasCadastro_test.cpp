// The registration windows as the main window opens them from the tree of sheets.
#include "shell/apoioShell.h"

#include "declarations/windows/frmDadContr.h"
#include "declarations/windows/frmDadPJ.h"
#include "declarations/windows/frmDadRepre.h"
#include "declarations/windows/frmDadosSucessora.h"
#include "declarations/windows/qtJanelasCadastro.h"
#include "widgets/qtFormularios.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using namespace zovi;

namespace {

class JanelasCadastro : public teste::TesteJanelaPrincipal {
protected:
    void TearDown() override {
        for (const char *nome : {"frmDadContr", "frmDadPJ", "frmDadRepre", "frmDadosSucessora"})
            RegistraJanelaFicha(nome, {});
        TesteJanelaPrincipal::TearDown();
    }
    // A total split of 2005 stored with its representative's row and opened.
    void AbreCisao() {
        Carrega();
        const qint64 chave =
            Executa("INSERT INTO DECLARACAO (Nu_CNPJ, In_Situacao_Declaracao, In_Evento, "
                    "Da_Evento, Da_Periodo_Inicial, Da_Periodo_Final, In_Forma_Tributacao, "
                    "In_Qualificacao_PJ, In_Forma_Apuracao) "
                    "VALUES ('11222333000181', '1', '5', '30062005', '0101', '3006', '1', '1', "
                    "'2')")
                .lastInsertId()
                .toInt();
        Executa("INSERT INTO REPRESENTANTE_RESPONSAVEL (In_Declaracao) VALUES (?)", {chave});
        TypeDeclaracao d = teste::Declaracao(chave, "1");
        d.In_Situacao_Declaracao = "1";
        d.In_Evento = "5";
        d.Da_Evento = "30062005";
        d.Da_Periodo_Final = "3006";
        RegistraJanelasCadastro();
        AbreDeclaracao(d);
    }
};

TEST_F(JanelasCadastro, AArvoreAbreAsJanelasDasFichas) {
    AbreCisao();
    ASSERT_TRUE(qobject_cast<frmDadContr *>(janela->JanelaFicha()));
    janela->show();
    QApplication::setActiveWindow(janela);
    AbreFichaPelaArvore("02");
    auto *cadastro = qobject_cast<frmDadPJ *>(janela->JanelaFicha());
    ASSERT_TRUE(cadastro);
    EXPECT_TRUE(cadastro->TDBTNome->hasFocus());
    AbreFichaPelaArvore("03");
    EXPECT_TRUE(qobject_cast<frmDadRepre *>(janela->JanelaFicha()));
    AbreFichaPelaArvore("52");
    auto *sucessoras = qobject_cast<frmDadosSucessora *>(janela->JanelaFicha());
    ASSERT_TRUE(sucessoras);
    EXPECT_EQ(sucessoras->property("HelpContextID").toInt(), 8250);
    EXPECT_TRUE(caixa.exibidas.isEmpty());
}

TEST_F(JanelasCadastro, CadaEntradaTemNome) {
    AbreCisao();
    for (const char *ficha : {"01", "02", "03", "52"}) {
        AbreFichaPelaArvore(ficha);
        QWidget *janelaFicha = janela->JanelaFicha();
        ASSERT_TRUE(janelaFicha) << ficha;
        int entradas = 0;
        for (QWidget *w : janelaFicha->findChildren<QWidget *>()) {
            const bool entrada = qobject_cast<QLineEdit *>(w) || qobject_cast<QComboBox *>(w) ||
                                 qobject_cast<QAbstractButton *>(w) ||
                                 qobject_cast<QAbstractItemView *>(w);
            // A combo's popup list is a window of its own, part of the combo.
            if (!entrada || w->window() != janelaFicha->window() ||
                qobject_cast<QComboBox *>(w->parentWidget()) ||
                qobject_cast<QAbstractItemView *>(w->parentWidget()) ||
                qobject_cast<QAbstractItemView *>(
                    w->parentWidget() ? w->parentWidget()->parentWidget() : nullptr))
                continue;
            ++entradas;
            EXPECT_FALSE(NomeEntrada(w).isEmpty()) << ficha << " " << w->metaObject()->className()
                                                   << " " << w->objectName().toStdString();
        }
        EXPECT_GT(entradas, 0) << ficha;
    }
    // The state boxes have their own labels.
    AbreFichaPelaArvore("02");
    auto *cadastro = qobject_cast<frmDadPJ *>(janela->JanelaFicha());
    EXPECT_EQ(NomeEntrada(cadastro->TDBMUF_Logradouro), "UF");
    EXPECT_EQ(NomeEntrada(cadastro->TDBMUF_Caixa_Postal), "UF");
    EXPECT_EQ(NomeEntrada(cadastro->TDBTBairro), "Bairro/Distrito");
    AbreFichaPelaArvore("03");
    EXPECT_EQ(NomeEntrada(janela->JanelaFicha()->findChild<QLineEdit *>("TDBMUF_CRC_Responsavel")),
              "UF do CRC");
}

TEST_F(JanelasCadastro, IncluindoSucessoraOAmbienteParaEAJanelaNaoFecha) {
    AbreCisao();
    AbreFichaPelaArvore("52");
    auto *ficha = qobject_cast<frmDadosSucessora *>(janela->JanelaFicha());
    ASSERT_TRUE(ficha);
    QTest::mouseClick(ficha->cmdIncluir, Qt::LeftButton);
    EXPECT_FALSE(janela->ItemDisponivel(janela->Item("mnuFechar_Decla")));
    EXPECT_FALSE(janela->Botao(4)->isEnabled());
    EXPECT_FALSE(janela->close());
    ASSERT_FALSE(janela.isNull());

    QTest::mouseClick(ficha->cmdCancelar, Qt::LeftButton);
    EXPECT_TRUE(janela->ItemDisponivel(janela->Item("mnuFechar_Decla")));
    EXPECT_TRUE(janela->close());
}

// The activity's name takes the room beside its code: at 1366x768 the longest one is whole.
TEST_F(JanelasCadastro, NomeDaAtividadeUsaALarguraDaJanela) {
    AbreCisao();
    janela->resize(1366, 768);
    janela->show();
    QApplication::setActiveWindow(janela);
    AbreFichaPelaArvore("02");
    auto *cadastro = qobject_cast<frmDadPJ *>(janela->JanelaFicha());
    ASSERT_TRUE(cadastro);
    auto maior = Executa("SELECT Co_Atividade, No_Atividade FROM CB_ATIVIDADE_ECONOMICA WHERE "
                         "Co_Atividade <> '0000000' ORDER BY length(No_Atividade) DESC LIMIT 1");
    ASSERT_TRUE(maior.next());
    const QString nome = maior.value(1).toString().trimmed();
    ASSERT_GT(nome.size(), 150);
    cadastro->TDBMAtEcon->setFocus();
    cadastro->TDBMAtEcon->setText(maior.value(0).toString());
    cadastro->TDBTNome->setFocus(); // leaving the code looks it up
    // The window's layout settles through posted events, however many rounds they take.
    EXPECT_TRUE(QTest::qWaitFor([&] { return cadastro->lblAtEcon->text() == nome; }));
    EXPECT_EQ(cadastro->lblAtEcon->text(), nome);
    EXPECT_LE(cadastro->lblAtEcon->fontMetrics().horizontalAdvance(nome),
              cadastro->lblAtEcon->contentsRect().width());
    EXPECT_LE(cadastro->width(), janela->width());
    // Narrower, it is cut where the room ends, the whole name kept for its tip.
    janela->resize(1000, 768);
    EXPECT_TRUE(
        QTest::qWaitFor([&] { return cadastro->lblAtEcon->text().endsWith(QChar(0x2026)); }));
    EXPECT_EQ(cadastro->lblAtEcon->TextoCompleto(), nome);
}

} // namespace
