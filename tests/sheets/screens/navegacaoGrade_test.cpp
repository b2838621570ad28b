/*
 * Sends keys and clicks to a fake grid and checks which cell is current afterwards, along with the
 * month caption and the stored value. Most tests set the declaration first, then let Abre build a
 * real sheet into montagem and place the grid on its first input cell; two tests use a small
 * synthetic sheet instead. From there a test writes the grid's fields directly to reach a starting
 * cell, presses a key and reads the same fields back. On real sheets the expected rows come from
 * the line lists in montagem, so they follow the sheet's configuration.
 */
#include "sheets/screens/apoioTelas.h"

#include "sheets/engine/colunasPeriodo.h"
#include "sheets/engine/configuracaoFicha.h"
#include "sheets/screens/navegacaoGrade.h"
#include "sheets/screens/tecladoGrade.h"

namespace zovi::teste {
namespace {

// Inserts the elements in the order given; the test below passes them in ascending order.
ListaLinhas Lista(const QList<int> &elementos) {
    ListaLinhas l;
    for (int e : elementos)
        l.Insere(e);
    return l;
}

TEST(ListasGrade, PrimitivasSobreListas) {
    const ListaLinhas l = Lista({2, 7, 9});
    const ListaLinhas vazia;
    struct Caso {
        const ListaLinhas *lista;
        // In contem, -1 means found and 0 not found, while in the other three results -1 means
        // there is no such element. For 7 in {2, 7, 9} the neighbours are strict, 9 and 2, but the
        // nearest is 7 itself. For 10 nothing follows, so the nearest falls back to 9.
        int valor, contem, proximo, anterior, maisProximo;
    } casos[] = {
        {&l, 7, -1, 9, 2, 7}, {&l, 5, 0, 7, 2, 7},        {&l, 10, 0, -1, 9, 9},
        {&l, 0, 0, 2, -1, 2}, {&vazia, 3, 0, -1, -1, -1},
    };
    for (const Caso &c : casos) {
        EXPECT_EQ(Lista_Contem(*c.lista, c.valor), c.contem) << c.valor;
        EXPECT_EQ(Lista_Proximo(*c.lista, c.valor), c.proximo) << c.valor;
        EXPECT_EQ(Lista_Anterior(*c.lista, c.valor), c.anterior) << c.valor;
        EXPECT_EQ(Lista_Mais_Proximo(*c.lista, c.valor), c.maisProximo) << c.valor;
    }
}

class NavegacaoGrade : public TesteGrade {
protected:
    // Builds the sheet of the declaration into the fake grid, as its window's load does.
    void Abre(const QString &ficha) {
        // Configura_Ficha is not given the sheet's name, so the current sheet has to be set before
        // the call.
        FichaCorrente = ficha;
        Configura_Ficha(montagem, &grade, true);
        // The ASSERT macros leave the function with a plain return, so this helper has to stay
        // void.
        ASSERT_EQ(montagem.RegConfigFicha.Nu_Ficha, ficha);
        grade.c = montagem.RegConfigFicha.Nu_Pri_Col_Captacaocol1;
        grade.r = montagem.RegConfigFicha.Nu_Pri_Lin_Foco_col1;
    }
};

// Right reaches every period and Left comes back, whether the window scrolls or shows every
// column at once.
TEST_F(NavegacaoGrade, SetasAlcancamTodosOsPeriodos) {
    struct Caso {
        int forma;
        QString ficha;
        bool semRolagem;
    };
    // Each sheet runs twice, once with all columns in view and once with scrolling.
    const Caso casos[] = {{2, "14A", true}, {2, "14A", false}, {1, "16", true}, {1, "16", false}};
    for (const Caso &caso : casos) {
        Declaracao(PerfilCompleto(caso.forma));
        Abre(caso.ficha);
        // With one value column per period, each arrow press is one column and also one period.
        ASSERT_EQ(montagem.QtdColunasValor, 1) << caso.ficha.toStdString();
        grade.semRolagem = caso.semRolagem;
        // A single visible column forces a scroll at each step; the other case makes room for the
        // sheet's last column.
        grade.colunasVisiveis = caso.semRolagem ? montagem.RegConfigFicha.Nu_Max_Colunas : 1;
        grade.lc = grade.c = montagem.RegConfigFicha.Nu_Pri_Col_Captacaocol1;
        const int primeira = grade.c;
        const int ultima = montagem.RegConfigFicha.Nu_Max_Colunas;
        // With a single period both loops would be empty and the arrows would go unchecked.
        ASSERT_GT(ultima, primeira) << caso.ficha.toStdString();
        // With primeira 2 and ultima 5, Right must give 3, 4, 5, the extra Right stays at 5, and
        // Left gives 4, 3, 2.
        for (int esperada = primeira + 1; esperada <= ultima; ++esperada) {
            grade.Tecla(TeclaGrade::Direita);
            EXPECT_EQ(grade.c, esperada) << caso.ficha.toStdString() << caso.semRolagem;
        }
        grade.Tecla(TeclaGrade::Direita);
        EXPECT_EQ(grade.c, ultima);
        for (int esperada = ultima - 1; esperada >= primeira; --esperada) {
            grade.Tecla(TeclaGrade::Esquerda);
            EXPECT_EQ(grade.c, esperada) << caso.ficha.toStdString() << caso.semRolagem;
        }
    }
}

TEST_F(NavegacaoGrade, TabPercorreColunasEMesesDaFichaMensalDeDuasColunas) {
    Declaracao(PerfilCompleto(1));
    Abre("20");
    ASSERT_EQ(montagem.QtdColunasValor, 2);
    // Both lists must have elements, since first() and last() are taken from them below.
    ASSERT_FALSE(montagem.ListasDaColuna(1).Digitaveis.Vazia());
    ASSERT_FALSE(montagem.ListasDaColuna(2).Digitaveis.Vazia());
    grade.c = 2;
    // Starts on the last input row, where Tab has to leave the column instead of going down.
    grade.r = montagem.ListasDaColuna(1).Digitaveis.Elementos().last();
    grade.Tecla(TeclaGrade::Tab);
    EXPECT_EQ(grade.c, 3) << "coluna de valor 2 do mesmo mês";
    EXPECT_EQ(grade.r, montagem.ListasDaColuna(2).Digitaveis.Elementos().first());

    grade.r = montagem.ListasDaColuna(2).Digitaveis.Elementos().last();
    grade.Tecla(TeclaGrade::Tab);
    EXPECT_EQ(grade.c, 4) << "coluna de valor 1 do mês seguinte";
    EXPECT_EQ(grade.lc, 4);
    EXPECT_EQ(grade.r, montagem.ListasDaColuna(1).Digitaveis.Elementos().first());
    const int mes = Mes_Da_Coluna(montagem, 4, "20");
    // If columns 2 and 4 fell in the same month, the caption check below would pass even with a
    // caption that never changed.
    EXPECT_NE(mes, Mes_Da_Coluna(montagem, 2, "20"));
    EXPECT_EQ(grade.divisoes.value(1), aMeses[mes]) << "a legenda acompanha o mês";

    // Shift+Tab at the top of value column 1 returns to value column 2 of the month before.
    grade.r = montagem.ListasDaColuna(1).Digitaveis.Elementos().first();
    const ListaLinhas &calculadas = montagem.ListasDaColuna(1).Calculadas;
    // The way back is checked when no calculated line lies above the first input row, so that row
    // is the top of both lists.
    if (Lista_Anterior(calculadas, grade.r) == -1) {
        grade.Tecla(TeclaGrade::Tab, TeclaGrade::Shift);
        EXPECT_EQ(grade.c, 3);
        EXPECT_EQ(grade.lc, 2);
        EXPECT_EQ(grade.divisoes.value(1), aMeses[Mes_Da_Coluna(montagem, 2, "20")]);
    }
}

TEST_F(NavegacaoGrade, TeclasDePaginaEInicioNaFichaDeUmaColuna) {
    Declaracao(PerfilCompleto(1));
    Abre("09A");
    ASSERT_EQ(montagem.QtdColunasValor, 1);
    const QList<int> digitaveis = montagem.ListasDaColuna(1).Digitaveis.Elementos();
    // More than three rows keep the PageDown start (size - 2) apart from the PageUp start (1):
    // with four rows they are 2 and 1.
    ASSERT_GT(digitaveis.size(), 3);
    grade.linhasVisiveis = 10;

    // PageDown near the end acts as End.
    grade.r = digitaveis[digitaveis.size() - 2];
    grade.Tecla(TeclaGrade::PageDown);
    EXPECT_EQ(grade.r, digitaveis.last());

    // Home on sheet 09 leaves the cursor where it is.
    grade.Tecla(TeclaGrade::Home);
    EXPECT_EQ(grade.r, digitaveis.last());

    // PageUp near the top acts as Home there too.
    grade.r = digitaveis[1];
    grade.Tecla(TeclaGrade::PageUp);
    // The row stays at the second input line and does not go to the first, because Home does not
    // move the cursor on this sheet.
    EXPECT_EQ(grade.r, digitaveis[1]);

    // Tab and Down walk the input lines.
    grade.r = digitaveis[0];
    grade.Tecla(TeclaGrade::Tab);
    EXPECT_EQ(grade.r, digitaveis[1]);
    grade.Tecla(TeclaGrade::Abaixo);
    EXPECT_EQ(grade.r, digitaveis[2]);
}

TEST_F(NavegacaoGrade, CliqueEmLinhaSemEntradaVaiParaAMaisProxima) {
    Declaracao(PerfilCompleto(1));
    Abre("09A");
    const QList<int> digitaveis = montagem.ListasDaColuna(1).Digitaveis.Elementos();
    // The first line that takes no input between two input lines, and the last line.
    int semEntrada = -1;
    // Searching between the first and last input rows guarantees an input line below the one
    // found, so Lista_Proximo cannot answer -1 in the check.
    for (int j = digitaveis.first(); j < digitaveis.last(); ++j)
        if (!digitaveis.contains(j) && !montagem.ListasDaColuna(1).Calculadas.Contem(j)) {
            semEntrada = j;
            break;
        }
    ASSERT_NE(semEntrada, -1);
    grade.Clica(semEntrada, 2);
    EXPECT_EQ(grade.r, Lista_Proximo(montagem.ListasDaColuna(1).Digitaveis, semEntrada));

    const int ultima = montagem.ArrayGrid.Linhas() - 1;
    // If the last row takes input or is calculated, there is no click without an entry to try
    // there, and this part is skipped.
    if (!digitaveis.contains(ultima) && !montagem.ListasDaColuna(1).Calculadas.Contem(ultima)) {
        grade.Clica(ultima, 2);
        EXPECT_EQ(grade.r, digitaveis.last()) << "acima quando não há abaixo";
    }
}

TEST_F(NavegacaoGrade, TabNoFimDaUltimaColunaConfirmaEFica) {
    MontaFichaSintetica(montagem, {{CaptacaoDigitavel, "1", MascaraMoeda},
                                   {CaptacaoTotal, "1", MascaraMoeda, "="},
                                   {CaptacaoDigitavel, "1", MascaraMoeda}});
    // Row 2 is the last input row, after the total in row 1, so Tab has no further row to go to.
    grade.r = 2;
    grade.Digita("5");
    grade.Tecla(TeclaGrade::Tab);
    EXPECT_EQ(grade.r, 2);
    EXPECT_FALSE(grade.editando);
    // Tab stores the text and closes the editor even though the cursor cannot advance.
    EXPECT_EQ(montagem.ArrayGrid(2, 2), "5");

    // Up from the first input line brings the top into view and keeps the cursor.
    grade.r = 0;
    grade.f = 0;
    grade.Tecla(TeclaGrade::Acima);
    EXPECT_EQ(grade.r, 0);
}

TEST_F(NavegacaoGrade, SetaDireitaPertenceAoEditorAteOFimDoTexto) {
    MontaFichaSintetica(montagem, {{CaptacaoDigitavel, "1", MascaraMoeda}});
    grade.Digita("12");
    grade.cursor = 1;
    // Grid_KeyDown changes the key it receives: 0 means the grid used it up, an unchanged code
    // leaves it to the editor. With "12", cursor 1 is still inside the text and cursor 2 is its
    // end, so the second call takes the key.
    int tecla = TeclaGrade::Direita;
    Grid_KeyDown(tecla, 0, grade);
    EXPECT_EQ(tecla, TeclaGrade::Direita) << "o editor move o cursor";
    grade.cursor = 2;
    Grid_KeyDown(tecla, 0, grade);
    EXPECT_EQ(tecla, 0);
    EXPECT_EQ(grade.c, 2);
}

} // namespace
} // namespace zovi::teste
