/*
 * Checks how the rules of each sheet reshape its lines for a period: whether a line is typed,
 * computed, brought from another sheet or not applicable, and with which formula, source and mask.
 * Monta builds the sheet from a declaration profile, Regras runs the rules for one period and grid
 * column, and the small readers look at the outcome in montagem. The rules rewrite the same line
 * definitions at each run, so the order of calls inside a test matters, and several tests go back
 * to an earlier period to prove that its state returns. A last test covers the texts used as
 * references.
 */
#include "apoioMotor.h"

#include "sheets/engine/captacaoLinhas.h"
#include "sheets/engine/configuracaoFicha.h"
#include "sheets/engine/dicionarioLinhas.h"
#include "sheets/engine/regrasComuns.h"
#include "sheets/engine/regrasLinhas.h"
#include "store/erros.h"

namespace zovi::teste {
namespace {

// Works on sheets built from the real line definitions, with montagem holding the sheet and caixa
// the message boxes shown.
class RegrasLinhas : public TesteMotor {
protected:
    // A declaration of the form of taxation with every sheet, the sheet built off screen.
    void Monta(const QString &ficha, QVariantMap mudancas = {}, int forma = 1) {
        // Inserting a map replaces the values of keys already present, so the changes win over the
        // full profile.
        QVariantMap perfil = PerfilCompleto(forma);
        perfil.insert(mudancas);
        Declaracao(perfil);
        Monta_Ficha_Oculta(montagem, ficha, ApresentacaoTela);
        // A fatal failure here leaves only Monta; the calling test goes on.
        ASSERT_EQ(montagem.FichaCarregada, ficha);
        // The sheet has its rows: the build loaded them under each period's rules.
        for (const auto &exibida : caixa.exibidas)
            if (!semLinhasAceito)
                ADD_FAILURE() << exibida.texto.toStdString();
        // Boxes and the permission are cleared together, so accepting a build without rows covers
        // that one build and not the next.
        caixa.exibidas.clear();
        semLinhasAceito = false;
    }
    // The rules of the sheet for a period in a grid column, as every caller runs them.
    void Regras(const QString &ficha, int periodo, int coluna) {
        // ExecutaRegrasLinhas does nothing when asked again for the column it ran last, so the
        // marker is reset to force a run even when a test repeats a column.
        montagem.UltimaColunaRegras = RegrasPendentes;
        ExecutaRegrasLinhas(montagem, ficha, periodo, coluna, true);
    }
    // Here n is the value column, counted from 1, whereas Celula takes the absolute grid column: n
    // = 1 matches grid column 2 in the first period. LinhaDoItem turns the item into its row.
    const ColunaLinha &Coluna(int item, int n = 1) {
        return montagem.LinhasFicha[montagem.LinhaDoItem(item)].Coluna(n);
    }
    int Captacao(int item, int n = 1) { return Coluna(item, n).captacao; }
    QString &Celula(int item, int coluna) {
        return montagem.ArrayGrid(montagem.LinhaDoItem(item), coluna);
    }
    // Keeps the order of the items given, so a whole group compares with one list.
    QList<int> Captacoes(const QList<int> &itens, int n = 1) {
        QList<int> tipos;
        for (const int item : itens)
            tipos.append(Captacao(item, n));
        return tipos;
    }
    // Takes the value first and the count second, the reverse of the QList constructor.
    static QList<int> Todos(int tipo, qsizetype quantos) { return QList<int>(quantos, tipo); }

    // Has to be set before Monta, which reads it and switches it off.
    bool semLinhasAceito = false;
};

// Short names that keep the tables of expected states readable.
constexpr int D = CaptacaoDigitavel;
constexpr int N = CaptacaoNaoAplicavel;
constexpr int F = CaptacaoFormula;
constexpr int T = CaptacaoTransporte;

// The profile change used to build sheet 22A.
const QVariantMap Cumulativo = {{"In_PisPasepCofinsRegimeCumulativo", "1"}};

// A line that starts to apply gets "0" in an empty cell, and one that stops applying loses its
// content. July is checked again after August because the rules must also undo what they set.
TEST_F(RegrasLinhas, Ficha22ALinha40SoDeAgosto) {
    Monta("22A", Cumulativo);
    const int julho = 8, agosto = 9;
    // Emptied first, so that the "0" found later can only come from the rules.
    Celula(40, agosto).clear();
    Regras("22A", 7, julho);
    EXPECT_EQ(Captacao(40), N);
    EXPECT_EQ(Celula(40, julho), "");
    Regras("22A", 8, agosto);
    EXPECT_EQ(Captacao(40), D);
    EXPECT_EQ(Celula(40, agosto), "0");
    EXPECT_EQ(Coluna(40).mascaraExibicao, aMascaras.value(1));
    // Stands for a typed amount, which must not survive in a month where the line does not apply.
    Celula(40, julho) = "5,00";
    Regras("22A", 7, julho);
    EXPECT_EQ(Captacao(40), N);
    EXPECT_EQ(Celula(40, julho), "");
}

// UltimaColunaRegras remembers the grid column of the last run, and the period is not part of that
// memory.
TEST_F(RegrasLinhas, ChamadaRepetidaParaAMesmaColunaNaoMudaNada) {
    Monta("22A", Cumulativo);
    Regras("22A", 8, 9);
    ASSERT_EQ(Captacao(40), D);
    // Without the 99 reset the rules for the same column do not run again, whatever the period.
    ExecutaRegrasLinhas(montagem, "22A", 7, 9, true);
    EXPECT_EQ(Captacao(40), D);
    EXPECT_EQ(montagem.UltimaColunaRegras, 9);
    // After the reset the same column follows the rules of month 7, which shows that the period
    // decides the state and not the column.
    montagem.UltimaColunaRegras = RegrasPendentes;
    ExecutaRegrasLinhas(montagem, "22A", 7, 9, true);
    EXPECT_EQ(Captacao(40), N);
}

TEST_F(RegrasLinhas, Ficha14ASoNaApuracaoTrimestral) {
    // Presumed profit under annual assessment has no rows of its own here.
    semLinhasAceito = true;
    Monta("14A", {{"In_Forma_Apuracao", "1"}}, 2);
    // Taken before any run, as the annual case must leave the line as the build made it.
    const int antes = Captacao(30);
    for (int q = 1; q <= 4; ++q) {
        Regras("14A", q, 2);
        EXPECT_EQ(Captacao(30), antes) << q;
    }
    Monta("14A", {{"In_Refis", "0"}}, 2);
    const QList<int> esperados = {N, N, D, D};
    for (int q = 1; q <= 4; ++q) {
        Regras("14A", q, 2);
        EXPECT_EQ(Captacao(30), esperados[q - 1]) << q;
    }
}

TEST_F(RegrasLinhas, Ficha04ALinha41ComLucroArbitradoAnual) {
    Monta("04A", {{"In_Forma_Tributacao", "4"}, {"In_Forma_Apuracao", "1"}});
    // Both cells start empty, so the "0" expected in them comes from the rules.
    Celula(41, 2).clear();
    Celula(41, 3).clear();
    Regras("04A", 4, 2);
    for (const int n : {1, 2}) {
        EXPECT_EQ(Captacao(41, n), D) << n;
        EXPECT_EQ(Coluna(41, n).mascaraExibicao, aMascaras.value(1));
        EXPECT_EQ(Coluna(42, n).formula, "18+23+39+40+41");
        EXPECT_TRUE(montagem.ListasDaColuna(n).Digitaveis.Contem(montagem.LinhaDoItem(41)));
        EXPECT_FALSE(montagem.ListasDaColuna(n).Protegidas.Contem(montagem.LinhaDoItem(41)));
    }
    // The two value columns differ in their value type although they share state and mask.
    EXPECT_EQ(Coluna(41, 1).tipoValor, "4");
    EXPECT_EQ(Coluna(41, 2).tipoValor, "1");
    EXPECT_EQ(Celula(41, 2), "0");
    EXPECT_EQ(Celula(41, 3), "0");

    // Real profit: the line does not apply and line 42 leaves it out.
    Monta("04A");
    Regras("04A", 4, 2);
    for (const int n : {1, 2}) {
        EXPECT_EQ(Captacao(41, n), N);
        EXPECT_EQ(Coluna(41, n).mascaraExibicao, "");
        EXPECT_EQ(Coluna(42, n).formula, "18+23+39+40");
    }
    EXPECT_EQ(Celula(41, 2), "");
    EXPECT_EQ(Celula(41, 3), "");
}

TEST_F(RegrasLinhas, Ficha04ANoTrimestreVizinhoDoArbitramento) {
    // Form 9: estimates in quarters 1 and 3, arbitrated quarter 2.
    struct Caso {
        QString regimes;
        int trimestre;
        bool aplica;
    };
    const QList<Caso> casos = {{"1412", 1, true}, {"1412", 3, true}, {"1412", 4, false},
                               {"2141", 2, true}, {"2141", 4, true}, {"2141", 1, false},
                               {"4112", 3, true}, {"2222", 2, false}};
    for (const Caso &c : casos) {
        SCOPED_TRACE((c.regimes + " " + QString::number(c.trimestre)).toStdString());
        Monta("04A", {{"In_Forma_Tributacao", "9"},
                      {"In_Forma_Apuracao", "2"},
                      {"In_Trimestres_Apuracao_IR_CSLL", c.regimes}});
        // Written again after the build, so that the rules read exactly the regimes of the case.
        RegDeclaracao.In_Trimestres_Apuracao_IR_CSLL = c.regimes;
        Regras("04A", c.trimestre, 2);
        EXPECT_EQ(Captacao(41), c.aplica ? D : N);
    }
}

// In January the first value column is closed on every line while the second stays open; from
// February the lines are fed by sheet 21.
TEST_F(RegrasLinhas, Ficha25JaneiroSemColuna1) {
    Monta("25");
    QMap<int, QString> simbolos;
    // Symbols are saved before the rules run because January blanks the one of item 10. Items
    // count from 1.
    for (int item = 1; item < montagem.aItemLinha.size(); ++item)
        simbolos[item] = montagem.LinhasFicha[montagem.LinhaDoItem(item)].simbolo;
    Regras("25", 1, 2);
    for (int item = 1; item < montagem.aItemLinha.size(); ++item) {
        SCOPED_TRACE(item);
        EXPECT_EQ(Captacao(item), N);
        const QString esperado = item == 10 ? " " : simbolos[item];
        EXPECT_EQ(montagem.LinhasFicha[montagem.LinhaDoItem(item)].simbolo, esperado);
        // Grid column 1 shows the symbol, so the line definition and the grid must change
        // together.
        EXPECT_EQ(montagem.ArrayGrid(montagem.LinhaDoItem(item), 1), esperado);
    }
    EXPECT_EQ(Captacao(19, 2), D);
    EXPECT_EQ(Captacao(42, 2), N);

    // February: the lines come from sheet 21, line 19's second column by rule.
    Regras("25", 2, 4);
    EXPECT_EQ(Captacao(3), T);
    EXPECT_EQ(Coluna(3).transporte, "F21   I03C1");
    EXPECT_EQ(Coluna(19).transporte, "F21   I19C1");
    EXPECT_EQ(Captacao(19, 2), T);
    EXPECT_EQ(Coluna(19, 2).transporte, "#F25   I19");
    EXPECT_EQ(Coluna(12, 2).transporte, "#F25   I12");
    EXPECT_EQ(Captacao(26), CaptacaoTotal);
    EXPECT_EQ(Coluna(27).formula, "#F25   I27");
    EXPECT_EQ(Coluna(44).formula, "34-(35+36+37+38+39+40+41+42+43)");
    EXPECT_EQ(Captacoes({42}, 1), QList<int>{N});
    Regras("25", 8, 16);
    EXPECT_EQ(Captacoes({42, 28}), QList<int>({D, D}));
    EXPECT_EQ(Captacao(42, 2), D);
}

TEST_F(RegrasLinhas, Ficha25DeFormaSeteDigitaLinha12) {
    Monta("25", {{"In_Forma_Tributacao", "7"}});
    Regras("25", 3, 6);
    EXPECT_EQ(Captacao(12), D);
    EXPECT_EQ(Captacao(12, 2), D);
}

TEST_F(RegrasLinhas, Fichas20E24SaldoDoMesAnterior) {
    for (const QString ficha : {"20", "24"}) {
        SCOPED_TRACE(ficha.toStdString());
        Monta(ficha);
        // Padding to five gives "#F20   I28", the form in which a formula calls a coded rule.
        const QString saldo = "#F" + ficha.leftJustified(5) + "I28";
        const bool janeiroDigitado = ficha == "20";
        Regras(ficha, 1, 2);
        EXPECT_EQ(Captacao(28), janeiroDigitado ? D : F);
        // Value column 2 (export credits) is computed by the same rule, not left at 0.
        EXPECT_EQ(Captacao(28, 2), janeiroDigitado ? D : F);
        if (!janeiroDigitado) {
            EXPECT_EQ(Coluna(28).formula, saldo);
            EXPECT_EQ(Coluna(28, 2).formula, saldo);
            EXPECT_EQ(Coluna(28, 2).transporte, "");
        }
        Regras(ficha, 2, 4);
        EXPECT_EQ(Captacao(28), janeiroDigitado ? F : D);
        EXPECT_EQ(Captacao(28, 2), janeiroDigitado ? F : D);
        // Lines 16, 17 and 21 from May.
        EXPECT_EQ(Captacoes({16, 17, 21}), Todos(N, 3));
        Regras(ficha, 5, 10);
        EXPECT_EQ(Captacoes({16, 17, 21}), Todos(D, 3));
        EXPECT_EQ(Captacoes({16, 17, 21}, 2), Todos(D, 3));
    }
}

// A month's pair starts at an even column, and that run already sets both columns. A call for the
// odd one records the column and changes no line.
TEST_F(RegrasLinhas, DuasColunasPorMesSoRegistramAColunaImpar) {
    for (const QString ficha : {"20", "21", "24", "25"}) {
        SCOPED_TRACE(ficha.toStdString());
        Monta(ficha);
        Regras(ficha, 2, 4);
        // An independent copy: QList shares its data until one side is written, so the rules
        // cannot alter it.
        const QList<LinhaFicha> antes = montagem.LinhasFicha;
        const QString celula = montagem.ArrayGrid(0, 1);
        Regras(ficha, 8, 5);
        EXPECT_EQ(montagem.UltimaColunaRegras, 5);
        for (int j = 0; j < antes.size(); ++j)
            for (const int n : {1, 2})
                EXPECT_EQ(montagem.LinhasFicha[j].Coluna(n).captacao, antes[j].Coluna(n).captacao);
    }
}

// The flags hold one digit per quarter. With both sets at zero, quarters 1 and 4 leave the lines
// alike.
TEST_F(RegrasLinhas, Ficha18ASemArbitramentoNemPresumidoNaoMuda) {
    Monta("18A", {{"In_Forma_Tributacao", "5"},
                  {"In_Trimestres_Presumido", "1100"},
                  {"In_Trimestres_Arbitramento", "0011"}});
    // Cleared after the build, which received a profile with both kinds of quarter.
    RegDeclaracao.In_Trimestres_Arbitramento = "0000";
    RegDeclaracao.In_Trimestres_Presumido = "0000";
    Regras("18A", 1, 2);
    const QList<int> antes = Captacoes({15, 17, 23});
    Regras("18A", 4, 2);
    EXPECT_EQ(Captacoes({15, 17, 23}), antes);

    RegDeclaracao.In_Trimestres_Presumido = "1111";
    Regras("18A", 3, 2);
    EXPECT_EQ(Captacoes({15, 17, 23}), QList<int>({N, D, D}));
    RegDeclaracao.In_Trimestres_Arbitramento = "0010";
    Regras("18A", 3, 2);
    EXPECT_EQ(Captacoes({15, 17, 23}), QList<int>({N, N, D}));
    // A column without quarter reads quarter 0 of the flags: an error for the caller.
    montagem.UltimaColunaRegras = RegrasPendentes;
    EXPECT_THROW(Regras_Linhas_Ficha18A(montagem, "18A", 0, 2, true), ErroZovi);
}

TEST_F(RegrasLinhas, Ficha23HPorMesComQuantidades) {
    Monta("23H");
    // A lambda called on the spot, which lets the list be const.
    const QList<int> dez_a_27 = [] {
        QList<int> l;
        for (int i = 10; i <= 27; ++i)
            l.append(i);
        return l;
    }();
    Regras("23H", 4, 5);
    EXPECT_EQ(Captacoes(dez_a_27), Todos(N, dez_a_27.size()));
    EXPECT_EQ(Captacao(29), N);
    EXPECT_EQ(Captacao(28), CaptacaoTotal);

    Regras("23H", 5, 6);
    EXPECT_EQ(Captacoes({22, 23, 24, 29}), QList<int>({D, D, F, D}));
    EXPECT_EQ(Coluna(24).formula, "23%0.0162");
    EXPECT_EQ(Coluna(23).mascaraExibicao, aMascaras.value(37));
    // The first twelve entries, items 10 to 21, still closed in May.
    EXPECT_EQ(Captacoes(dez_a_27.mid(0, 12)), Todos(N, 12));

    // Every quantity line takes the quantity mask, as in the dictionary.
    Regras("23H", 9, 10);
    for (const int item : {11, 14, 17, 20, 23, 26}) {
        EXPECT_EQ(Captacao(item), D) << item;
        EXPECT_EQ(Coluna(item).mascaraExibicao, aMascaras.value(37)) << item;
    }
    EXPECT_EQ(Coluna(15).formula, "14%0.0056");
    EXPECT_EQ(Coluna(27).formula, "26%0.1617");

    Monta("27H");
    Regras("27H", 9, 10);
    EXPECT_EQ(Captacao(14), T);
    EXPECT_EQ(Coluna(14).transporte, "F23H  I14C1");
    EXPECT_EQ(Coluna(14).mascaraExibicao, aMascaras.value(37));
    EXPECT_EQ(Coluna(15).formula, "14%0.0259");
    EXPECT_EQ(Captacao(29), D);
}

// The formula holds the source item and the rate, as in "04%0.021" on sheet 23B for May. The 27
// sheets fetch their bases from the matching 23 sheet and differ in the rate.
TEST_F(RegrasLinhas, TaxasDosProdutosPorMes) {
    struct Caso {
        QString ficha;
        int mes;
        int item;
        int captacao;
        QString formula;
        // Empty by default and still compared, so a computed or closed line must have no source
        // left over.
        QString transporte = {};
    };
    const QList<Caso> casos = {
        {"23B", 5, 6, F, "04%0.021"},
        {"23B", 4, 6, N, ""},
        {"23C", 5, 5, F, "03%0.022"},
        {"23D", 6, 5, F, "03%0.02"},
        {"23E", 6, 5, F, "03%0.02"},
        {"23J", 8, 5, F, "03%0.008"},
        {"23J", 7, 5, N, ""},
        {"27B", 5, 6, F, "04%0.099"},
        {"27B", 5, 4, T, "", "F23B  I04C1"},
        {"27C", 5, 5, F, "03%0.103"},
        {"27D", 5, 5, F, "03%0.096"},
        {"27E", 5, 3, T, "", "F23E  I03C1"},
        {"23A", 5, 6, F, "03%0.0508"},
        {"27A", 5, 6, F, "03%0.2344"},
        {"23A", 5, 28, F, "25%12.69"},
        {"27A", 5, 28, F, "25%58.51"},
        {"27A", 5, 11, T, "", "F23A  I11C1"},
        {"23A", 4, 7, N, ""},
        {"23G", 4, 5, F, "#F23G  I05"},
        {"27G", 4, 12, F, "#F27G  I12"},
        {"23G", 6, 28, F, "25%0.0117"},
        {"27G", 6, 28, F, "25%0.0539"},
        {"23G", 6, 33, N, ""},
        {"23G", 1, 35, F, "32%0.0021"},
        {"27G", 9, 35, F, "32%0.0098"},
        {"27G", 9, 32, T, "", "F23G  I32C1"},
        {"23G", 3, 2, N, ""},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE((c.ficha + " mês " + QString::number(c.mes)).toStdString());
        if (montagem.FichaCarregada != c.ficha)
            Monta(c.ficha);
        Regras(c.ficha, c.mes, c.mes + 1);
        EXPECT_EQ(Captacao(c.item), c.captacao) << c.item;
        EXPECT_EQ(Coluna(c.item).formula, c.formula) << c.item;
        EXPECT_EQ(Coluna(c.item).transporte, c.transporte) << c.item;
    }
    // The quantity lines of 23A and 27A carry the quantity mask.
    Monta("27A");
    Regras("27A", 9, 10);
    EXPECT_EQ(Coluna(25).mascaraExibicao, aMascaras.value(37));
    EXPECT_EQ(Captacao(33), D);
}

TEST_F(RegrasLinhas, Ficha11Linha6NoBalanco) {
    Monta("11");
    montagem.aFormaCalculoMensal.fill("1");
    Regras("11", 1, 2);
    // The first month of the sheet has no previous balance to reduce.
    EXPECT_EQ(Captacao(6), N);
    EXPECT_EQ(Captacao(11), D);
    EXPECT_EQ(Coluna(13).formula, "02+03+04-(05+07+08+09+10+11)");
    Regras("11", 8, 9);
    EXPECT_EQ(Captacao(6), F);
    EXPECT_EQ(Coluna(6).formula, "#F11   I06");
    EXPECT_TRUE(montagem.ListasDaColuna(1).Formulas.Contem(montagem.LinhaDoItem(6)));
    EXPECT_TRUE(montagem.ListasDaColuna(1).Calculadas.Contem(montagem.LinhaDoItem(6)));
    EXPECT_EQ(Captacao(12), D);
    EXPECT_EQ(Coluna(13).formula, "02+03+04-(05+06+07+08+09+10+11+12)");
    // The list is indexed by month, so entry 3 is March.
    montagem.aFormaCalculoMensal[3] = "0";
    Regras("11", 3, 4);
    EXPECT_EQ(Captacoes({6, 11, 12}), QList<int>({N, N, N}));
    // A line that stops being computed must also leave the list of formulas, not just change
    // state.
    EXPECT_FALSE(montagem.ListasDaColuna(1).Formulas.Contem(montagem.LinhaDoItem(6)));
    EXPECT_EQ(Coluna(13).formula, "02+03+04-(05+07+08+09+10)");
}

TEST_F(RegrasLinhas, Ficha17PorTrimestre) {
    // Real profit assessed by quarter: every quarter under the real profit.
    Monta("17", {{"In_Forma_Apuracao", "2"},
                 {"In_Trimestres_Apuracao_IR_CSLL", "2222"},
                 {"In_Trimestres_Real", "1111"}});
    const QList<QList<int>> esperados = {{N, N, N}, {N, N, N}, {N, N, D}, {D, D, D}};
    for (int q = 1; q <= 4; ++q) {
        Regras("17", q, q + 1);
        // Line 50 keeps the state of the third quarter in the fourth.
        EXPECT_EQ(Captacoes({38, 41, 50}), esperados[q - 1]) << q;
        EXPECT_EQ(Captacoes({43, 44}), QList<int>({N, N})) << q;
        EXPECT_EQ(Captacoes({17, 27}), QList<int>({D, D})) << q;
    }
}

// The references the rules write into formulas and sources: the item in two digits at least,
// as QString::arg(item, 2, 10, '0') gives it.
TEST(TextoDoItemRegras, ItemEmDoisDigitosEntreOsTextos) {
    struct Caso {
        QString antes;
        int item;
        QString depois;
        QString esperado;
    };
    // Two digits are a minimum and not a cut: 0 becomes "00", 100 keeps its three digits, and -3
    // already fills the width.
    const Caso casos[] = {
        {"F21   I", 5, "C1", "F21   I05C1"},  {"#F25   I", 19, "", "#F25   I19"},
        {"F23A  I", 0, "C1", "F23A  I00C1"},  {"F23A  I", 99, "C1", "F23A  I99C1"},
        {"#F27G  I", 100, "", "#F27G  I100"}, {"F", -3, "C1", "F-3C1"},
    };
    for (const Caso &c : casos) {
        EXPECT_EQ(regras::TextoDoItem(c.antes, c.item, c.depois), c.esperado) << c.item;
        // The texts kept per item: the same text, asked again or not.
        regras::TextosDoItem textos(c.antes, c.depois);
        // Asks for the item, then the next one, then the first again, so a kept text has to belong
        // to its own item. From 99 the next is 100, which also crosses from two to three digits.
        const QString primeiro = textos(c.item);
        EXPECT_EQ(textos(c.item + 1), regras::TextoDoItem(c.antes, c.item + 1, c.depois));
        EXPECT_EQ(primeiro, c.esperado) << c.item;
        EXPECT_EQ(textos(c.item), c.esperado) << c.item;
    }
}

} // namespace
} // namespace zovi::teste
