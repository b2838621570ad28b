#pragma once

#include "sheets/screens/apoioTelas.h"

#include "sheets/engine/gravacaoFicha.h"
#include "sheets/screens/windows/qtGradeValores.h"
#include "sheets/screens/windows/qtJanelasTelas.h"
#include "shell/windows/qtJanelasFichas.h"

#include <QCoreApplication>
#include <QTest>

#include <memory>

namespace zovi::teste {

// The sheet windows opened as the tree opens them, offscreen, and typed into key by key.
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
        RegistraJanelaFicha("frmInformacoesPresuArbit", {});
        RegistraJanelaFicha("frmInformacoesReal", {});
        RegistraJanelaFicha("frmResumoEntradaSaida", {});
        RegistraJanelaFicha("frmIncentivosFiscais", {});
        RegistraJanelaFicha("frmLE_Resultado", {});
        RegistraJanelaFicha("frmGenericoBound", {});
        DefineAtualizaLucroLiquido({});
        TesteTelas::TearDown();
    }

    // Opens the sheet's window as the tree does and lets its first paint run.
    // A narrower window shows fewer periods at once.
    void Abre(const QString &ficha, const QString &nome, int largura = 1200, int altura = 650) {
        FichaCorrente = ficha;
        janela.reset(CriaJanelaFicha(nome));
        ASSERT_EQ(janela->objectName(), nome);
        janela->resize(largura, altura);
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
    // The sheet the open window shows.
    FichaEmMontagem &Montagem() const { return grade->Montagem(); }
    // The column's recalculation that leaves the last total out of range: it names that line.
    RecalculoColuna TotalForaDaFaixa() const {
        return [this](const QString &, int coluna) {
            FichaEmMontagem &montagem = Montagem();
            const int total = montagem.ListasDaColuna(1).Totais.Elementos().last();
            montagem.ArrayGrid(total, coluna) = "9999999999999";
            return QString::number(montagem.LinhasFicha[total].item);
        };
    }
    QString Mostrado(int linha, int coluna) const {
        return grade->Modelo()->index(linha, coluna).data().toString();
    }

    std::unique_ptr<QWidget> janela;
    QtGradeValores *grade = nullptr;
};

} // namespace zovi::teste
