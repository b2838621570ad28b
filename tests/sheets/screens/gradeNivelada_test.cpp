#include "sheets/screens/janelasTelas.h"

#include "shell/despachoFichas.h"
#include "store/consulta.h"
#include "store/moeda.h"

#include <QScrollBar>
#include <QSet>
#include <QTableView>
#include <QWheelEvent>

#include <functional>

namespace zovi::teste {
namespace {

// The windows whose sheet is a value grid beside its fixed split of descriptions.
const QStringList JanelasDeGrade = {
    "frmGenericoUmaColuna",     "frmGenericoDuasColunas",    "frmGenericoDuasColunasMensal",
    "frmGenericoEstimativa",    "frmIPIGenericoTresColunas", "frmIncentivosFiscais",
    "frmInformacoesPresuArbit", "frmInformacoesReal",        "frmResumoEntradaSaida",
    "frmLE_Resultado",
};

// The screen the program is used at, and a small window.
struct Tamanho {
    int largura;
    int altura;
};
const Tamanho Tamanhos[] = {{1366, 768}, {640, 480}};

class GradeNivelada : public JanelasTelas {
protected:
    // A cell of a split in the grid's own coordinates.
    QRect NaGrade(QTableView *vista, int linha, int coluna) const {
        const QRect r = vista->visualRect(vista->model()->index(linha, coluna));
        return {vista->viewport()->mapTo(grade, r.topLeft()), r.size()};
    }
    static QRect Area(QTableView *vista, QWidget *grade) {
        return {vista->viewport()->mapTo(grade, QPoint()), vista->viewport()->size()};
    }
    // Every row whose description and value are not side by side, splits that show a different
    // band of rows, and a row cut at the splits' edge.
    QStringList Desniveis() const {
        QStringList d;
        QTableView *fixa = grade->Fixa();
        QTableView *valores = grade->Valores();
        const int coluna = grade->ColunaCorrente();
        for (int r = 0; r < grade->Modelo()->rowCount() && d.size() < 3; ++r) {
            const QRect rotulo = NaGrade(fixa, r, 0);
            const QRect valor = NaGrade(valores, r, coluna);
            if (rotulo.top() != valor.top() || rotulo.height() != valor.height())
                d.append(
                    QString("linha %1: descrição em y %2 (altura %3), valor em y %4 (altura %5)")
                        .arg(r)
                        .arg(rotulo.top())
                        .arg(rotulo.height())
                        .arg(valor.top())
                        .arg(valor.height()));
        }
        const QRect a = Area(fixa, grade);
        const QRect b = Area(valores, grade);
        if (a.top() != b.top() || a.bottom() != b.bottom())
            d.append(QString("descrições de y %1 a %2, valores de y %3 a %4")
                         .arg(a.top())
                         .arg(a.bottom())
                         .arg(b.top())
                         .arg(b.bottom()));
        const int linha = grade->AlturaLinha();
        if (b.height() % linha != 0 && grade->Modelo()->rowCount() * linha > b.height())
            d.append(
                QString("uma linha cortada: %1 pixels de linhas de %2").arg(b.height()).arg(linha));
        return d;
    }
    // The wheel turned one notch down over a split.
    static void Roda(QTableView *vista) {
        const QPoint meio = vista->viewport()->rect().center();
        QWheelEvent roda(meio, vista->viewport()->mapToGlobal(meio), {}, {0, -120}, Qt::NoButton,
                         Qt::NoModifier, Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(vista->viewport(), &roda);
        QCoreApplication::processEvents();
    }
    // The keys and turns of the wheel a user scrolls a sheet with, each followed by the check.
    void Percorre(const std::function<void(const char *)> &depois) {
        const struct {
            const char *nome;
            Qt::Key tecla;
        } teclas[] = {{"End", Qt::Key_End},       {"PgUp", Qt::Key_PageUp}, {"Home", Qt::Key_Home},
                      {"PgDn", Qt::Key_PageDown}, {"Down", Qt::Key_Down},   {"End", Qt::Key_End}};
        for (const auto &k : teclas) {
            Tecla(k.tecla);
            depois(k.nome);
        }
        Roda(grade->Fixa());
        depois("roda sobre as descrições");
        Roda(grade->Valores());
        depois("roda sobre os valores");
    }
    // The row of the description level with the current value cell.
    int LinhaDaDescricaoAoLado() const {
        const QRect valor =
            NaGrade(grade->Valores(), grade->LinhaCorrente(), grade->ColunaCorrente());
        const QPoint y = grade->Fixa()->viewport()->mapFrom(grade, valor.center());
        return grade->Fixa()->rowAt(y.y());
    }
};

// Every value-grid sheet of every profile, at the screen's size and at a small window: after
// each key and turn of the wheel that scrolls, each description stays level with its values and
// both splits show the same band of whole rows.
TEST_F(GradeNivelada, DescricaoAoLadoDosValoresDaLinha) {
    QSet<QString> vistas;
    for (const PerfilTeste &perfil : PerfisCompletos()) {
        CriaDeclaracaoCompleta(perfil.perfil);
        for (const QString &ficha : FichasDeGrade()) {
            const QString nome = JanelaDaFicha(ficha).janela;
            if (!JanelasDeGrade.contains(nome) || vistas.contains(ficha))
                continue;
            vistas.insert(ficha);
            for (const Tamanho &t : Tamanhos) {
                SCOPED_TRACE(QString("%1 %2 em %3x%4")
                                 .arg(perfil.nome, ficha)
                                 .arg(t.largura)
                                 .arg(t.altura)
                                 .toStdString());
                Abre(ficha, nome, t.largura, t.altura);
                EXPECT_EQ(Desniveis(), QStringList()) << "ao abrir";
                Percorre(
                    [this](const char *onde) { EXPECT_EQ(Desniveis(), QStringList()) << onde; });
                Fecha();
            }
        }
    }
    EXPECT_GT(vistas.size(), 50);
}

// Once the sheet has been scrolled to its end, an amount typed beside a description is the
// amount of that description's line.
TEST_F(GradeNivelada, ValorDigitadoAoLadoDaDescricaoFicaNaSuaLinha) {
    const struct {
        int forma;
        const char *ficha;
    } casos[] = {{1, "09A"}, {2, "13"}};
    for (const auto &caso : casos) {
        const qint64 chave = Declaracao(PerfilCompleto(caso.forma));
        for (const Tamanho &t : Tamanhos) {
            SCOPED_TRACE(
                QString("%1 em %2x%3").arg(caso.ficha).arg(t.largura).arg(t.altura).toStdString());
            Abre(caso.ficha, "frmGenericoUmaColuna", t.largura, t.altura);
            Percorre([](const char *) {});
            const int linha = LinhaDaDescricaoAoLado();
            ASSERT_GE(linha, 0);
            const int item = Montagem().LinhasFicha[linha].item;
            ASSERT_GT(item, 0);
            const int coluna = grade->ColunaCorrente();
            const QString tabela = Montagem().RegConfigFicha.No_Tabela;
            const bool anual = Montagem().TipoPeriodo == "A";
            Digita("123");
            Tecla(Qt::Key_Return);
            EXPECT_EQ(Montagem().ArrayGrid(linha, coluna), "123")
                << Montagem().LinhasFicha[linha].descricao.toStdString();
            Fecha();
            if (!anual)
                continue;
            const QString campo = QString("Linha_%1").arg(item, 2, 10, QLatin1Char('0'));
            EXPECT_EQ(ValorUnico("SELECT " + campo + " FROM " + tabela + " WHERE In_Declaracao = ?",
                                 {chave})
                          .toLongLong(),
                      Moeda::DeInteiro(123).ParaVariant().toLongLong())
                << campo.toStdString();
        }
    }
}

} // namespace
} // namespace zovi::teste
