#include "store/filtrosTeclas.h"
#include "support/baseTeste.h"
#include "support/digitacao.h"
#include "support/textoLegivel.h"
#include "widgets/qtFiltroTeclas.h"
#include "widgets/qtVinculoCampos.h"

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

#include <functional>

using namespace zovi;

namespace {

class FiltroDeCampo : public ::testing::Test {
protected:
    void SetUp() override {
        campo.show();
        QApplication::setActiveWindow(&campo);
        campo.setFocus();
    }

    void ColaPeloMenu() { teste::ColaPeloMenu(&campo); }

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

// The special keys are swallowed, but the paste keys paste through the filter, as the context
// menu's Paste does.
TEST_F(FiltroDeCampo, TeclasEspeciaisDeixamAColagemPassarPeloFiltro) {
    InstalaFiltroTeclas(&campo, {TipoCampo::Texto, false, false, true, true});
    QApplication::clipboard()->setText("co\"lado");
    QTest::keyClick(&campo, Qt::Key_V, Qt::ControlModifier);
    QTest::keyClick(&campo, Qt::Key_Insert, Qt::ShiftModifier);
    QTest::keyClick(&campo, Qt::Key_Insert);
    QTest::keyClick(&campo, Qt::Key_F5);
    EXPECT_EQ(campo.text(), "coladocolado");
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

// Fields set up as the registration and record windows set theirs: a company name of 115
// characters, a CEP by its mask, an amount of 18.
class ColagemNosCampos : public teste::TesteComBase {
protected:
    void SetUp() override {
        TesteComBase::SetUp();
        DefineCampoTexto(nome, 115);
        InstalaFiltroTeclas(nome, {TipoCampo::Texto});
        DefineCampoMascara(cep, "99999\\-999");
        InstalaFiltroTeclas(cep, {TipoCampo::Numerico});
        valor->setMaxLength(18);
        InstalaFiltroTeclas(valor, {TipoCampo::Numerico, true});
        janela.show();
        QApplication::setActiveWindow(&janela);
    }

    QWidget janela;
    QLineEdit *nome = new QLineEdit(&janela);
    QLineEdit *cep = new QLineEdit(&janela);
    QLineEdit *valor = new QLineEdit(&janela);
};

// A paste that the field cannot take whole (past its size, its mask, an amount's range) is
// refused with the field's message, by the keyboard and by the context menu alike, and the
// field keeps its value; one that fits goes in whole.
TEST_F(ColagemNosCampos, OQueNaoCabeInteiroERecusadoEOValorFica) {
    const QString tamanho = QString::fromUtf8(
        "O conteúdo de um campo excede o tamanho permitido.\r\nA operação foi interrompida.");
    const QString limite = "Valor fora do limite permitido.";
    enum Onde { NoFim, SobreTudo, NoInicio };
    const struct Caso {
        QLineEdit *campo;
        QString antes;
        Onde onde;
        QString colado;
        QString depois;   // the field's text afterwards
        QString mensagem; // "": none
    } casos[] = {
        {nome, "EMPRESA", NoFim, QString(224, 'X'), "EMPRESA", tamanho},
        {nome, "EMPRESA", NoFim, QString(109, 'X'), "EMPRESA", tamanho},
        {nome, "EMPRESA", NoFim, QString(108, 'X'), "EMPRESA" + QString(108, 'X'), {}},
        {nome, "EMPRESA", SobreTudo, QString(115, 'X'), QString(115, 'X'), {}},
        {cep, "22041001", NoInicio, "200400021234", "22041-001", tamanho},
        {cep, "22041001", NoInicio, "20040-002", "20040-002", {}},
        {valor, "1500,50", SobreTudo, "98765432109876543210,99", "1500,50", limite},
        {valor, "1500,50", NoFim, "1234567890123", "1500,50", limite},
        {valor, "1500,50", SobreTudo, "1234,56", "1234,56", {}},
    };
    const std::function<void(QLineEdit *)> maneiras[] = {
        [](QLineEdit *campo) { QTest::keyClick(campo, Qt::Key_V, Qt::ControlModifier); },
        [](QLineEdit *campo) { teste::ColaPeloMenu(campo); },
    };
    for (int maneira = 0; maneira < 2; ++maneira)
        for (const Caso &c : casos) {
            SCOPED_TRACE(QString("%1 %2: %3")
                             .arg(maneira ? "menu" : "Ctrl+V",
                                  c.campo == nome  ? "nome"
                                  : c.campo == cep ? "CEP"
                                                   : "valor",
                                  c.colado)
                             .toStdString());
            c.campo->setText(c.antes);
            c.campo->setFocus();
            if (c.onde == SobreTudo)
                c.campo->selectAll();
            else
                c.campo->setCursorPosition(c.onde == NoFim ? int(c.campo->text().size()) : 0);
            caixa.exibidas.clear();
            QApplication::clipboard()->setText(c.colado);
            maneiras[maneira](c.campo);
            EXPECT_EQ(c.campo->text(), c.depois);
            EXPECT_EQ(teste::TextosExibidos(caixa),
                      c.mensagem.isEmpty() ? QStringList() : QStringList{c.mensagem});
            if (!caixa.exibidas.isEmpty())
                EXPECT_EQ(caixa.exibidas[0].estilo, Caixa::Critico);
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
