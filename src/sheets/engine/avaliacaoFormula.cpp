#include "sheets/engine/avaliacaoFormula.h"

#include "platform/caixaMensagem.h"
#include "sheets/engine/aritmeticaCalculo.h"
#include "sheets/engine/captacaoLinhas.h"
#include "sheets/engine/estadoFicha.h"
#include "sheets/engine/regrasCalculo.h"
#include "store/erros.h"
#include "store/estadoPrograma.h"

#include <QLocale>
#include <QRegularExpression>
#include <QStringList>

#include <optional>

namespace zovi {

namespace {

const QString SufixoPercentual = " %";

// A formula whose split finds neither a closing parenthesis nor anything left.
struct FormulaMalFormada {};

// The number of a cell: pt-BR text, with or without thousands separators; a percentage
// line's number before its " %".
std::optional<Moeda> NumeroDoTexto(const QString &texto) {
    QString numero = texto.trimmed();
    const qsizetype sufixo = numero.indexOf(SufixoPercentual);
    if (sufixo >= 0)
        numero = numero.left(sufixo).trimmed();
    if (numero.isEmpty())
        return std::nullopt;
    if (const auto valor = Moeda::DeTexto(numero))
        return valor;
    bool ok = false;
    const double real = QLocale(QLocale::Portuguese, QLocale::Brazil).toDouble(numero, &ok);
    if (!ok || !std::isfinite(real) || std::fabs(real) > 9.2e14)
        return std::nullopt;
    return Moeda::DeDouble(real);
}

int NumeroDoItem(const QString &texto) {
    bool ok = false;
    const int item = texto.toInt(&ok);
    if (!ok)
        throw ErroZovi(Erro::TiposIncompativeis, "Tipos incompatíveis: item \"" + texto + "\"");
    return item;
}

// An operand of a simple expression: the item's cell, 0 when empty or not a number.
Moeda ValorOperando(const QString &item, int coluna) {
    return ValorBrandoDoItem(NumeroDoItem(item), coluna);
}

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

// The parts of a parenthesised expression, left to right: simple expressions, one-character
// operators and the literal after a "%".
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

// The value of a parenthesised expression; valor holds the running value, so that a fault
// leaves the value reached.
void AvaliaExpressaoComGrupos(const QString &formula, int coluna, Moeda &valor) {
    const QStringList partes = PartesDaExpressao(formula);
    const auto valorDaParte = [&](int i) {
        if (i > 0 && partes[i - 1] == "%")
            return LiteralDecimal(partes[i]);
        return Avalia_Expressao_Simples(partes[i], coluna);
    };
    valor = partes.first().size() > 1 ? valorDaParte(0) : Moeda();
    for (int i = 1; i < partes.size(); ++i) {
        if (partes[i].size() <= 1 || partes[i - 1].size() != 1)
            continue;
        const QChar operador = partes[i - 1][0];
        if (operador == '+')
            valor += valorDaParte(i);
        else if (operador == '-')
            valor -= valorDaParte(i);
        else if (operador == '*' || operador == '%')
            valor = Produto({valor, valorDaParte(i)});
    }
}

void MostraCritico(const QString &texto) {
    MostraCaixa(texto, Caixa::Ok + Caixa::Critico, TituloAplicacao);
}

} // namespace

void ExibeFalhaCalculo(const std::exception &falha, const QString &prefixo) {
    const auto *erro = dynamic_cast<const ErroZovi *>(&falha);
    MostraCritico(prefixo + (erro ? erro->Descricao : QString::fromUtf8(falha.what())));
}

Moeda Texto_Para_Moeda(const QString &texto) {
    return NumeroDoTexto(texto).value_or(Moeda());
}

Moeda ValorDoItem(int item, int colunaGrade) {
    const QString &celula = ArrayGrid(LinhaDoItem(item), colunaGrade);
    if (const auto valor = NumeroDoTexto(celula))
        return *valor;
    throw ErroZovi(Erro::TiposIncompativeis,
                   QString("Tipos incompatíveis: item %1 \"%2\"").arg(item).arg(celula));
}

Moeda ValorBrandoDoItem(int item, int colunaGrade) {
    return Texto_Para_Moeda(ArrayGrid(LinhaDoItem(item), colunaGrade));
}

Moeda ArredondaPelaMascara(Moeda valor, int linha, int colunaGrade) {
    const int n = ColunaValorDaGrade(colunaGrade);
    if (n == 0 || linha < 0 || linha >= LinhasFicha.size())
        return valor;
    const ColunaLinha &coluna = LinhasFicha[linha].Coluna(n);
    const QString &limpa = coluna.mascaraLimpa;
    const bool numerica = !limpa.startsWith('@') && (limpa.contains('#') || limpa.contains('0'));
    return numerica ? valor.Arredonda(std::min(coluna.decimais, 4)) : valor;
}

Moeda Avalia_Expressao_Simples(const QString &Formula, int ColunaGrid) {
    try {
        Moeda valor = ValorOperando(Formula.left(2), ColunaGrid);
        qsizetype p = 2;
        while (p < Formula.size() && Formula[p] != ' ') {
            const QChar operador = Formula[p++];
            if (operador == '%')
                return Produto({valor, LiteralDecimal(Formula.mid(p))});
            const Moeda operando = ValorOperando(Formula.mid(p, 2), ColunaGrid);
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
        ExibeFalhaCalculo(falha);
        return Moeda();
    }
}

Moeda Avalia_Formula(const QString &Formula, int Linha, int ColunaGrid, const QString &CodFicha) {
    Moeda valor;
    try {
        if (Formula.startsWith('#')) {
            QString codigo = Formula.mid(1, 6);
            codigo.remove(' ');
            valor = Calcula_Regra_Codificada(codigo, NumeroDoItem(Formula.mid(8, 2)), ColunaGrid,
                                             CodFicha);
        } else if (Formula.contains('(')) {
            AvaliaExpressaoComGrupos(Formula, ColunaGrid, valor);
        } else {
            valor = Avalia_Expressao_Simples(Formula, ColunaGrid);
        }
        return ArredondaPelaMascara(valor, Linha, ColunaGrid);
    } catch (const FormulaMalFormada &) {
        // Only a faulty line dictionary has such a formula: it counts 0 and the work goes on.
        MostraCritico(TextoFormulaMalFormada);
        return Moeda();
    } catch (const std::exception &falha) {
        ExibeFalhaCalculo(falha);
    }
    return valor;
}

} // namespace zovi
