/*
 * Checks how Atualiza_Ficha_Corrente rebuilds the sheet in the open window after another sheet was
 * built over the shared value, and where it then leaves the cursor and the view. A grid that logs
 * its calls stands for the window, so tests can compare both the final position and the order of
 * moves. The usual course is to create a declaration, open a sheet and build 04A over it with
 * AbreEConstroiOutra, adjust the grid, then refresh and inspect montagem and the log.
 */
#include "apoioMotor.h"

#include "sheets/engine/atualizacaoFicha.h"
#include "sheets/engine/captacaoLinhas.h"
#include "sheets/engine/configuracaoFicha.h"
#include "sheets/engine/dicionarioLinhas.h"
#include "store/consulta.h"

namespace zovi::teste {
namespace {

// The open window's grid, recording the refresh's moves in order.
class GradeRestaurada : public GradeGravada {
public:
    bool Habilitada() const override { return habilitada; }
    void Foca() override { passos.append("foco"); }
    void Atualiza() override { passos.append("atualiza"); }
    int ColunaEsquerda() const override { return esquerda; }
    // Setters both keep the value and log the move, so a test can check where the grid ended up or
    // how it got there.
    void DefineColunaEsquerda(int coluna) override {
        esquerda = coluna;
        passos.append(QString("esquerda %1").arg(coluna));
    }
    void DefineColunaCorrente(int coluna) override {
        colunaCorrente = coluna;
        passos.append(QString("coluna %1").arg(coluna));
    }
    void DefineLinhaCorrente(int linha) override {
        linhaCorrente = linha;
        passos.append(QString("linha %1").arg(linha));
    }

    // The number of displayed rows and the height of the scroll bar are inputs: tests set them to
    // make the focus line fall inside or outside the view.
    int LinhasExibidas() const override { return exibidas; }
    int AlturaBarraHorizontal() const override { return barra; }
    void RolaLinhas(int n) override { passos.append(QString("rola %1").arg(n)); }
    // Logged as exibida, apart from the linha of DefineLinhaCorrente: this one counts from the top
    // of the view, the other is a row of the sheet.
    void DefineDeslocamentoLinha(int o) override { passos.append(QString("exibida %1").arg(o)); }

    bool habilitada = true;
    int exibidas = 40;
    int barra = 0;
    int esquerda = 2;
    int colunaCorrente = -1;
    int linhaCorrente = -1;
    QStringList passos;
};

class AtualizacaoFicha : public TesteMotor {
protected:
    void TearDown() override {
        // The function installed by NadaSemJanelaDeFichaDeGrade refers to a loop variable that no
        // longer exists by now, so it is removed before the base class cleans up.
        DefineJanelaImpeditivaAberta({});
        TesteMotor::TearDown();
    }
    // The sheet is open, then another sheet is built off screen into the value it shows.
    void AbreEConstroiOutra(const QString &ficha) {
        // This global tells the refresh which sheet to rebuild; building 04A off screen below
        // replaces the contents but not this choice.
        FichaCorrente = ficha;
        Configura_Ficha(montagem, &grade, true);
        Monta_Ficha_Oculta(montagem, "04A", ApresentacaoTela);
        // Confirms the starting point: only because 04A is loaded here does finding the open sheet
        // loaded later prove a rebuild.
        ASSERT_EQ(montagem.FichaCarregada, "04A");
        // Drops the moves made while opening, leaving only those of the refresh in the log.
        grade.passos.clear();
    }

    GradeRestaurada grade;
};

TEST_F(AtualizacaoFicha, ReconstroiAFichaAbertaComAsRegrasDaColunaEmVista) {
    Declaracao(PerfilCompleto(1));
    AbreEConstroiOutra("22A");
    grade.esquerda = 9; // August in view
    Atualiza_Ficha_Corrente(&grade);
    EXPECT_EQ(montagem.FichaCarregada, "22A");
    EXPECT_EQ(GridFicha, &grade);
    // LinhaDoItem turns an item number into the row it occupies. Finding the cell open for typing
    // shows that the capture rules were applied again, not just the rows.
    EXPECT_EQ(montagem.LinhasFicha[montagem.LinhaDoItem(40)].Coluna(1).captacao, CaptacaoDigitavel);
    EXPECT_EQ(grade.colunaCorrente, montagem.RegConfigFicha.Nu_Pri_Col_Captacaocol1);
    EXPECT_EQ(grade.linhaCorrente, montagem.RegConfigFicha.Nu_Pri_Lin_Foco_col1);
    // The month in view survives the rebuild, although the cursor goes back to the entry column.
    EXPECT_EQ(grade.esquerda, 9);
    EXPECT_EQ(grade.passos.last(), "atualiza");
}

TEST_F(AtualizacaoFicha, Ficha25EmJaneiroVaiParaALinha20ColunaTres) {
    Declaracao(PerfilCompleto(1));
    AbreEConstroiOutra("25");
    // The left column is still at its default of 2, which is January when 9 is August.
    Atualiza_Ficha_Corrente(&grade);
    EXPECT_EQ(montagem.FichaCarregada, "25");
    EXPECT_EQ(grade.linhaCorrente, 20);
    EXPECT_EQ(grade.colunaCorrente, 3);
}

TEST_F(AtualizacaoFicha, OutrasFichasVoltamAColunaEALinhaDeEntrada) {
    Declaracao(PerfilDeclaracao());
    AbreEConstroiOutra("05A");
    // Differs from the entry column, so the check below shows that this sheet's view goes back to
    // that column and is not kept as in the monthly sheets.
    grade.esquerda = 6;
    Atualiza_Ficha_Corrente(&grade);
    EXPECT_EQ(montagem.FichaCarregada, "05A");
    EXPECT_EQ(grade.esquerda, montagem.RegConfigFicha.Nu_Pri_Col_Captacaocol1);
    EXPECT_EQ(grade.linhaCorrente, montagem.RegConfigFicha.Nu_Pri_Lin_Foco_col1);
}

TEST_F(AtualizacaoFicha, GradeDesabilitadaSoRecebeOFocoNoFim) {
    Declaracao(PerfilDeclaracao());
    AbreEConstroiOutra("05A");
    grade.habilitada = false;
    Atualiza_Ficha_Corrente(&grade);
    const qsizetype foco = grade.passos.indexOf("foco");
    // indexOf gives -1 when the grid never received the focus; that has to fail before positions
    // are compared.
    ASSERT_GE(foco, 0);
    EXPECT_GT(foco, grade.passos.indexOf(QString("linha %1").arg(grade.linhaCorrente)));
}

TEST_F(AtualizacaoFicha, NadaSemJanelaDeFichaDeGrade) {
    Declaracao(PerfilDeclaracao());
    struct Caso {
        const char *nome;
        QString ficha;
        bool comGrade;
        bool impeditiva;
    };
    // Each case breaks one condition for a refresh. 05A appears twice, once without a grid and
    // once with a blocking window, since it is refreshed normally in the other tests.
    const QList<Caso> casos = {{"sem janela", "05A", false, false},
                               {"ficha cadastral", "02", true, false},
                               {"ficha de lista", "32", true, false},
                               {"janela impeditiva", "05A", true, true}};
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        // Loads 04A again in each round, so that a rebuild of any other sheet would change
        // FichaCarregada.
        Monta_Ficha_Oculta(montagem, "04A", ApresentacaoTela);
        FichaCorrente = c.ficha;
        DefineJanelaImpeditivaAberta([&c] { return c.impeditiva; });
        grade.passos.clear();
        Atualiza_Ficha_Corrente(c.comGrade ? &grade : nullptr);
        EXPECT_EQ(montagem.FichaCarregada, "04A");
        EXPECT_TRUE(grade.passos.isEmpty());
    }
}

TEST_F(AtualizacaoFicha, FalhaMostraRestauraGrid) {
    Declaracao(PerfilDeclaracao());
    AbreEConstroiOutra("05A");
    // Hidden only after the sheet was opened, so the failure happens in the refresh and not in the
    // preparation.
    EscondeDoDicionario("05A");
    Atualiza_Ficha_Corrente(&grade);
    ASSERT_FALSE(caixa.exibidas.isEmpty());
    // Only the beginning is compared; the cause of the failure follows on the next line of the
    // message.
    EXPECT_TRUE(caixa.exibidas.last().texto.startsWith("Restaura Grid: \n"));
}

// Sheets whose focus line is placed by displayed rows: with the focus line out of view the grid
// scrolls a page (or two) and a displayed row is made current, by the window's scroll bar.
TEST_F(AtualizacaoFicha, CursorPorLinhasExibidas) {
    Declaracao(PerfilCompleto(1));
    struct Caso {
        QString ficha;
        int exibidas;
        int barra;
        int esquerda;
        QStringList passos; // the cursor's moves after the column
    } casos[] = {
        {"10", 20, 0, 2, {"rola 19", "exibida 25"}},
        {"10", 20, 17, 2, {"rola 19", "exibida 24"}},
        {"10", 40, 0, 2, {"linha 31"}},
        {"26A", 20, 0, 2, {"rola 19", "exibida 4"}},
        {"26A", 28, 17, 2, {"rola 27", "exibida 3"}},
        {"26A", 29, 0, 2, {"linha 28"}},
        {"26B", 20, 0, 2, {"rola 19", "exibida 19"}},
        {"26B", 20, 17, 2, {"rola 19", "exibida 18"}},
        {"27A", 20, 0, 2, {"rola 19", "rola 19", "exibida 20"}},
        {"27A", 20, 17, 8, {"rola 19", "rola 19", "exibida 15"}},
        {"27H", 20, 17, 2, {"rola 19", "rola 19", "exibida 19"}},
        {"27G", 20, 0, 8, {"rola 19", "rola 19", "exibida 15"}},
        {"27G", 20, 17, 2, {"rola 19", "rola 19", "exibida 18"}},
        {"27B", 20, 0, 2, {"linha 10"}},
        {"27B", 20, 0, 8, {"linha 6"}},
        {"27B", 5, 17, 2, {"rola 4", "exibida 24"}},
        {"25", 20, 0, 4, {"coluna 2", "rola 19", "exibida 5"}},
        {"25", 20, 17, 4, {"coluna 2", "rola 19", "exibida 6"}},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE((c.ficha + " " + QString::number(c.exibidas) + " " + QString::number(c.barra) +
                      " " + QString::number(c.esquerda))
                         .toStdString());
        AbreEConstroiOutra(c.ficha);
        // Set after the sheet was opened, so these measures affect only the refresh.
        grade.exibidas = c.exibidas;
        grade.barra = c.barra;
        grade.esquerda = c.esquerda;
        Atualiza_Ficha_Corrente(&grade);
        QStringList cursor;
        // Takes the log from just after the first move to the entry column and keeps only cursor
        // moves, leaving out focus, repainting and the left column. A second column move is kept,
        // which is how sheet 25 comes to show coluna 2.
        for (const QString &p : grade.passos.mid(
                 grade.passos.indexOf(
                     QString("coluna %1").arg(montagem.RegConfigFicha.Nu_Pri_Col_Captacaocol1)) +
                 1))
            if (p.startsWith("rola") || p.startsWith("exibida") || p.startsWith("linha") ||
                p.startsWith("coluna"))
                cursor << p;
        EXPECT_EQ(cursor, c.passos);
        EXPECT_EQ(grade.esquerda, c.esquerda) << "a coluna em vista fica";
    }
}

} // namespace
} // namespace zovi::teste
