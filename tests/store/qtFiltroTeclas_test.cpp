#include "store/filtrosTeclas.h"
#include "widgets/qtFiltroTeclas.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QTest>
#include <QTimer>

using namespace zovi;

namespace {

class FiltroDeCampo : public ::testing::Test {
protected:
    void SetUp() override {
        campo.show();
        QApplication::setActiveWindow(&campo);
        campo.setFocus();
    }

    void ColaPeloMenu() {
        QTimer::singleShot(0, [] {
            auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
            ASSERT_NE(menu, nullptr);
            for (QAction *acao : menu->actions())
                if (acao->text().startsWith("&Paste"))
                    acao->trigger();
            menu->close();
        });
        QContextMenuEvent evento(QContextMenuEvent::Mouse, QPoint(2, 2),
                                 campo.mapToGlobal(QPoint(2, 2)));
        QApplication::sendEvent(&campo, &evento);
    }

    // Types each character as a key press carrying it, as the keyboard does for any letter.
    void Digita(const QString &texto) {
        for (QChar c : texto) {
            QKeyEvent pressiona(QEvent::KeyPress, c.toUpper().unicode(), Qt::NoModifier, c);
            QApplication::sendEvent(&campo, &pressiona);
            QKeyEvent solta(QEvent::KeyRelease, c.toUpper().unicode(), Qt::NoModifier, c);
            QApplication::sendEvent(&campo, &solta);
        }
    }

    QLineEdit campo;
};

TEST_F(FiltroDeCampo, NumericoComSeparadoresDigitadoEColado) {
    InstalaFiltroTeclas(&campo, {TipoCampo::Numerico, true, false});
    QTest::keyClicks(&campo, "1a2.3 ");
    EXPECT_EQ(campo.text(), "12,3 ");
    campo.clear();
    QApplication::clipboard()->setText("9x8.7-");
    QTest::keySequence(&campo, QKeySequence::Paste);
    EXPECT_EQ(campo.text(), "98,7");
    campo.clear();
    ColaPeloMenu();
    EXPECT_EQ(campo.text(), "98,7");
}

TEST_F(FiltroDeCampo, SemSeparadoresAVirgulaEhRecusada) {
    InstalaFiltroTeclas(&campo, {TipoCampo::Numerico});
    QTest::keyClicks(&campo, "1,2.3");
    EXPECT_EQ(campo.text(), "123");
}

TEST_F(FiltroDeCampo, CodigoAceitaMinusculaERecusaCedilha) {
    InstalaFiltroTeclas(&campo, {TipoCampo::Codigo});
    Digita(QString::fromUtf8("aç1"));
    EXPECT_EQ(campo.text(), "a1");
    QApplication::clipboard()->setText(QString::fromUtf8("çB-2"));
    ColaPeloMenu();
    EXPECT_EQ(campo.text(), "a1B2");
}

TEST_F(FiltroDeCampo, TeclasDeEdicaoContinuamFuncionando) {
    InstalaFiltroTeclas(&campo, {TipoCampo::Numerico});
    QTest::keyClicks(&campo, "123");
    QTest::keyClick(&campo, Qt::Key_Backspace);
    QTest::keyClick(&campo, Qt::Key_Home);
    QTest::keyClicks(&campo, "9");
    EXPECT_EQ(campo.text(), "912");
}

TEST_F(FiltroDeCampo, TeclasEspeciaisEngolemColagem) {
    InstalaFiltroTeclas(&campo, {TipoCampo::Texto, false, false, true, true});
    QApplication::clipboard()->setText("colado");
    QTest::keyClick(&campo, Qt::Key_V, Qt::ControlModifier);
    QTest::keyClick(&campo, Qt::Key_Insert, Qt::ShiftModifier);
    EXPECT_EQ(campo.text(), "");
}

TEST_F(FiltroDeCampo, RecusaApitaEColagemNaoDeixaBrancosSobrando) {
    FiltroTeclas *filtro = InstalaFiltroTeclas(&campo, {TipoCampo::Texto});
    int recusas = 0;
    QObject::connect(filtro, &FiltroTeclas::Recusado, [&recusas] { ++recusas; });
    Digita("A\"B");
    EXPECT_EQ(campo.text(), "AB");
    EXPECT_EQ(recusas, 1);

    const struct {
        const char *colado;
        const char *campo;
    } casos[] = {{"Empresa 公司 Ltda", "Empresa Ltda"},
                 {"公司 Ltda", "Ltda"},
                 {"Empresa 公司", "Empresa"},
                 {"Empresa\"公司\" Ltda", "Empresa Ltda"},
                 {"Empresa  Ltda", "Empresa  Ltda"}};
    for (const auto &c : casos) {
        campo.clear();
        recusas = 0;
        QApplication::clipboard()->setText(QString::fromUtf8(c.colado));
        QTest::keySequence(&campo, QKeySequence::Paste);
        EXPECT_EQ(campo.text(), QString::fromUtf8(c.campo)) << c.colado;
        EXPECT_EQ(recusas, QByteArray(c.colado) == c.campo ? 0 : 1) << c.colado;
    }
}

TEST(CodigoTecla, TeclasDoQtNosCodigosDoFiltro) {
    EXPECT_EQ(CodigoTecla(Qt::Key_F1), Tecla::F1);
    EXPECT_EQ(CodigoTecla(Qt::Key_F12), Tecla::F12);
    EXPECT_EQ(CodigoTecla(Qt::Key_V), Tecla::V);
    EXPECT_EQ(CodigoTecla(Qt::Key_Insert), Tecla::Insert);
    EXPECT_EQ(EstadoShift(Qt::AltModifier), Tecla::Alt);
    EXPECT_EQ(EstadoShift(Qt::ControlModifier | Qt::ShiftModifier), Tecla::Ctrl | Tecla::Shift);
}

} // namespace
