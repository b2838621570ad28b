#include "sheets/screens/janelasTelas.h"

#include "sheets/engine/colunasPeriodo.h"
#include "support/declaracaoCompleta.h"

#include "sheets/engine/estadoFicha.h"
#include "sheets/engine/tabelaFicha.h"
#include "store/consulta.h"
#include "store/moeda.h"

#include <QHeaderView>
#include <QPaintEvent>
#include <QRegion>
#include <QImage>
#include <QScreen>
#include <QSqlRecord>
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
        for (int c = 2; c <= Montagem().RegConfigFicha.Nu_Max_Colunas; ++c) {
            if (grade->Valores()->isColumnHidden(c))
                continue;
            for (int r = 0; r < Montagem().ArrayGrid.Linhas(); ++r)
                tela[{r, c}] = Mostrado(r, c);
        }
        return tela;
    }
    // ArrayGrid's text of the same cells.
    Tela Textos() const {
        Tela textos = Mostrada();
        for (auto it = textos.begin(); it != textos.end(); ++it)
            it.value() = Montagem().ArrayGrid(it.key().first, it.key().second);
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
                              .arg(Montagem().LinhasFicha[r].item)
                              .arg(Mes_Da_Coluna(montagem, c, ficha))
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
        const int primeiroMes = Mes_Da_Coluna(Montagem(), esquerda, caso.ficha);
        const int linha = Montagem().ListasDaColuna(1).Digitaveis.Elementos().first();
        ASSERT_GE(linha, 0);
        int valor = 900000;
        // Periods to the right of the one in view.
        for (const int periodos : {4, 2, 8}) {
            const int coluna = esquerda + periodos * Montagem().QtdColunasValor;
            ASSERT_EQ(Mes_Da_Coluna(Montagem(), coluna, caso.ficha), primeiroMes + periodos);
            grade->DefineColunaCorrente(coluna);
            grade->DefineLinhaCorrente(linha);
            ASSERT_EQ(grade->ColunaCorrente(), coluna);
            Digita(QString::number(valor += 111111));
            Tecla(Qt::Key_Return);
            ASSERT_EQ(grade->ColunaEsquerda(), esquerda) << "o mês editado estava à vista";
            EXPECT_EQ(Montagem().ArrayGrid(linha, coluna), QString::number(valor));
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

// The value cells of a monthly sheet's lines with an item, by item and month.
using TelaPorMes = QMap<QPair<int, int>, QString>;
TelaPorMes PorItemEMes(const FichaEmMontagem &montagem, const QString &ficha, const Tela &tela) {
    TelaPorMes porMes;
    for (auto it = tela.begin(); it != tela.end(); ++it)
        if (const int item = montagem.LinhasFicha[it.key().first].item)
            porMes[{item, Mes_Da_Coluna(montagem, it.key().second, ficha)}] = it.value();
    return porMes;
}

// The cells whose amount differs from the one that the sheet's row of its month holds, as
// "item N, month M: shown X, stored Y"; a blank cell stands for none, and a text that is not an
// amount is left out.
QStringList DiferencasDoBanco(const SelecaoFicha &selecao, const TelaPorMes &tela) {
    QMap<int, QSqlRecord> registros;
    QStringList diferencas;
    for (auto it = tela.begin(); it != tela.end(); ++it) {
        const auto [item, mes] = it.key();
        if (!registros.contains(mes)) {
            QVariantList valores = selecao.valores;
            valores.append(mes);
            const auto registro = PrimeiraLinha(
                "SELECT * FROM " + selecao.tabela + selecao.filtro + " AND In_Mes = ?", valores);
            registros.insert(mes, registro.value_or(QSqlRecord()));
        }
        const QVariant gravado =
            registros[mes].value(QString("Linha_%1").arg(item, 2, 10, QChar(u'0')));
        const QString mostrado = it.value().trimmed();
        const std::optional<Moeda> valor = mostrado.isEmpty() ? Moeda() : Moeda::DeTexto(mostrado);
        if (!valor)
            continue;
        const Moeda noBanco = Moeda::DeVariant(gravado);
        if (*valor != noBanco)
            diferencas << QString("item %1, mes %2: %3 na tela, %4 no banco")
                              .arg(item)
                              .arg(mes)
                              .arg(mostrado, noBanco.Formata());
    }
    return diferencas;
}

// With the first month leftmost, every month shows the amounts of its own row in the database,
// drawn in the state of its own lines (a line that applies only in later months shows its
// amount there): after edits in a later month, once they are saved, and when the sheet is
// opened again.
TEST_F(GradeAposEdicao, CadaMesMostraOQueOBancoGuarda) {
    CriaDeclaracaoCompleta(PerfilCompleto(1));
    for (const QString ficha : {"11", "16"}) {
        SCOPED_TRACE(ficha.toStdString());
        Abre(ficha, "frmGenericoEstimativa", Largura);
        const SelecaoFicha selecao = Monta_Where_Ficha(Montagem(), ficha);
        const int esquerda = grade->ColunaEsquerda();
        ASSERT_EQ(Mes_Da_Coluna(Montagem(), esquerda, ficha), 1);
        const int maio = esquerda + 4;
        ASSERT_EQ(Mes_Da_Coluna(Montagem(), maio, ficha), 5);
        int valor = 400000;
        for (const int linha : Montagem().ListasDaColuna(1).Digitaveis.Elementos().mid(0, 2)) {
            grade->DefineColunaCorrente(maio);
            grade->DefineLinhaCorrente(linha);
            Digita(QString::number(valor += 12345));
            Tecla(Qt::Key_Return);
        }
        ASSERT_EQ(grade->ColunaEsquerda(), esquerda);
        const TelaPorMes editada = PorItemEMes(Montagem(), ficha, Mostrada());
        Fecha();
        EXPECT_EQ(DiferencasDoBanco(selecao, editada), QStringList());

        Abre(ficha, "frmGenericoEstimativa", Largura);
        ASSERT_EQ(grade->ColunaEsquerda(), esquerda);
        EXPECT_EQ(DiferencasDoBanco(selecao, PorItemEMes(Montagem(), ficha, Mostrada())),
                  QStringList());
        Fecha();
    }
}

// Lines typed only from a later month on take typing in those months, and only there, while the
// first month is leftmost: each cell is edited in its own month's line state.
TEST_F(GradeAposEdicao, CadaMesAceitaDigitacaoPeloSeuEstado) {
    CriaDeclaracaoCompleta(PerfilCompleto(1));
    const struct {
        QString ficha;
        int item;
        int primeiroMes; // the first month in which the line is typed
    } casos[] = {{"11", 12, 8}, {"16", 11, 8}, {"16", 4, 10}};
    for (const auto &caso : casos) {
        SCOPED_TRACE(QString("ficha %1, item %2").arg(caso.ficha).arg(caso.item).toStdString());
        Abre(caso.ficha, "frmGenericoEstimativa", Largura);
        const int esquerda = grade->ColunaEsquerda();
        ASSERT_EQ(Mes_Da_Coluna(Montagem(), esquerda, caso.ficha), 1);
        const int linha = Montagem().LinhaDoItem(caso.item);
        for (const int mes : {caso.primeiroMes - 1, caso.primeiroMes, 12}) {
            const bool digitada = mes >= caso.primeiroMes;
            const int coluna = esquerda + mes - 1;
            ASSERT_EQ(Mes_Da_Coluna(Montagem(), coluna, caso.ficha), mes);
            EXPECT_EQ(bool(grade->Modelo()->flags(grade->Modelo()->index(linha, coluna)) &
                           Qt::ItemIsEditable),
                      digitada)
                << "mes " << mes;
            grade->DefineColunaCorrente(coluna);
            grade->DefineLinhaCorrente(linha);
            const QString antes = Montagem().ArrayGrid(linha, coluna);
            const QString valor = QString::number(7000 + mes);
            Digita(valor);
            Tecla(Qt::Key_Return);
            EXPECT_EQ(Montagem().ArrayGrid(linha, coluna), digitada ? valor : antes)
                << "mes " << mes;
        }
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
        grade->DefineColunaCorrente(grade->ColunaEsquerda() + 4 * Montagem().QtdColunasValor);
        grade->DefineLinhaCorrente(Montagem().ListasDaColuna(1).Digitaveis.Elementos().first());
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
                << "item " << Montagem().LinhasFicha[it.key().first].item << ", coluna "
                << it.key().second;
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
