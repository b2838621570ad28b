/*
 * Checks how a line's capture type is changed and what must change with it: the column's fields,
 * the cell text, the line symbol and the lists that group rows by type. The tests build a real
 * sheet off-screen, pick a row by its present type, switch it with Habilita_Linha_Grid or
 * Desabilita_Linha_Grid, and compare the list membership afterwards. Grid column 2 is value column
 * 1 here and grid column 3 is value column 2, each with its own set of lists. The remaining tests
 * cover the sorted row list itself, the lookup of a type by grid column, and the colours of
 * totals.
 */
#include "apoioMotor.h"

#include "sheets/engine/captacaoLinhas.h"
#include "sheets/engine/configuracaoFicha.h"
#include "sheets/engine/dicionarioLinhas.h"
#include "sheets/engine/mascarasLinhas.h"

namespace zovi::teste {
namespace {

class CaptacaoLinhas : public TesteMotor {
protected:
    // Sheet 04A off-screen: two value columns, typed lines, totals and one line not applicable.
    void Monta04A() {
        // The declaration comes first, since the sheet is built for the current one.
        Declaracao(PerfilDeclaracao());
        Monta_Ficha_Oculta(montagem, "04A", ApresentacaoTela);
    }
    // The first row of a capture type in value column n.
    int PrimeiraLinha(int n, int captacao) {
        // Rows whose item is not positive are passed over, because the callers go on to address
        // the row by its item number.
        for (int j = 0; j < montagem.LinhasFicha.size(); ++j)
            if (montagem.LinhasFicha[j].item > 0 &&
                montagem.LinhasFicha[j].Coluna(n).captacao == captacao)
                return j;
        // A missing type fails the test without stopping it; row 0 is returned only so that the
        // caller has a valid index.
        ADD_FAILURE() << "sem linha do tipo " << captacao;
        return 0;
    }
    // Records which of the six lists hold a row. The defaulted comparison lets a test check them
    // together, so a row left behind in an old list fails as surely as one missing from the new.
    struct Pertence {
        bool digitavel, protegida, calculada, total, transportada, formula;
        bool operator==(const Pertence &) const = default;
    };
    Pertence Listas(int n, int linha) {
        const ListasColuna &l = montagem.ListasDaColuna(n);
        return {l.Digitaveis.Contem(linha),    l.Protegidas.Contem(linha),
                l.Calculadas.Contem(linha),    l.Totais.Contem(linha),
                l.Transportadas.Contem(linha), l.Formulas.Contem(linha)};
    }
};

// A row list stays sorted and free of duplicates whatever the order of insertion.
TEST(ListaLinhas, InsereERetiraEmOrdem) {
    const auto lista = [](std::initializer_list<int> membros) {
        ListaLinhas l;
        for (const int m : membros)
            l.Insere(m);
        return l;
    };
    ListaLinhas l = lista({7, 2, 9});
    l.Insere(5);
    EXPECT_EQ(l.Elementos(), QList<int>({2, 5, 7, 9}));
    l = lista({2, 7, 9});
    l.Insere(12);
    // 7 is already in the list and 4 is not, so neither call changes it; only 12 is added.
    l.Insere(7);
    l.Retira(4);
    EXPECT_EQ(l.Elementos(), QList<int>({2, 7, 9, 12}));
    l = lista({3});
    l.Retira(3);
    // An emptied list holds the single marker -1. The next insertion replaces the marker, and row
    // 0 is a proper member, distinct from empty.
    EXPECT_EQ(l.Elementos(), QList<int>{-1});
    EXPECT_TRUE(l.Vazia());
    l.Insere(0);
    EXPECT_EQ(l.Elementos(), QList<int>{0});

    FichaEmMontagem montagem;
    montagem.aListasLinhas[0].Digitaveis = lista({1});
    montagem.aListasLinhas[0].Protegidas = ListaLinhas();
    Move_Protegida_Digitavel_Col1(montagem, 4);
    EXPECT_EQ(montagem.aListasLinhas[0].Digitaveis.Elementos(), QList<int>({1, 4}))
        << "a linha entra no destino mesmo fora da origem";
}

// Enabling a line with the type it already has replaces formula, transport text and masks but
// moves it between no lists.
TEST_F(CaptacaoLinhas, HabilitaComOMesmoTipoSoRenovaALinha) {
    Monta04A();
    const int linha = PrimeiraLinha(1, CaptacaoDigitavel);
    const int item = montagem.LinhasFicha[linha].item;
    const Pertence antes = Listas(1, linha);
    // Emptied on purpose, so that the zero put into a blank cell can be seen below.
    montagem.ArrayGrid(linha, 2).clear();
    Habilita_Linha_Grid(montagem, CaptacaoDigitavel, item, 2, "01+02", "F06A  I01C1", "1", 4);
    const ColunaLinha &c = montagem.LinhasFicha[linha].Coluna(1);
    EXPECT_EQ(c.formula, "01+02");
    EXPECT_EQ(c.transporte, "F06A  I01C1");
    // The last argument is an index into aMascaras, and both masks of the column are taken from
    // that entry.
    EXPECT_EQ(c.mascaraExibicao, aMascaras[4]);
    EXPECT_EQ(c.mascaraEntrada, aMascaras[4]);
    EXPECT_EQ(c.decimais, 2);
    EXPECT_EQ(montagem.ArrayGrid(linha, 2), "0");
    EXPECT_EQ(montagem.ArrayGrid(linha, 1), aSimbolos[0]);
    EXPECT_EQ(Listas(1, linha), antes);
}

TEST_F(CaptacaoLinhas, HabilitaDeixaCelulaPreenchidaEZeraAVazia) {
    Monta04A();
    const int linha = PrimeiraLinha(1, CaptacaoDigitavel);
    const int item = montagem.LinhasFicha[linha].item;
    montagem.ArrayGrid(linha, 2) = "7,00";
    Habilita_Linha_Grid(montagem, CaptacaoDigitavel, item, 2, "01", {}, "1", 4);
    EXPECT_EQ(std::as_const(montagem.ArrayGrid)(linha, 2), "7,00");

    // A real change of type, from typed to total: the symbol follows the new type while the text
    // in the cell survives.
    Habilita_Linha_Grid(montagem, CaptacaoTotal, item, 2, "01", {}, "1", 4);
    EXPECT_EQ(std::as_const(montagem.ArrayGrid)(linha, 1), aSimbolos[1]);
    EXPECT_EQ(std::as_const(montagem.ArrayGrid)(linha, 2), "7,00");

    // Now the type is the same as before, yet the blank cell still becomes 0: the filling depends
    // on the cell, not on a change of type.
    montagem.ArrayGrid(linha, 2).clear();
    Habilita_Linha_Grid(montagem, CaptacaoTotal, item, 2, "01", {}, "1", 4);
    EXPECT_EQ(std::as_const(montagem.ArrayGrid)(linha, 2), "0");
}

TEST_F(CaptacaoLinhas, HabilitaDeixaOsCamposDaMascaraComoAAnaliseDela) {
    // Whatever the line held before, each step must leave the fields as analysing the code's
    // mask gives them.
    Monta04A();
    const int linha = PrimeiraLinha(1, CaptacaoDigitavel);
    const int item = montagem.LinhasFicha[linha].item;
    ColunaLinha &c = montagem.LinhasFicha[linha].Coluna(1);
    struct Passo {
        const char *nome;
        // Runs just before the line is enabled and puts it into the state that the step is named
        // after.
        std::function<void()> antes;
        int mascara;
    };
    // The steps run in order on one line. The last two ask for code 37 again when it is already in
    // place, after only one of the two masks was altered, so an unchanged code is no proof that
    // the fields are still right.
    const Passo passos[] = {
        {"valor", [] {}, 1},
        {"quantidade", [] {}, 37},
        {"de novo o valor", [] {}, 1},
        {"depois de não aplicável", [&] { Desabilita_Linha_Grid(montagem, item, 2, "1"); }, 1},
        {"campos mexidos, outra máscara", [&] { c.decimais = 9, c.mascaraLimpa = "x"; }, 37},
        {"máscara de exibição trocada", [&] { c.mascaraExibicao = "@@/@@"; }, 37},
        {"só a de entrada trocada", [&] { c.mascaraEntrada = aMascaras[1]; }, 37},
    };
    std::vector<Passo> todos(std::begin(passos), std::end(passos));
    // Every mask of the dictionary after the line was not applicable, and after another mask.
    for (int m = 0; m < aMascaras.size(); ++m) {
        todos.push_back(
            {"depois de não aplicável", [&] { Desabilita_Linha_Grid(montagem, item, 2, "1"); }, m});
        // The step after mask m asks for m+1 with the line still enabled, and the remainder brings
        // the last mask round to 0. Each mask is thus reached both from a disabled line and from a
        // different mask.
        todos.push_back({"depois de outra máscara", [] {}, int((m + 1) % aMascaras.size())});
    }
    for (const Passo &p : todos) {
        p.antes();
        Habilita_Linha_Grid(montagem, CaptacaoDigitavel, item, 2, {}, {}, "1", p.mascara);
        int tamanho = 0, decimais = 0;
        QString limpa;
        // The expected fields come from a fresh analysis of the same mask, so the test holds no
        // table of its own to keep in step with aMascaras.
        Analisa_Mascara(aMascaras[p.mascara], tamanho, decimais, limpa);
        EXPECT_EQ(c.mascaraExibicao, aMascaras[p.mascara]) << p.nome << p.mascara;
        EXPECT_EQ(c.mascaraEntrada, aMascaras[p.mascara]) << p.nome << p.mascara;
        EXPECT_EQ(c.tamanho, tamanho) << p.nome << p.mascara;
        EXPECT_EQ(c.decimais, decimais) << p.nome << p.mascara;
        EXPECT_EQ(c.mascaraLimpa, limpa) << p.nome << p.mascara;
    }
}

TEST_F(CaptacaoLinhas, MudancasDeTipoMovemAsListas) {
    Monta04A();
    const int item41 = montagem.LinhaDoItem(41);
    // The expectations below follow a line that starts as not applicable; with another starting
    // type the moves would be different ones.
    ASSERT_EQ(montagem.LinhasFicha[item41].Coluna(1).captacao, CaptacaoNaoAplicavel);
    Habilita_Linha_Grid(montagem, CaptacaoTotal, 41, 2, "01+02", {}, "1", 4);
    // A total sits in three lists at once: protected, totals and, having a formula, formulas.
    EXPECT_EQ(Listas(1, item41), (Pertence{false, true, false, true, false, true}));
    EXPECT_EQ(montagem.LinhasFicha[item41].simbolo, aSimbolos[1]);

    Habilita_Linha_Grid(montagem, CaptacaoTransporte, 41, 2, {}, "F06A  I01C1", "1", 1);
    // Leaving the total type must take the row out of all three of its lists before it enters
    // calculated and transported.
    EXPECT_EQ(Listas(1, item41), (Pertence{false, false, true, false, true, false}));
    Habilita_Linha_Grid(montagem, CaptacaoDigitavel, 41, 2, {}, {}, "1", 1);
    EXPECT_EQ(Listas(1, item41), (Pertence{true, false, false, false, false, false}));

    // Value column 2 goes through its own lists.
    Habilita_Linha_Grid(montagem, CaptacaoFormula, 41, 3, "01", {}, "2", 1);
    // A formula line is calculated but not protected, unlike a total.
    EXPECT_EQ(Listas(2, item41), (Pertence{false, false, true, false, false, true}));
    Desabilita_Linha_Grid(montagem, 41, 3, "2");
    // Disabling puts the row back in the protected list alone and also clears its formula, so
    // nothing is left to evaluate.
    EXPECT_EQ(Listas(2, item41), (Pertence{false, true, false, false, false, false}));
    EXPECT_TRUE(montagem.LinhasFicha[item41].Coluna(2).formula.isEmpty());
}

// Disabling resets the column's mask and value type to 0, empties the cell and blanks the symbol
// in grid column 1.
TEST_F(CaptacaoLinhas, DesabilitaLimpaACelula) {
    Monta04A();
    const int linha = PrimeiraLinha(1, CaptacaoDigitavel);
    const int item = montagem.LinhasFicha[linha].item;
    montagem.ArrayGrid(linha, 2) = "10,00";
    Desabilita_Linha_Grid(montagem, item, 2, "1");
    const ColunaLinha &c = montagem.LinhasFicha[linha].Coluna(1);
    EXPECT_EQ(c.captacao, CaptacaoNaoAplicavel);
    EXPECT_EQ(c.mascaraExibicao, "0");
    EXPECT_EQ(c.tipoValor, "0");
    EXPECT_TRUE(montagem.ArrayGrid(linha, 2).isEmpty());
    EXPECT_EQ(montagem.ArrayGrid(linha, 1), " ");
    EXPECT_EQ(Listas(1, linha), (Pertence{false, true, false, false, false, false}));

    // Already not applicable: the cell is left alone.
    montagem.ArrayGrid(linha, 2) = "5";
    // The second call finds the type already set and returns without emptying the cell, so the 5
    // written in between stays.
    Desabilita_Linha_Grid(montagem, item, 2, "1");
    EXPECT_EQ(montagem.ArrayGrid(linha, 2), "5");
}

// Type 5 has no list moves of its own: the type is stored in the column and a box reports it, but
// the row remains in the lists of its former type.
TEST_F(CaptacaoLinhas, TipoProtegidoNaoMoveListasEAvisa) {
    Monta04A();
    const int linha = PrimeiraLinha(1, CaptacaoDigitavel);
    const Pertence antes = Listas(1, linha);
    Habilita_Linha_Grid(montagem, CaptacaoProtegida, montagem.LinhasFicha[linha].item, 2, {}, {},
                        "1", 1);
    EXPECT_EQ(Listas(1, linha), antes);
    ASSERT_EQ(caixa.exibidas.size(), 1);
    EXPECT_EQ(caixa.exibidas[0].texto, "Habilita Tipo  5");
    EXPECT_EQ(montagem.LinhasFicha[linha].Coluna(1).captacao, CaptacaoProtegida);
}

TEST_F(CaptacaoLinhas, TipoDaLinhaPelaColunaDaGrade) {
    Monta04A();
    // A row whose two value columns differ in type, so that a wrong mapping from grid column to
    // value column shows.
    const int linha = PrimeiraLinha(2, CaptacaoNaoAplicavel);
    ASSERT_EQ(montagem.LinhasFicha[linha].Coluna(1).captacao, CaptacaoDigitavel);
    // With two value columns the grid repeats them from column 2 on: columns 4 and 5 belong to the
    // second period and are value columns 1 and 2 again.
    EXPECT_EQ(Tipo_Captacao_Linha(montagem, linha, 4), CaptacaoDigitavel);
    EXPECT_EQ(Tipo_Captacao_Linha(montagem, linha, 5), CaptacaoNaoAplicavel);
    EXPECT_TRUE(Linha_E_Protegida(montagem, linha, 5));
    EXPECT_FALSE(Linha_E_Protegida(montagem, linha, 4));
    // With three value columns, grid columns 2, 3 and 4 form the first period, so column 4 now
    // reads value column 3.
    montagem.QtdColunasValor = 3;
    montagem.LinhasFicha[linha].Coluna(3).captacao = CaptacaoTotal;
    EXPECT_EQ(Tipo_Captacao_Linha(montagem, linha, 4), CaptacaoTotal);
    montagem.QtdColunasValor = 4;
    // Four value columns are outside the mapping: the type is 0, and a line of type 0 is no total.
    EXPECT_EQ(Tipo_Captacao_Linha(montagem, linha, 4), 0);
    EXPECT_FALSE(Linha_E_Total(montagem, linha, 4));
}

TEST_F(CaptacaoLinhas, TotaisEmAzul) {
    Monta04A();
    const int total = PrimeiraLinha(1, CaptacaoTotal);
    const int digitavel = PrimeiraLinha(1, CaptacaoDigitavel);
    EstiloCelula estilo;
    EXPECT_TRUE(MudaCor_Total(montagem, total, estilo));
    EXPECT_EQ(estilo.corTexto, QColor(0, 0, 255));
    // A line that is not a total also returns true, with its text set to black; false is kept for
    // calls that leave the style alone.
    EXPECT_TRUE(MudaCor_Total(montagem, digitavel, estilo));
    EXPECT_EQ(estilo.corTexto, QColor(0, 0, 0));
    // The row count is one past the last row, which must be refused and not read.
    EXPECT_FALSE(MudaCor_Total(montagem, int(montagem.LinhasFicha.size()), estilo));
    // During an off-screen build nothing is coloured. The flag is global, so it is put back before
    // the next sheet is built.
    MontagemOculta = true;
    estilo.corTexto = QColor(1, 2, 3);
    EXPECT_FALSE(MudaCor_Total(montagem, total, estilo));
    EXPECT_EQ(estilo.corTexto, QColor(1, 2, 3));
    MontagemOculta = false;

    FichaCorrente = "47";
    Monta_Ficha_Oculta(montagem, "47", ApresentacaoTela);
    // Sheet 47 highlights rows 19 to 21; the four rows chosen lie on both sides of each end of
    // that range.
    for (const int linha : {18, 19, 21, 22}) {
        EstiloCelula e;
        if (linha < montagem.LinhasFicha.size())
            MudaCor_Total(montagem, linha, e);
        EXPECT_EQ(e.destaque, linha >= 19 && linha <= 21 ? 1 : 0) << linha;
    }
    EXPECT_TRUE(caixa.exibidas.isEmpty());
}

} // namespace
} // namespace zovi::teste
