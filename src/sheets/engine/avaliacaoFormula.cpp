#include "sheets/engine/avaliacaoFormula.h"

#include "platform/caixaMensagem.h"
#include "sheets/engine/aritmeticaCalculo.h"
#include "sheets/engine/captacaoLinhas.h"
#include "sheets/engine/estadoFicha.h"
#include "sheets/engine/regrasCalculo.h"
#include "sheets/engine/valoresItens.h"
#include "store/erros.h"
#include "store/estadoPrograma.h"

#include <QHash>
#include <QRegularExpression>
#include <QStringList>

#include <algorithm>
#include <array>
#include <memory>
#include <optional>
#include <utility>

namespace zovi {

namespace {

// A literal rate written with a decimal point, read up to the first character that cannot
// continue it; no number gives 0.
Moeda LiteralDecimal(const QString &texto) {
    static const QRegularExpression numero("^\\s*[+-]?[0-9]*(\\.[0-9]*)?");
    const QString lido = numero.match(texto).captured(0);
    return Moeda::DeTextoPonto(lido).value_or(Moeda());
}

bool ComecaComOperador(const QString &resto) {
    return resto.startsWith('+') || resto.startsWith('-') || resto.startsWith('%') ||
           resto.startsWith('*');
}

} // namespace

QStringList PartesDaExpressao(const QString &formula) {
    QStringList partes;
    QString resto = formula;
    qsizetype pos = formula.indexOf('(') + 1; // 1-based, as the positions below
    for (;;) {
        if (ComecaComOperador(resto)) {
            // The operator: the first character, or the one before the group's "(".
            const qsizetype indice = pos == 1 ? 0 : pos - 2;
            partes.append(indice < resto.size() ? resto.mid(indice, 1) : QString());
            resto = resto.mid(pos);
        } else if (resto.startsWith('(')) {
            resto = resto.mid(1);
        } else {
            // The simple expression before the operator that precedes the group.
            const qsizetype antes = std::max<qsizetype>(pos - 2, 0);
            partes.append(resto.left(antes));
            resto = resto.mid(antes);
            pos = 2;
        }
        if (resto.startsWith('+') || resto.startsWith('-'))
            continue;
        const qsizetype fecha = resto.indexOf(')');
        if (fecha < 0) {
            if (resto.isEmpty())
                throw FormulaMalFormada();
            partes.append(resto);
            return partes;
        }
        partes.append(resto.left(fecha));
        resto = resto.mid(fecha + 1);
        const qsizetype abre = resto.indexOf('(');
        if (abre < 0) {
            if (resto.isEmpty())
                return partes;
            if (!resto.startsWith('%')) {
                partes.append(resto);
                return partes;
            }
            pos = 1;
        } else {
            pos = abre + 1;
        }
    }
}

namespace {

// One operand of a simple expression: an item number, or the text that is not one (a fault
// when the operand is read).
struct OperandoFormula {
    int item = 0;
    bool valido = false;
    QString texto;
};

OperandoFormula CompilaOperando(const QString &texto) {
    OperandoFormula operando;
    operando.item = texto.toInt(&operando.valido);
    if (!operando.valido)
        operando.texto = texto;
    return operando;
}

[[noreturn]] void OperandoInvalido(const OperandoFormula &operando) {
    throw ErroZovi(Erro::TiposIncompativeis,
                   "Tipos incompatíveis: item \"" + operando.texto + "\"");
}

int ItemDoOperando(const OperandoFormula &operando) {
    if (!operando.valido)
        OperandoInvalido(operando);
    return operando.item;
}

// A simple expression as read once: its first operand, each operator with its operand, and the
// literal rate after a "%" that ends it.
struct ExpressaoCompilada {
    struct Passo {
        QChar operador;
        OperandoFormula operando;
    };
    OperandoFormula primeiro;
    QList<Passo> passos;
    std::optional<Moeda> percentual;
};

ExpressaoCompilada CompilaExpressao(const QString &formula) {
    ExpressaoCompilada expressao;
    expressao.primeiro = CompilaOperando(formula.left(2));
    qsizetype p = 2;
    while (p < formula.size() && formula[p] != ' ') {
        const QChar operador = formula[p++];
        if (operador == '%') {
            expressao.percentual = LiteralDecimal(formula.mid(p));
            break;
        }
        expressao.passos.append({operador, CompilaOperando(formula.mid(p, 2))});
        p += 2;
    }
    return expressao;
}

// An operand's cell, 0 when empty or not a number.
Moeda ValorOperando(const FichaEmMontagem &montagem, const OperandoFormula &operando, int coluna) {
    return ValorBrandoDoItem(montagem, ItemDoOperando(operando), coluna);
}

Moeda AvaliaExpressao(const FichaEmMontagem &montagem, const ExpressaoCompilada &expressao,
                      int coluna) {
    try {
        Moeda valor = ValorOperando(montagem, expressao.primeiro, coluna);
        for (const auto &passo : expressao.passos) {
            const Moeda operando = ValorOperando(montagem, passo.operando, coluna);
            if (passo.operador == '+')
                valor += operando;
            else if (passo.operador == '-')
                valor -= operando;
            else if (passo.operador == '*')
                valor = Produto({valor, operando});
            else if (passo.operador == '/')
                valor = ProdutoQuociente({valor}, operando);
            else
                valor = Moeda();
        }
        if (expressao.percentual)
            return Produto({valor, *expressao.percentual});
        return valor;
    } catch (const std::exception &falha) {
        ExibeFalhaCalculo(falha);
        return Moeda();
    }
}

// A part of a parenthesised expression after the first: its operator and a simple expression,
// or the literal after a "%".
struct ParteCompilada {
    QChar operador;
    std::optional<Moeda> literal;
    ExpressaoCompilada expressao;
};

} // namespace

// A formula as read once from its text, in the form its evaluation walks.
struct FormulaCompilada {
    enum class Forma { Codificada, ComGrupos, Simples, MalFormada };
    QString texto;
    Forma forma = Forma::Simples;
    // A coded rule, and the rule its code and item choose (when the item is a number).
    QString codigo;
    OperandoFormula item;
    std::optional<RegraCodificada> regra;
    // A simple expression, or the first part of a parenthesised one (when it has one).
    bool temPrimeira = true;
    ExpressaoCompilada primeira;
    QList<ParteCompilada> partes;
};

namespace {

FormulaCompilada CompilaTexto(const QString &formula) {
    FormulaCompilada f;
    f.texto = formula;
    if (formula.startsWith('#')) {
        f.forma = FormulaCompilada::Forma::Codificada;
        f.codigo = formula.mid(1, 6);
        f.codigo.remove(' ');
        f.item = CompilaOperando(formula.mid(8, 2));
        if (f.item.valido)
            f.regra.emplace(f.codigo, f.item.item);
        return f;
    }
    if (!formula.contains('(')) {
        f.primeira = CompilaExpressao(formula);
        return f;
    }
    QStringList partes;
    try {
        partes = PartesDaExpressao(formula);
    } catch (const FormulaMalFormada &) {
        f.forma = FormulaCompilada::Forma::MalFormada;
        return f;
    }
    f.forma = FormulaCompilada::Forma::ComGrupos;
    f.temPrimeira = partes.first().size() > 1;
    if (f.temPrimeira)
        f.primeira = CompilaExpressao(partes.first());
    for (int i = 1; i < partes.size(); ++i) {
        if (partes[i].size() <= 1 || partes[i - 1].size() != 1)
            continue;
        ParteCompilada parte;
        parte.operador = partes[i - 1][0];
        if (parte.operador == '%')
            parte.literal = LiteralDecimal(partes[i]);
        else if (parte.operador == '+' || parte.operador == '-' || parte.operador == '*')
            parte.expressao = CompilaExpressao(partes[i]);
        else
            continue; // any other operator leaves the value as it is
        f.partes.append(parte);
    }
    return f;
}

// The value of a parenthesised expression; valor holds the running value, so that a fault
// leaves the value reached.
void AvaliaComGrupos(const FichaEmMontagem &montagem, const FormulaCompilada &f, int coluna,
                     Moeda &valor) {
    valor = f.temPrimeira ? AvaliaExpressao(montagem, f.primeira, coluna) : Moeda();
    for (const ParteCompilada &parte : f.partes) {
        const auto valorDaParte = [&] {
            return parte.literal ? *parte.literal
                                 : AvaliaExpressao(montagem, parte.expressao, coluna);
        };
        if (parte.operador == '+')
            valor += valorDaParte();
        else if (parte.operador == '-')
            valor -= valorDaParte();
        else
            valor = Produto({valor, valorDaParte()});
    }
}

int falhasExibidas = 0;

void MostraCritico(const QString &texto) {
    ++falhasExibidas;
    MostraCaixa(texto, Caixa::Ok + Caixa::Critico, TituloAplicacao);
}

} // namespace

void ExibeFalhaCalculo(const std::exception &falha, const QString &prefixo) {
    const auto *erro = dynamic_cast<const ErroZovi *>(&falha);
    MostraCritico(prefixo + (erro ? erro->Descricao : QString::fromUtf8(falha.what())));
}

int FalhasCalculoExibidas() {
    return falhasExibidas;
}

namespace {

// Compiled formulas by text, for the run: the compiled form depends on the text alone, and the
// formulas of the dictionary and of the line rules are a few hundred texts. Nothing drops them.
QHash<QString, std::shared_ptr<const FormulaCompilada>> compiladas;
} // namespace

Moeda ArredondaPelaMascara(const FichaEmMontagem &montagem, Moeda valor, int linha,
                           int colunaGrade) {
    const int n = ColunaValorDaGrade(montagem, colunaGrade);
    if (n == 0 || linha < 0 || linha >= montagem.LinhasFicha.size())
        return valor;
    const ColunaLinha &coluna = montagem.LinhasFicha[linha].Coluna(n);
    const QString &limpa = coluna.mascaraLimpa;
    if (limpa.isEmpty() || limpa.front() == u'@')
        return valor;
    // A number mask has a digit place.
    const bool numerica =
        std::any_of(limpa.cbegin(), limpa.cend(), [](QChar c) { return c == u'#' || c == u'0'; });
    return numerica ? valor.Arredonda(std::min(coluna.decimais, 4)) : valor;
}

const FormulaCompilada &Compila_Formula(const QString &formula) {
    auto it = compiladas.constFind(formula);
    if (it == compiladas.constEnd())
        it = compiladas.insert(formula,
                               std::make_shared<const FormulaCompilada>(CompilaTexto(formula)));
    return **it;
}

const FormulaCompilada &FormulaJunto::De(const QString &texto) const {
    if (!compilada || compilada->texto != texto)
        compilada = &Compila_Formula(texto);
    return *compilada;
}

Moeda Avalia_Expressao_Simples(const FichaEmMontagem &montagem, const QString &Formula,
                               int ColunaGrid) {
    return AvaliaExpressao(montagem, CompilaExpressao(Formula), ColunaGrid);
}

Moeda Avalia_Formula(const FichaEmMontagem &montagem, const QString &Formula, int Linha,
                     int ColunaGrid, const QString &CodFicha) {
    return Avalia_Formula(montagem, Compila_Formula(Formula), Linha, ColunaGrid, CodFicha);
}

Moeda Avalia_Formula(const FichaEmMontagem &montagem, const FormulaCompilada &Formula, int Linha,
                     int ColunaGrid, const QString &CodFicha) {
    Moeda valor;
    try {
        switch (Formula.forma) {
        case FormulaCompilada::Forma::Codificada:
            ItemDoOperando(Formula.item); // an item that is no number is a fault
            valor = Formula.regra->Calcula(montagem, ColunaGrid, CodFicha);
            break;
        case FormulaCompilada::Forma::ComGrupos:
            AvaliaComGrupos(montagem, Formula, ColunaGrid, valor);
            break;
        case FormulaCompilada::Forma::Simples:
            valor = AvaliaExpressao(montagem, Formula.primeira, ColunaGrid);
            break;
        case FormulaCompilada::Forma::MalFormada:
            // Only a faulty line dictionary has such a formula: it counts 0 and the work goes on.
            MostraCritico(TextoFormulaMalFormada);
            return Moeda();
        }
        return ArredondaPelaMascara(montagem, valor, Linha, ColunaGrid);
    } catch (const std::exception &falha) {
        ExibeFalhaCalculo(falha);
    }
    return valor;
}

} // namespace zovi
