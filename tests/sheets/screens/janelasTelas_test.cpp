#include "sheets/screens/apoioTelas.h"

#include "sheets/screens/frmGenericoDuasColunasMensal.h"
#include "sheets/screens/frmGenericoUmaColuna.h"
#include "sheets/screens/qtGradeValores.h"
#include "sheets/screens/qtJanelasTelas.h"
#include "shell/qtJanelasFichas.h"
#include "sheets/engine/configuracaoFicha.h"
#include "sheets/screens/navegacaoGrade.h"
#include "store/consulta.h"
#include "store/moeda.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QScrollBar>
#include <QTest>

#include <memory>

namespace zovi::teste {
namespace {

class JanelasTelas : public TesteTelas {
protected:
    void SetUp() override {
        TesteTelas::SetUp();
        RegistraJanelasTelas();
    }
    void TearDown() override {
        janela.reset();
        RegistraJanelaFicha("frmGenericoUmaColuna", {});
        RegistraJanelaFicha("frmGenericoDuasColunas", {});
        RegistraJanelaFicha("frmGenericoDuasColunasMensal", {});
        RegistraJanelaFicha("frmIPIGenericoTresColunas", {});
        TesteTelas::TearDown();
    }

    // Opens the sheet's window as the tree does and lets its first paint run.
    void Abre(const QString &ficha, const QString &nome) {
        FichaCorrente = ficha;
        janela.reset(CriaJanelaFicha(nome));
        ASSERT_EQ(janela->objectName(), nome);
        janela->resize(1200, 650);
        janela->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(janela.get()));
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
        grade = janela->findChild<QtGradeValores *>();
        ASSERT_NE(grade, nullptr);
    }
    void Fecha() {
        janela->close();
        janela.reset();
        grade = nullptr;
    }

    // Keys as the user types them: to the cell editor while one is open, else to the grid.
    void Tecla(int tecla, Qt::KeyboardModifiers mod = Qt::NoModifier) {
        QWidget *alvo =
            grade->Editor() ? static_cast<QWidget *>(grade->Editor()) : grade->Valores();
        QTest::keyClick(alvo, Qt::Key(tecla), mod);
        QCoreApplication::processEvents();
    }
    void Digita(const QString &texto) {
        for (QChar ch : texto) {
            QWidget *alvo =
                grade->Editor() ? static_cast<QWidget *>(grade->Editor()) : grade->Valores();
            QTest::keyClick(alvo, ch.toLatin1());
        }
        QCoreApplication::processEvents();
    }
    QString Mostrado(int linha, int coluna) const {
        return grade->Modelo()->index(linha, coluna).data().toString();
    }

    std::unique_ptr<QWidget> janela;
    QtGradeValores *grade = nullptr;
};

TEST_F(JanelasTelas, FichasDeGradeAbremSuasJanelas) {
    Declaracao(PerfilCompleto(1));
    struct Caso {
        QString ficha;
        QString janela;
        int colunasValor;
    } casos[] = {
        {"09A", "frmGenericoUmaColuna", 1},
        {"04A", "frmGenericoDuasColunas", 2},
        {"20", "frmGenericoDuasColunasMensal", 2},
    };
    for (const Caso &c : casos) {
        Abre(c.ficha, c.janela);
        EXPECT_EQ(RegConfigFicha.Nu_Ficha, c.ficha);
        EXPECT_EQ(GridFicha, grade);
        EXPECT_EQ(janela->findChild<QLabel *>("lblCaption")->text(), RegConfigFicha.No_Descricao);
        EXPECT_FALSE(grade->Valores()->accessibleName().isEmpty());
        EXPECT_TRUE(aLinDigitaveis_Col1.Contem(grade->LinhaCorrente()) ||
                    aLinCalculadas_Col1.Contem(grade->LinhaCorrente()))
            << c.ficha.toStdString();
        Fecha();
    }
}

TEST_F(JanelasTelas, ValorDigitadoAtualizaTotalGravaEVoltaNaReabertura) {
    const qint32 chave = Declaracao(PerfilCompleto(1));
    Abre("09A", "frmGenericoUmaColuna");
    ASSERT_EQ(QtdColunasValor, 1);
    const int linha = grade->LinhaCorrente();
    ASSERT_TRUE(aLinDigitaveis_Col1.Contem(linha));
    const int total = aLinTotais_Col1.Elementos().last();
    ASSERT_GE(total, 0);
    // The column's recalculation: the last total sums the typed lines.
    DefineRecalculoColuna([](const QString &, int coluna) {
        Moeda soma;
        for (int j : aLinDigitaveis_Col1)
            soma += Moeda::DeTexto(ArrayGrid(j, coluna).trimmed()).value_or(Moeda());
        ArrayGrid(aLinTotais_Col1.Elementos().last(), coluna) = soma.TextoRegional();
    });
    for (int j : aLinDigitaveis_Col1)
        ArrayGrid(j, 2) = "0";

    Digita("1234,5");
    ASSERT_NE(grade->Editor(), nullptr);
    EXPECT_EQ(grade->Editor()->text(), "1234,5");
    Tecla(Qt::Key_Tab);
    EXPECT_EQ(grade->Editor(), nullptr);
    EXPECT_EQ(ArrayGrid(linha, 2), "1234,5");
    EXPECT_EQ(Mostrado(linha, 2), "1.234,50 ");
    EXPECT_EQ(Mostrado(total, 2), "1.234,50 ") << "o total da coluna na tela";
    EXPECT_EQ(grade->LinhaCorrente(), Lista_Proximo(aLinDigitaveis_Col1, linha));
    const int item = LinhasFicha[linha].item;
    const QString tabela = RegConfigFicha.No_Tabela;

    aFichaAlterada.fill(0);
    Fecha();
    const QString campo = QString("Linha_%1").arg(item, 2, 10, QLatin1Char('0'));
    EXPECT_EQ(
        ValorUnico("SELECT " + campo + " FROM " + tabela + " WHERE In_Declaracao = ?", {chave})
            .toLongLong(),
        12345000);
    EXPECT_EQ(aFichaAlterada[10], 1) << "as dependentes da 09 ficam marcadas";

    Abre("09A", "frmGenericoUmaColuna");
    EXPECT_EQ(Mostrado(linha, 2), "1.234,50 ");
}

TEST_F(JanelasTelas, ValorRecusadoVoltaEACelulaFicaCorrente) {
    Declaracao(PerfilCompleto(1));
    Abre("09A", "frmGenericoUmaColuna");
    const int linha = grade->LinhaCorrente();
    ArrayGrid(linha, 2) = "7";
    DefineRecalculoColuna([](const QString &, int coluna) {
        ArrayGrid(aLinTotais_Col1.Elementos().last(), coluna) = "9999999999999";
    });
    Digita("5");
    Tecla(Qt::Key_Tab);
    QCoreApplication::processEvents();
    EXPECT_EQ(caixa.exibidas.size(), 1);
    EXPECT_EQ(ArrayGrid(linha, 2), "7");
    EXPECT_EQ(grade->LinhaCorrente(), linha);
}

TEST_F(JanelasTelas, MenosPerguntaETeclasDeFuncaoNaJanela) {
    Declaracao(PerfilCompleto(1));
    Abre("09A", "frmGenericoUmaColuna");
    const int linha = grade->LinhaCorrente();
    Tecla(Qt::Key_F5);
    Tecla(Qt::Key_Insert, Qt::ShiftModifier);
    EXPECT_EQ(grade->LinhaCorrente(), linha);
    EXPECT_EQ(grade->Editor(), nullptr);
    Digita("abc");
    EXPECT_EQ(grade->Editor(), nullptr) << "letras recusadas numa linha de valor";
    Digita(",");
    ASSERT_NE(grade->Editor(), nullptr);
    EXPECT_EQ(grade->Editor()->text(), "0,");
    EXPECT_EQ(grade->Editor()->cursorPosition(), 2);
    Tecla(Qt::Key_Escape);
    EXPECT_EQ(grade->Editor(), nullptr);
}

TEST_F(JanelasTelas, DivisaoFixaFicaEnquantoOsValoresRolam) {
    Declaracao(PerfilCompleto(1));
    Abre("20", "frmGenericoDuasColunasMensal");
    ASSERT_GT(RegConfigFicha.Nu_Max_Colunas, 5);
    const QString mesInicial = grade->LegendaDaDivisao(1);
    EXPECT_EQ(mesInicial, aMeses[Mes_Da_Coluna(2, "20")]);
    const int xDescricao = grade->Fixa()->columnViewportPosition(0);
    const int larguraFixa = grade->Fixa()->width();
    grade->RolaColunas(2);
    QCoreApplication::processEvents();
    EXPECT_EQ(grade->ColunaEsquerda(), 4);
    EXPECT_EQ(grade->Fixa()->columnViewportPosition(0), xDescricao);
    EXPECT_EQ(grade->Fixa()->width(), larguraFixa);
    EXPECT_FALSE(grade->Fixa()->isColumnHidden(0));

    // Vertical scrolling moves both splits together.
    grade->RolaLinhas(5);
    EXPECT_EQ(grade->Fixa()->verticalScrollBar()->value(),
              grade->Valores()->verticalScrollBar()->value());
}

} // namespace
} // namespace zovi::teste
