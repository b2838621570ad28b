/*
 * Opens sheet 36 in its window and types into it, checking the messages about percentages and the
 * path the cursor takes through the cells. Each test goes through Abre36, which zeroes the input
 * cells and empties the message record, and then VaiPara, which puts the cursor on a cell. A key
 * that leaves the cell triggers the check of what was typed, and the outcome is read from the
 * recorded messages, the stored matrix and the grid's position. Messages accumulate, so a test
 * that tries several cases in one window clears them between cases.
 */
#include "sheets/screens/janelasTelas.h"

#include "sheets/engine/captacaoLinhas.h"
#include "sheets/screens/navegacaoGrade.h"
#include "store/declaracaoCorrente.h"
#include "store/periodosDeclaracao.h"

namespace zovi::teste {
namespace {

// Sheet 36's percentage lines (value column 1) and its value lines (value column 2).
constexpr int Percentual = 2;
// Each period takes a pair of columns, so the second quarter's are 4 and 5, that is Percentual + 2
// and Valor + 2.
constexpr int Valor = 3;

class TeclasFicha36 : public JanelasTelas {
protected:
    // The sheet opened with every input cell at 0 and the cursor on a cell.
    // The window shows about one quarter's pair of columns.
    void Abre36(const QVariantMap &perfil, const QString &uf) {
        Declaracao(perfil);
        // The state is set after the declaration is prepared and before the window opens; the
        // percentage warnings expected below differ by state.
        RegDeclaracao.Co_UF_Logradouro = uf;
        Abre("36", "frmIncentivosFiscais", 760);
        ASSERT_EQ(Montagem().QtdColunasValor, 2);
        // Zeros go straight into the matrix, without typing, so each test starts from known values
        // in all periods.
        for (int c = 2; c <= Montagem().RegConfigFicha.Nu_Max_Colunas; ++c)
            for (int r : ListasDoPeriodo(Montagem(), c).Digitaveis)
                Montagem().ArrayGrid(r, c) = "0";
        // Drops anything shown while opening, so that the tests see just the messages their own
        // keys cause.
        caixa.exibidas.clear();
    }
    // Confirms that the grid accepted the position; otherwise the text would be typed into another
    // cell.
    void VaiPara(int linha, int coluna) {
        grade->DefineColunaCorrente(coluna);
        grade->DefineLinhaCorrente(linha);
        ASSERT_EQ(grade->LinhaCorrente(), linha);
        ASSERT_EQ(grade->ColunaCorrente(), coluna);
    }
    // Returns the texts in the order shown, so comparing the whole list also catches an extra
    // message.
    QStringList Exibidas() const {
        QStringList textos;
        for (const auto &c : caixa.exibidas)
            textos << c.texto;
        return textos;
    }
};

TEST_F(TeclasFicha36, PercentualAcimaDeCemVoltaAZeroPeloTeclado) {
    Abre36(PerfilCompleto(1), "SP");
    ASSERT_EQ(Montagem().ListasDaColuna(1).Digitaveis.Elementos(), (QList<int>{5, 6, 8}));
    // Four different keys leave the cell, and the refusal must be the same for each.
    const std::pair<int, Qt::Key> casos[] = {
        {5, Qt::Key_Tab}, {6, Qt::Key_Return}, {8, Qt::Key_Down}, {6, Qt::Key_Up}};
    for (const auto &[linha, tecla] : casos) {
        SCOPED_TRACE(linha);
        caixa.exibidas.clear();
        VaiPara(linha, Percentual);
        Digita("101");
        Tecla(tecla);
        EXPECT_EQ(Exibidas(), QStringList{Mensagem("360020")});
        EXPECT_EQ(grade->Editor(), nullptr);
        // The typed 101 is replaced by zero with two decimals; the displayed text also carries a
        // trailing space.
        EXPECT_EQ(Montagem().ArrayGrid(linha, Percentual), "0,00");
        EXPECT_EQ(Mostrado(linha, Percentual), "0,00 ");
        EXPECT_EQ(grade->LinhaCorrente(), linha) << "a tecla não anda";
    }
}

TEST_F(TeclasFicha36, AvisosDoPercentualGuardamOValor) {
    struct Caso {
        QString uf;
        int linha;
        QString valor;
        QString codigo; // "" when nothing is said
    } casos[] = {{"SP", 8, "0,01", "360050"}, {"ES", 8, "17", ""},
                 {"ES", 8, "17,5", "360060"}, {"SP", 5, "13", "360030"},
                 {"SP", 6, "13", "360040"},   {"SP", 5, "12", ""}};
    for (const Caso &c : casos) {
        SCOPED_TRACE((c.uf + " " + c.valor).toStdString());
        Abre36(PerfilCompleto(1), c.uf);
        VaiPara(c.linha, Percentual);
        Digita(c.valor);
        Tecla(Qt::Key_Tab);
        EXPECT_EQ(Exibidas(), c.codigo.isEmpty() ? QStringList() : QStringList{Mensagem(c.codigo)});
        // Unlike a value above one hundred, which goes back to zero, a value that only raises a
        // warning stays as typed.
        EXPECT_EQ(Montagem().ArrayGrid(c.linha, Percentual), c.valor);
        // The next case opens the sheet again with its own state, so this window is closed first.
        Fecha();
    }
}

TEST_F(TeclasFicha36, ValorLiquidoNaoPassaPelaCriticaDoPercentual) {
    Abre36(PerfilCompleto(1), "SP");
    const int linha = Montagem().ListasDaColuna(2).Digitaveis.Elementos().first();
    VaiPara(linha, Valor);
    // Far above 100, so the percentage check would react if it also covered the value column.
    Digita("5000");
    Tecla(Qt::Key_Tab);
    EXPECT_TRUE(caixa.exibidas.isEmpty());
    EXPECT_EQ(Montagem().ArrayGrid(linha, Valor), "5000");
}

TEST_F(TeclasFicha36, TabPercorreOParEPassaAoTrimestreSeguinte) {
    Abre36(PerfilCompleto(4), "SP");
    ASSERT_EQ(RegDeclaracao.In_Forma_Apuracao.texto(), "2");
    // Column 5 is the second quarter's value column, which the walk reaches further down.
    ASSERT_GE(Montagem().RegConfigFicha.Nu_Max_Colunas, 5);
    const QList<int> valores = Montagem().ListasDaColuna(2).Digitaveis.Elementos();
    const QList<int> percentuais = Montagem().ListasDaColuna(1).Digitaveis.Elementos();
    // Value column 2 first, row by row (its formula lines too), then the period's percentages.
    VaiPara(valores.first(), Valor);
    QList<int> visitadas{valores.first()};
    // The row count bounds the loop, so a cursor that never reaches the last value row fails the
    // checks instead of hanging the test.
    for (int i = 0; i < Montagem().ArrayGrid.Linhas() && grade->LinhaCorrente() != valores.last();
         ++i) {
        Tecla(Qt::Key_Tab);
        visitadas << grade->LinhaCorrente();
        ASSERT_EQ(grade->ColunaCorrente(), Valor);
    }
    // Checks that the input rows are among those visited, not that the lists are equal, since Tab
    // also stops on formula lines.
    for (int r : valores)
        EXPECT_TRUE(visitadas.contains(r)) << r;
    Tecla(Qt::Key_Tab);
    EXPECT_EQ(grade->ColunaCorrente(), Percentual);
    EXPECT_EQ(grade->LinhaCorrente(), percentuais.first());
    // Starts at 1 because the cursor is already on the first percentage: three lines take two
    // presses.
    for (int i = 1; i < percentuais.size(); ++i)
        Tecla(Qt::Key_Return);
    EXPECT_EQ(grade->LinhaCorrente(), percentuais.last());
    // The last percentage scrolls two columns: the next quarter's value column.
    Tecla(Qt::Key_Tab);
    EXPECT_EQ(grade->ColunaEsquerda(), Percentual + 2);
    EXPECT_EQ(grade->ColunaCorrente(), Valor + 2);
    EXPECT_EQ(grade->LinhaCorrente(), valores.first());
    EXPECT_EQ(grade->LegendaDaDivisao(1), TituloColunaPeriodo(2));
    // Shift+Tab from its top goes back to the last percentage of the quarter before.
    Tecla(Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(grade->ColunaEsquerda(), Percentual);
    EXPECT_EQ(grade->ColunaCorrente(), Percentual);
    EXPECT_EQ(grade->LinhaCorrente(), percentuais.last());
    // Up and Down walk the percentages.
    Tecla(Qt::Key_Up);
    EXPECT_EQ(grade->LinhaCorrente(), percentuais[percentuais.size() - 2]);
    Tecla(Qt::Key_Down);
    EXPECT_EQ(grade->LinhaCorrente(), percentuais.last());
}

TEST_F(TeclasFicha36, UltimoPercentualDoUltimoPeriodoFicaNaCelula) {
    Abre36(PerfilCompleto(1), "SP");
    // This profile has a single pair of columns, so there is no later period for Tab to scroll to.
    ASSERT_EQ(Montagem().RegConfigFicha.Nu_Max_Colunas, Valor);
    VaiPara(Montagem().ListasDaColuna(1).Digitaveis.Elementos().last(), Percentual);
    Digita("3");
    Tecla(Qt::Key_Tab);
    EXPECT_EQ(grade->Editor(), nullptr);
    EXPECT_EQ(Montagem().ArrayGrid(Montagem().ListasDaColuna(1).Digitaveis.Elementos().last(),
                                   Percentual),
              "3");
    // Tab still stores the value and closes the editor, but row and column stay the same.
    EXPECT_EQ(grade->LinhaCorrente(), Montagem().ListasDaColuna(1).Digitaveis.Elementos().last());
    EXPECT_EQ(grade->ColunaCorrente(), Percentual);
}

} // namespace
} // namespace zovi::teste
