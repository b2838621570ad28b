#include "sheets/screens/apoioTelas.h"

#include "sheets/screens/frmGenericoDuasColunasMensal.h"
#include "sheets/screens/frmGenericoEstimativa.h"
#include "sheets/screens/frmGenericoUmaColuna.h"
#include "sheets/screens/qtGradeValores.h"
#include "sheets/screens/qtJanelasTelas.h"
#include "shell/qtJanelasFichas.h"
#include "sheets/engine/atualizacaoFicha.h"
#include "sheets/engine/configuracaoFicha.h"
#include "sheets/engine/dicionarioLinhas.h"
#include "sheets/screens/navegacaoGrade.h"
#include "store/consulta.h"
#include "store/moeda.h"
#include "store/transportes.h"

#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QRadioButton>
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
        RegistraJanelaFicha("frmGenericoEstimativa", {});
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

TEST_F(JanelasTelas, FichasDoIPIDoEstabelecimentoCorrente) {
    CriaDeclaracaoCompleta(PerfilCompleto(1));
    for (const QString &ficha : {QString("30"), QString("31")}) {
        Abre(ficha, "frmIPIGenericoTresColunas");
        EXPECT_EQ(RegConfigFicha.Nu_Ficha, ficha);
        EXPECT_EQ(QtdColunasValor, 3);
        EXPECT_EQ(grade->ColunaCorrente(), RegConfigFicha.Nu_Pri_Col_Captacaocol1);
        const int r = grade->LinhaCorrente();
        EXPECT_TRUE(aLinDigitaveis_Col1.Contem(r) || aLinCalculadas_Col1.Contem(r)) << r;
        // Tab walks value columns 1, 2 and 3 of the period.
        grade->DefineLinhaCorrente(aLinDigitaveis_Col1.Elementos().last());
        Tecla(Qt::Key_Tab);
        EXPECT_EQ(grade->ColunaCorrente(), RegConfigFicha.Nu_Pri_Col_Captacaocol1 + 1);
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
        return QString("-1");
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
        return QString::number(LinhasFicha[aLinTotais_Col1.Elementos().last()].item);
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
    QApplication::clipboard()->setText("abc");
    Tecla(Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(grade->Editor()->text(), "0,") << "colar não passa pelo filtro";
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

TEST_F(JanelasTelas, RolagemManualAlinhaOsParesEALegendaSegueOMes) {
    Declaracao(PerfilCompleto(1));
    Abre("20", "frmGenericoDuasColunasMensal");
    ASSERT_GT(RegConfigFicha.Nu_Max_Colunas, 6);
    // The user drags the bar one column: the pair of the next month comes whole into view.
    emit grade->RolagemIniciada();
    grade->RolaColunas(1);
    QCoreApplication::processEvents();
    EXPECT_EQ(grade->ColunaEsquerda(), 4);
    EXPECT_EQ(grade->LegendaDaDivisao(1), aMeses[Mes_Da_Coluna(4, "20")]);
    emit grade->RolagemIniciada();
    grade->RolaColunas(-1);
    QCoreApplication::processEvents();
    EXPECT_EQ(grade->ColunaEsquerda(), 2);
    EXPECT_EQ(grade->LegendaDaDivisao(1), aMeses[Mes_Da_Coluna(2, "20")]);
}

TEST_F(JanelasTelas, ReconstroiAFichaAbertaDepoisDeMontagemOculta) {
    Declaracao(PerfilCompleto(1));
    Abre("09A", "frmGenericoUmaColuna");
    const int foco = RegConfigFicha.Nu_Pri_Lin_Foco_col1;
    const int linhas = ArrayGrid.Linhas();
    grade->MoveLinhas(5);
    Monta_Ficha_Oculta("20", ApresentacaoTela);
    ASSERT_EQ(RegConfigFicha.Nu_Ficha, "20");
    Atualiza_Ficha_Corrente(GridFicha);
    EXPECT_EQ(RegConfigFicha.Nu_Ficha, "09A");
    EXPECT_EQ(ArrayGrid.Linhas(), linhas);
    EXPECT_EQ(grade->Modelo()->rowCount(), linhas);
    EXPECT_EQ(grade->LinhaCorrente(), foco);
    EXPECT_EQ(GridFicha, grade);
}

TEST_F(JanelasTelas, BaseDaEstimativaDoMes) {
    Declaracao(PerfilCompleto(1));
    RegDeclaracao.In_Situacao_Declaracao = "1";
    Abre("16", "frmGenericoEstimativa");
    auto *estimativa = qobject_cast<frmGenericoEstimativa *>(janela.get());
    ASSERT_NE(estimativa, nullptr);
    const int mes = Mes_Da_Coluna(grade->ColunaEsquerda(), "16");
    aFormaCalculoMensal[mes] = "0";
    caixa.exibidas.clear();

    // In a special situation the change to balance sheet asks nothing.
    estimativa->Optbaserecbruta[1]->click();
    EXPECT_TRUE(caixa.exibidas.isEmpty());
    EXPECT_EQ(aFormaCalculoMensal[mes], "1");

    // Back to gross revenue asks, and Cancel keeps the balance sheet.
    caixa.Responde(Caixa::RespCancela);
    estimativa->Optbaserecbruta[0]->click();
    ASSERT_EQ(caixa.exibidas.size(), 1);
    EXPECT_EQ(caixa.exibidas[0].texto, Mensagem("160025"));
    EXPECT_EQ(aFormaCalculoMensal[mes], "1");
    EXPECT_TRUE(estimativa->Optbaserecbruta[1]->isChecked());

    caixa.Responde(Caixa::RespOk);
    estimativa->Optbaserecbruta[0]->click();
    EXPECT_EQ(aFormaCalculoMensal[mes], "0");
    EXPECT_EQ(LeTransporteMemoria("16", 4, int16_t(mes),
                                  int16_t(Coluna_Valor_Da_Coluna(grade->ColunaEsquerda(), "M"))),
              "0");
    EXPECT_EQ(grade->LinhaCorrente(), RegConfigFicha.Nu_Pri_Lin_Foco_col1);
}

} // namespace
} // namespace zovi::teste
