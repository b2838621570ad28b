// The compiled formulas against the formula text read at every evaluation, as the evaluator
// read it before formulas were compiled (the split of a parenthesised formula is the engine's): the same value and the same boxes for every formula of
// the shipped dictionary and for texts outside the notation.
#include "fichaSintetica.h"

#include "support/baseTeste.h"

#include "sheets/engine/aritmeticaCalculo.h"
#include "sheets/engine/avaliacaoFormula.h"
#include "sheets/engine/regrasCalculo.h"
#include "sheets/engine/valoresItens.h"
#include "store/consulta.h"
#include "store/erros.h"
#include "store/estadoPrograma.h"

#include <QRegularExpression>
#include <QSet>
#include <QSqlQuery>

namespace zovi::teste {
namespace {

// The formula read from its text at every evaluation.
namespace texto {

// Turns the item digits of a formula into a number. Empty text ("03+") or a letter ("0a") throws,
// and the callers' catch blocks turn that into a shown failure. A signed text such as "-1" does
// parse, so the result can be below 1.
int NumeroDoItem(const QString &texto) {
    bool ok = false;
    const int item = texto.toInt(&ok);
    if (!ok)
        throw ErroZovi(Erro::TiposIncompativeis, "Tipos incompatíveis: item \"" + texto + "\"");
    return item;
}

Moeda LiteralDecimal(const QString &texto) {
    // Each piece of the pattern is optional, so it matches any text and takes only the leading
    // number: "1.5+04" gives "1.5". Text that DeTextoPonto cannot read counts as Moeda().
    static const QRegularExpression numero("^\\s*[+-]?[0-9]*(\\.[0-9]*)?");
    return Moeda::DeTextoPonto(numero.match(texto).captured(0)).value_or(Moeda());
}

// Works strictly left to right, with no precedence: "03-04*05" is (03-04)*05. Items take two
// characters and operators one, and the first space in an operator's place ends the formula, so
// "03 +04" is just item 03.
Moeda Simples(const FichaEmMontagem &montagem, const QString &f, int coluna) {
    try {
        Moeda valor = ValorBrandoDoItem(montagem, NumeroDoItem(f.left(2)), coluna);
        qsizetype p = 2;
        while (p < f.size() && f[p] != ' ') {
            const QChar operador = f[p++];
            // A percentage closes the formula, as all the remaining text goes to the literal:
            // "03%1.5+04" multiplies item 03 by 1.5 and never reads item 04.
            if (operador == '%')
                return Produto({valor, LiteralDecimal(f.mid(p))});
            // The operand is read before the operator is judged, so a bad item number fails
            // whatever the operator. An unknown operator then resets the value: "03x04+05" ends as
            // item 05 alone.
            const Moeda operando = ValorBrandoDoItem(montagem, NumeroDoItem(f.mid(p, 2)), coluna);
            // May step past the end for a one-digit item ("03+4"); the loop condition then stops
            // the reading.
            p += 2;
            if (operador == '+')
                valor += operando;
            else if (operador == '-')
                valor -= operando;
            else if (operador == '*')
                valor = Produto({valor, operando});
            else if (operador == '/')
                valor = ProdutoQuociente({valor}, operando);
            else
                valor = Moeda();
        }
        return valor;
    } catch (const std::exception &falha) {
        // Caught here and not in Formula, so that in a parenthesised formula a failed part counts
        // as Moeda() and ComGrupos goes on to the next parts.
        ExibeFalhaCalculo(falha);
        return Moeda();
    }
}

// Accumulates into the caller's valor, so that Formula still has the partial result if something
// throws midway.
void ComGrupos(const FichaEmMontagem &montagem, const QString &formula, int coluna, Moeda &valor) {
    const QStringList partes = PartesDaExpressao(formula);
    const auto valorDaParte = [&](int i) {
        if (i > 0 && partes[i - 1] == "%")
            return LiteralDecimal(partes[i]);
        return Simples(montagem, partes[i], coluna);
    };
    // A first part of one character is taken as an operator, not an operand; the sum then starts
    // from Moeda().
    valor = partes.first().size() > 1 ? valorDaParte(0) : Moeda();
    for (int i = 1; i < partes.size(); ++i) {
        // An operand needs more than one character and a one-character part just before it; other
        // parts are passed over.
        if (partes[i].size() <= 1 || partes[i - 1].size() != 1)
            continue;
        const QChar operador = partes[i - 1][0];
        // valorDaParte is called inside the branches, so with an operator not listed here, "/"
        // included, the part is not evaluated, shows no box and leaves valor as it was.
        if (operador == '+')
            valor += valorDaParte(i);
        else if (operador == '-')
            valor -= valorDaParte(i);
        else if (operador == '*' || operador == '%')
            valor = Produto({valor, valorDaParte(i)});
    }
}

Moeda Formula(const FichaEmMontagem &montagem, const QString &formula, int linha, int coluna,
              const QString &ficha) {
    Moeda valor;
    try {
        if (formula.startsWith('#')) {
            // Fixed positions: the code in characters 1 to 6, the item in 8 and 9. "#F04B  I1x"
            // gives code "F04B" and item "1x", which throws before the rule is called.
            QString codigo = formula.mid(1, 6);
            codigo.remove(' ');
            valor = Calcula_Regra_Codificada(montagem, codigo, NumeroDoItem(formula.mid(8, 2)),
                                             coluna, ficha);
        } else if (formula.contains('(')) {
            ComGrupos(montagem, formula, coluna, valor);
        } else {
            valor = Simples(montagem, formula, coluna);
        }
        return ArredondaPelaMascara(montagem, valor, linha, coluna);
    } catch (const FormulaMalFormada &) {
        // Unlike the failures below, a malformed formula has its own box and drops whatever valor
        // held.
        MostraCaixa(TextoFormulaMalFormada, Caixa::Ok + Caixa::Critico, TituloAplicacao);
        return Moeda();
    } catch (const std::exception &falha) {
        ExibeFalhaCalculo(falha);
    }
    // Reached only after a failure: valor goes back as far as it got, without the mask's rounding.
    return valor;
}

} // namespace texto

// The highest item that two digits can name, so every item from 01 to 99 has a line; "00" has
// none.
constexpr int Itens = 99;
constexpr int UltimaColuna = 3;
const QString Ficha = "04B";

// Cell texts that the formulas meet: amounts, empty, blank, unreadable, percentages, zero.
const QStringList TextosCelula = {"1.234,56", "",   "7",    "-350,25",        "abc",   "12,50 %",
                                  "0",        "  ", "0,01", "999.999.999,99", "3,3333"};

class FormulaCompiladaTeste : public TesteComBase {
protected:
    // The sheet the tests build.
    FichaEmMontagem montagem;

    void SetUp() override {
        TesteComBase::SetUp();
        PreparaDeclaracaoSintetica();
        MontaFichaSintetica(montagem, Ficha, Itens, UltimaColuna);
        // Masks of several places, so that the rounding of each line differs.
        for (int item = 1; item <= Itens; ++item)
            MascaraSintetica(montagem, item,
                             item % 3 == 0   ? "###,###,###,##0"
                             : item % 3 == 1 ? MascaraValorSintetica
                                             : "##0.#000 \\%");
    }
    // Undoes SetUp in reverse order; the declaration record and the recalculation flag are globals
    // that the next test would otherwise inherit.
    void TearDown() override {
        LimpaFichaSintetica(montagem);
        LimpaDeclaracaoCorrente();
        TesteComBase::TearDown();
    }

    // Fills the value cells by a turn of the texts, different for each shift.
    void Preenche(int deslocamento) {
        // With 11 texts and a step of 7, any 11 consecutive items show them all in a column, and
        // each cell meets every text over the 11 shifts. Item 3, column 2, shift 0: 27 % 11 = 5,
        // "12,50 %".
        for (int item = 1; item <= Itens; ++item)
            for (int g = 2; g <= UltimaColuna; ++g)
                CelulaSintetica(montagem, item, g) =
                    TextosCelula[(item * 7 + g * 3 + deslocamento) % TextosCelula.size()];
    }

    // Evaluates the formula both ways on every filling and column, for the line of an item.
    void Compara(const QString &formula) {
        for (int deslocamento = 0; deslocamento < int(TextosCelula.size()); ++deslocamento) {
            Preenche(deslocamento);
            for (int g = 2; g <= UltimaColuna; ++g) {
                // Moves the evaluated line along with shift and column, so that all three masks
                // take part: shift 0 uses items 3 and 4, shift 1 items 16 and 17.
                const int linha = montagem.aItemLinha[1 + (deslocamento * 13 + g) % Itens];
                caixa.exibidas.clear();
                const Moeda esperado = texto::Formula(montagem, formula, linha, g, Ficha);
                const QStringList caixasEsperadas = TextosExibidos(caixa);
                // The expected texts are already copied; without this second clearing they would
                // be counted among the boxes of Avalia_Formula.
                caixa.exibidas.clear();
                const Moeda obtido = Avalia_Formula(montagem, formula, linha, g, Ficha);
                // A fatal assertion leaves only Compara, so the calling loop still goes on to the
                // next formula.
                ASSERT_EQ(obtido, esperado)
                    << formula.toStdString() << " em " << deslocamento << "/" << g;
                ASSERT_EQ(TextosExibidos(caixa), caixasEsperadas) << formula.toStdString();
            }
        }
    }
};

TEST_F(FormulaCompiladaTeste, CadaFormulaDoDicionarioDaOMesmoQueOTexto) {
    // A set, since lines and columns may repeat a formula and each one costs 22 comparisons.
    QSet<QString> formulas;
    PercorreConsulta("SELECT Ds_Total_Col1, Ds_Total_Col2, Ds_Total_Col3 FROM DIC_LINHAS", {},
                     [&](const LinhaConsulta &q) {
                         for (int i = 0; i < 3; ++i)
                             if (!q.value(i).toString().isEmpty())
                                 formulas.insert(q.value(i).toString());
                     });
    // The dictionary's own: simple, parenthesised and coded.
    ASSERT_GT(formulas.size(), 200);
    int comGrupos = 0;
    int codificadas = 0;
    for (const QString &formula : formulas) {
        comGrupos += formula.contains('(');
        codificadas += formula.startsWith('#');
        Compara(formula);
    }
    // Guards against a dictionary that no longer exercises the parenthesised and coded branches,
    // which would let the test pass without covering them.
    EXPECT_GT(comGrupos, 10);
    EXPECT_GT(codificadas, 10);
}

// No expected values are listed: texto::Formula supplies them, so a new odd text only has to be
// added to the list.
TEST_F(FormulaCompiladaTeste, TextosForaDaNotacaoDaoOMesmoQueOTexto) {
    const QStringList formulas = {
        "03",
        "03+04",
        "03 +04",
        "03x04+05",
        "03+4",
        "03+",
        "03/04",
        "0a+04",
        "03+b4",
        "03%0.022",
        "03%",
        "03%abc",
        "03%1.5+04",
        "",
        " ",
        "(05+06)%",
        "05+(",
        "05-(",
        "((05+06))",
        "05*(06)",
        "(05)06",
        "(05+06)/(05)",
        "(05 + 06)",
        "-(05+06)",
        "(05+06)%2",
        "(05+06)-(07+08)%0.15",
        "02+03+04-(05+06+07+08+09+10+12)",
        "(05+x6)*(07+08)",
        "03+(0x+05)",
        "#F04B  I1x",
        "#F04B  I  ",
        "#",
        "03-04*05",
        "99+98-97",
        "00+03",
        "03+00",
        "-1+03",
        "03/00",
    };
    for (const QString &formula : formulas)
        Compara(formula);
}

} // namespace
} // namespace zovi::teste
