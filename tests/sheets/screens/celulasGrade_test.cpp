/*
 * Checks what happens to a value typed into a cell of a sheet grid: the verdict, the stored text,
 * the message box and the recomputed column. The fixture builds one synthetic sheet whose rows
 * carry different masks, and its Confirma helper offers a value and gathers the results.
 * Recomputation goes through a replaceable hook, which here records its calls or reports a total
 * out of range. Later tests rebuild the sheet under other codes, since some rules depend on the
 * code, or call the display and percentage functions directly.
 */
#include "sheets/screens/apoioTelas.h"

#include "store/declaracaoCorrente.h"

namespace zovi::teste {
namespace {

const QString MascaraData = "@@/@@/@@@@";
// The escaped digits are fixed text of the mask, so a cell under it holds four digits, such as
// 2902, and carries no year of its own.
const QString MascaraDiaMes = "@@/@@/\\2\\0\\0\\4";
const QString MascaraCNPJ = "@@.@@@.@@@/@@@@-@@";

class CelulasGrade : public TesteGrade {
protected:
    void SetUp() override {
        TesteTelas::SetUp();
        // Takes the place of the engine's recomputation and notes each column asked for. The
        // answer "-1" lets the edit stand; a row number refuses it, as
        // TotalForaDaFaixaDesfazAEdicao shows.
        DefineRecalculoColuna([this](const QString &, int coluna) {
            recalculos << coluna;
            return QString("-1");
        });
        // 2004 is a leap year, so 2902 is a valid day and month while the situation stays "0".
        AnoCalendario = "2004";
        RegDeclaracao.In_Situacao_Declaracao = "0";
        // 0 money, 1 date, 2 day and month, 3 CNPJ, 4 text, 5 total
        MontaFichaSintetica(montagem, {{CaptacaoDigitavel, "1", MascaraMoeda},
                                       {CaptacaoDigitavel, "0", MascaraData},
                                       {CaptacaoDigitavel, "0", MascaraDiaMes},
                                       {CaptacaoDigitavel, "0", MascaraCNPJ},
                                       {CaptacaoDigitavel, "0", QString(10, '@')},
                                       {CaptacaoTotal, "1", MascaraMoeda, "="}});
    }

    struct Resultado {
        bool aceito;
        QString celula;
        QString mostrado; // text of the box, "" without one
    };
    // Offers the value for the row's cell, which held `antigo`.
    Resultado Confirma(int linha, const QString &valor, const QString &antigo = "velho") {
        // The boxes and the old value are set afresh before the edit, so the text returned belongs
        // to this call and a refusal can be seen to leave `antigo` in the cell.
        caixa.exibidas.clear();
        montagem.ArrayGrid(linha, 2) = antigo;
        grade.r = linha;
        grade.DefineTextoEditor(valor, valor.size());
        const bool aceito = grade.Confirma();
        return {aceito, montagem.ArrayGrid(linha, 2),
                caixa.exibidas.isEmpty() ? QString() : caixa.exibidas.last().texto};
    }

    QList<int> recalculos;
};

TEST_F(CelulasGrade, DatasDiasEMesesECNPJ) {
    // The verdict, the message and the recomputation vary independently. 01011959 is accepted with
    // a notice, while 0000 and a CNPJ of zeros are accepted, empty the cell and recompute nothing.
    // In the money row a text without a digit before the separator becomes 0, so "-,5" loses its
    // half.
    struct Caso {
        int linha;
        QString valor;
        bool aceito;
        QString celula;
        QString mensagem;
        bool recalcula;
    } casos[] = {
        {1, "29022004", true, "29022004", "", true},
        {1, "31042004", false, "velho", "370120", false},
        {1, "2902200", false, "velho", "370120", false},
        // Kept with its notice, and its column is still recomputed.
        {1, "01011959", true, "01011959", "370130", true},
        {1, "01012051", true, "01012051", "370130", true},
        {1, "", true, "", "", true},
        {2, "2902", true, "2902", "", true},
        {2, "3002", false, "velho", "000030", false},
        {2, "0000", true, "", "", false},
        {3, "11222333000181", true, "11222333000181", "", true},
        {3, "11222333000182", false, "velho", "000010", false},
        {3, "00000000000000", true, "", "", false},
        {4, "", true, "", "", true},
        {0, "", true, "0", "", true},
        {0, "-", true, "0", "", true},
        {0, ",", true, "0", "", true},
        {0, ".5", true, "0", "", true},
        {0, "-,5", true, "0", "", true},
        {0, "-.5", true, "0", "", true},
        {0, "12,5", true, "12,5", "", true},
    };
    for (const Caso &c : casos) {
        // The hook only appends, so without this a recomputation from an earlier case would count
        // for the current one.
        recalculos.clear();
        const Resultado r = Confirma(c.linha, c.valor);
        const std::string nome = QString("%1 '%2'").arg(c.linha).arg(c.valor).toStdString();
        EXPECT_EQ(r.aceito, c.aceito) << nome;
        EXPECT_EQ(r.celula, c.celula) << nome;
        EXPECT_EQ(r.mostrado, c.mensagem.isEmpty() ? QString() : Mensagem(c.mensagem)) << nome;
        EXPECT_EQ(!recalculos.isEmpty(), c.recalcula) << nome;
    }
}

// AnoCalendario is still the leap year 2004, so refusing 2902 shows that situation "1" moves the
// check to AnoExercicio.
TEST_F(CelulasGrade, DiaEMesDaSituacaoEspecialUsaOAnoDoExercicio) {
    AnoExercicio = "2005";
    RegDeclaracao.In_Situacao_Declaracao = "1";
    EXPECT_FALSE(Confirma(2, "2902").aceito) << "2005 não é bissexto";
    EXPECT_TRUE(Confirma(2, "2802").aceito);
}

TEST_F(CelulasGrade, EdicaoRecalculaAColunaEditada) {
    struct Caso {
        QString ficha;
        int coluna;
        QList<int> esperado;
    } casos[] = {
        {"06AR", 4, {4}},
        {"09AR", 5, {5}},
        {"06A", 4, {4}},
    };
    for (const Caso &c : casos) {
        MontaFichaSintetica(montagem, {{CaptacaoDigitavel, "1", MascaraMoeda}}, c.ficha);
        montagem.QtdColunasValor = 2;
        // The synthetic sheet is widened after it is built, so that columns 4 and 5 can be edited;
        // the second value column then borrows the settings of the first.
        montagem.ArrayGrid.Redimensiona(1, 8);
        montagem.RegConfigFicha.Nu_Max_Colunas = 7;
        montagem.LinhasFicha[0].Coluna(2) = montagem.LinhasFicha[0].Coluna(1);
        recalculos.clear();
        grade.c = c.coluna;
        grade.DefineTextoEditor("10", 2);
        EXPECT_TRUE(grade.Confirma());
        // One call is expected, for the edited column itself, whatever the sheet's code.
        EXPECT_EQ(recalculos, c.esperado) << c.ficha.toStdString();
    }
    // With the engine's own recomputation (the paired columns of 06AR included).
    DefineRecalculoColuna({});
    MontaFichaSintetica(montagem, {{CaptacaoDigitavel, "1", MascaraMoeda}}, "06AR");
    montagem.QtdColunasValor = 2;
    montagem.ArrayGrid.Redimensiona(1, 8);
    montagem.RegConfigFicha.Nu_Max_Colunas = 7;
    montagem.LinhasFicha[0].Coluna(2) = montagem.LinhasFicha[0].Coluna(1);
    grade.c = 4;
    grade.DefineTextoEditor("10", 2);
    EXPECT_TRUE(grade.Confirma());
    // The recording hook is gone by now, so only the stored value can show that the edit survived
    // the recomputation.
    EXPECT_EQ(montagem.ArrayGrid(0, 4), "10");
}

TEST_F(CelulasGrade, TotalForaDaFaixaDesfazAEdicao) {
    montagem.ArrayGrid(5, 2) = "10";
    // Copies the edited cell into the total, except for 999999999999, which yields a 13-digit
    // total and names row "6" as the offender. The row reaches the message as its argument.
    DefineRecalculoColuna([this](const QString &, int coluna) {
        recalculos << coluna;
        const bool fora = montagem.ArrayGrid(0, 2) == "999999999999";
        montagem.ArrayGrid(5, 2) = fora ? "1000000000000" : montagem.ArrayGrid(0, 2);
        return fora ? QString("6") : QString("-1");
    });
    const Resultado r = Confirma(0, "999999999999", "7");
    EXPECT_FALSE(r.aceito);
    EXPECT_EQ(r.mostrado, Mensagem("001450", "6"));
    EXPECT_EQ(r.celula, "7");
    EXPECT_EQ(montagem.ArrayGrid(5, 2), "7") << "a coluna volta a ser calculada com o valor antigo";
    // The first call computes the refused total; the second runs after the cell is back to 7 and
    // returns "-1".
    EXPECT_EQ(recalculos, (QList<int>{2, 2}));
}

TEST_F(CelulasGrade, PercentualDaLinha20Da56B) {
    // 21 rows are needed for index 20, the row with the percentage rule.
    QList<LinhaSintetica> linhas(21, {CaptacaoDigitavel, "1", MascaraMoeda});
    MontaFichaSintetica(montagem, linhas, "56B");
    EXPECT_TRUE(Confirma(20, "99,99").aceito);
    Resultado r = Confirma(20, "100", "50");
    EXPECT_FALSE(r.aceito);
    EXPECT_EQ(r.mostrado, Mensagem("551030"));
    EXPECT_EQ(r.celula, "50");
    EXPECT_TRUE(RejeicaoFicha56B);
    // The old value 150 breaks the limit as well, so it cannot be restored and the cell falls to
    // "0,00". With an old value of 50 the cell went back to 50.
    r = Confirma(20, "100", "150");
    EXPECT_EQ(r.celula, "0,00");
    EXPECT_TRUE(Confirma(19, "100").aceito);
    // An accepted edit in another row clears the flag that the refusal had raised.
    EXPECT_FALSE(RejeicaoFicha56B);
}

TEST_F(CelulasGrade, ExibicaoDasCelulas) {
    montagem.ArrayGrid(0, 2) = "1234567,5";
    montagem.ArrayGrid(4, 2) = "";
    montagem.ArrayGrid(5, 2) = "";
    struct Caso {
        int linha;
        QString valor;
        QString mostrado;
        QString celula;
    } casos[] = {
        {0, "1234567,5", "1.234.567,50 ", "1234567,5"},
        {0, "-", "0,00 ", "0"},
        {4, "", " ", " "},
        {1, "", "/  / ", " "},
    };
    for (const Caso &c : casos) {
        montagem.ArrayGrid(c.linha, 2) = c.valor;
        QString v = c.valor;
        // The call rewrites both the text passed in and the stored cell: "-" is shown as "0,00 "
        // and stored as "0", and an empty cell is stored as one space.
        Grid_FormatText(montagem, 1, 2, v, c.linha);
        EXPECT_EQ(v, c.mostrado) << c.linha;
        EXPECT_EQ(montagem.ArrayGrid(c.linha, 2), c.celula) << c.linha;
    }
    MontagemOculta = true;
    QString v = "12";
    Grid_FormatText(montagem, 1, 2, v, 0);
    EXPECT_EQ(v, "12") << "nada é formatado numa montagem oculta";
    // The flag is global and would keep later tests from formatting anything.
    MontagemOculta = false;
}

TEST_F(CelulasGrade, PercentuaisDaFicha36) {
    QList<LinhaSintetica> linhas(9, {CaptacaoDigitavel, "1", "##0.#0"});
    MontaFichaSintetica(montagem, linhas, "36");
    struct Caso {
        QString uf;
        int linha;
        QString valor;
        bool zera;
        QString mensagem;
    } casos[] = {
        {"SP", 5, "101", true, "360020"}, {"SP", 6, "101", true, "360020"},
        {"SP", 8, "101", true, "360020"}, {"SP", 5, "13", false, "360030"},
        {"SP", 6, "13", false, "360040"}, {"SP", 8, "0,01", false, "360050"},
        {"ES", 8, "17", false, ""},       {"ES", 8, "17,5", false, "360060"},
        {"SP", 4, "500", false, ""},
    };
    for (const Caso &c : casos) {
        RegDeclaracao.Co_UF_Logradouro = c.uf;
        caixa.exibidas.clear();
        montagem.ArrayGrid(c.linha, 2) = c.valor;
        // The result tells whether the cell was zeroed, not whether a box was shown. 101 is zeroed
        // with a message, 13 stays in the cell with one, and 500 in row 4 passes without either.
        EXPECT_EQ(Critica_Percentual_Ficha36(grade, c.linha, 2, c.valor), c.zera) << c.linha;
        EXPECT_EQ(caixa.exibidas.isEmpty() ? QString() : caixa.exibidas[0].texto,
                  c.mensagem.isEmpty() ? QString() : Mensagem(c.mensagem));
        EXPECT_EQ(montagem.ArrayGrid(c.linha, 2), c.zera ? "0,00" : c.valor);
    }
}

} // namespace
} // namespace zovi::teste
