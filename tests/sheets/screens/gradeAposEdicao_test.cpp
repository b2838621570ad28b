#include "sheets/screens/janelasTelas.h"

#include "support/declaracaoCompleta.h"

#include "sheets/engine/configuracaoFicha.h"
#include "sheets/engine/estadoFicha.h"

#include <QHeaderView>
#include <QPaintEvent>
#include <QRegion>
#include <QImage>
#include <QScreen>
#include <QTableView>

namespace zovi::teste {
namespace {

// The monthly sheets whose later months carry from the earlier ones, and their windows.
const struct FichaMensal {
    QString ficha;
    QString janela;
} FichasMensais[] = {
    {"11", "frmGenericoEstimativa"},
    {"16", "frmGenericoEstimativa"},
    {"20", "frmGenericoDuasColunasMensal"},
    {"24", "frmGenericoDuasColunasMensal"},
};
// Wide enough for the twelve months side by side.
constexpr int Largura = 3600;

// The text of every value cell the grid shows, by row and grid column.
using Tela = QMap<QPair<int, int>, QString>;

class GradeAposEdicao : public JanelasTelas {
protected:
    Tela Mostrada() const {
        Tela tela;
        for (int c = 2; c <= RegConfigFicha.Nu_Max_Colunas; ++c) {
            if (grade->Valores()->isColumnHidden(c))
                continue;
            for (int r = 0; r < ArrayGrid.Linhas(); ++r)
                tela[{r, c}] = Mostrado(r, c);
        }
        return tela;
    }
    // ArrayGrid's text of the same cells.
    Tela Textos() const {
        Tela textos = Mostrada();
        for (auto it = textos.begin(); it != textos.end(); ++it)
            it.value() = ArrayGrid(it.key().first, it.key().second);
        return textos;
    }
    // The cells that differ, as "item N, month M: shown X, saved Y".
    QStringList Diferencas(const QString &ficha, const Tela &antes, const Tela &depois) const {
        QStringList diferencas;
        for (auto it = antes.begin(); it != antes.end(); ++it) {
            const QString salvo = depois.value(it.key());
            if (salvo == it.value())
                continue;
            const auto [r, c] = it.key();
            diferencas << QString("item %1, mes %2: %3 na tela, %4 gravado")
                              .arg(LinhasFicha[r].item)
                              .arg(Mes_Da_Coluna(c, ficha))
                              .arg(it.value(), salvo);
        }
        return diferencas;
    }
};

// Edits in months to the right of the one leftmost in view, a later month before an earlier
// one: every month shown then holds what the sheet saves and shows again when reopened, the
// carried balances of the later months and the lines whose state depends on the month.
TEST_F(GradeAposEdicao, CadaPeriodoMostraOQueSeriaGravado) {
    CriaDeclaracaoCompleta(PerfilCompleto(1));
    for (const FichaMensal &caso : FichasMensais) {
        SCOPED_TRACE(caso.ficha.toStdString());
        Abre(caso.ficha, caso.janela, Largura);
        const int esquerda = grade->ColunaEsquerda();
        const int primeiroMes = Mes_Da_Coluna(esquerda, caso.ficha);
        const int linha = aLinDigitaveis_Col1.Elementos().first();
        ASSERT_GE(linha, 0);
        int valor = 900000;
        // Periods to the right of the one in view.
        for (const int periodos : {4, 2, 8}) {
            const int coluna = esquerda + periodos * QtdColunasValor;
            ASSERT_EQ(Mes_Da_Coluna(coluna, caso.ficha), primeiroMes + periodos);
            grade->DefineColunaCorrente(coluna);
            grade->DefineLinhaCorrente(linha);
            ASSERT_EQ(grade->ColunaCorrente(), coluna);
            Digita(QString::number(valor += 111111));
            Tecla(Qt::Key_Return);
            ASSERT_EQ(grade->ColunaEsquerda(), esquerda) << "o mês editado estava à vista";
            EXPECT_EQ(ArrayGrid(linha, coluna), QString::number(valor));
        }
        const Tela editada = Mostrada();
        Fecha();

        Abre(caso.ficha, caso.janela, Largura);
        ASSERT_EQ(grade->ColunaEsquerda(), esquerda);
        const Tela gravada = Mostrada();
        EXPECT_EQ(editada.size(), gravada.size());
        EXPECT_EQ(Diferencas(caso.ficha, editada, gravada), QStringList());
        Fecha();
    }
}

// The region that a widget painted.
class PinturaRegistrada : public QObject {
public:
    explicit PinturaRegistrada(QWidget *alvo) { alvo->installEventFilter(this); }
    QRegion pintada;

protected:
    bool eventFilter(QObject *, QEvent *evento) override {
        if (evento->type() == QEvent::Paint)
            pintada += static_cast<QPaintEvent *>(evento)->region();
        return false;
    }
};

// Typing a value and Enter repaint the cells whose text changed, in every month, and the cells
// the cursor left and entered; the rest of the grid stays as it was drawn, and the window then
// shows what a whole repaint would.
TEST_F(GradeAposEdicao, EdicaoRepintaSoOQueMudou) {
    CriaDeclaracaoCompleta(PerfilCompleto(1));
    for (const FichaMensal &caso : FichasMensais) {
        SCOPED_TRACE(caso.ficha.toStdString());
        Abre(caso.ficha, caso.janela, Largura);
        QTableView *valores = grade->Valores();
        grade->DefineColunaCorrente(grade->ColunaEsquerda() + 4 * QtdColunasValor);
        grade->DefineLinhaCorrente(aLinDigitaveis_Col1.Elementos().first());
        QCoreApplication::processEvents();
        const QModelIndex editada = valores->currentIndex();
        const Tela antes = Mostrada();
        const Tela textosAntes = Textos();

        PinturaRegistrada pintura(valores->viewport());
        Digita("7654321");
        Tecla(Qt::Key_Return);
        QCoreApplication::processEvents();

        // The part of a cell in view (none for a row scrolled out of it).
        const auto retangulo = [&](QPair<int, int> celula) {
            return valores->visualRect(grade->Modelo()->index(celula.first, celula.second)) &
                   valores->viewport()->rect();
        };
        // A cell may be repainted when its text changed, though it looks the same (the line
        // does not apply in the month in view).
        QRegion permitida = retangulo({editada.row(), editada.column()});
        permitida += valores->visualRect(valores->currentIndex());
        const Tela textosDepois = Textos();
        for (auto it = textosDepois.begin(); it != textosDepois.end(); ++it)
            if (textosAntes.value(it.key()) != it.value())
                permitida += retangulo(it.key());
        const Tela depois = Mostrada();
        int mudadas = 0;
        for (auto it = depois.begin(); it != depois.end(); ++it) {
            if (antes.value(it.key()) == it.value())
                continue;
            ++mudadas;
            const QRect celula = retangulo(it.key());
            EXPECT_TRUE(celula.isEmpty() || pintura.pintada.contains(celula))
                << "item " << LinhasFicha[it.key().first].item << ", coluna " << it.key().second;
        }
        EXPECT_GT(mudadas, 3) << "os meses seguintes mudam também";
        EXPECT_TRUE((pintura.pintada - permitida).isEmpty()) << "o resto da grade não é repintado";
        // The window's pixels are what a whole repaint of the value split draws: nothing stale.
        const QImage tela = valores->screen()
                                ->grabWindow(janela->winId())
                                .toImage()
                                .copy(QRect(valores->viewport()->mapTo(janela.get(), QPoint()),
                                            valores->viewport()->size()));
        const QImage inteira = valores->viewport()->grab().toImage();
        EXPECT_EQ(tela.convertToFormat(QImage::Format_RGB32),
                  inteira.convertToFormat(QImage::Format_RGB32));
        Fecha();
    }
}

} // namespace
} // namespace zovi::teste
