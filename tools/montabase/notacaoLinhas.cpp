// The formula and transport notations of the line dictionary, as the sheet engine reads them.
#include "montabase/notacaoLinhas.h"

#include <QRegularExpression>

namespace zovi::montagem {

namespace {
// A literal read after "%": digits with one decimal point.
bool Literal(QStringView texto) {
    static const QRegularExpression numero("^(\\d+(\\.\\d*)?|\\.\\d+)$");
    return numero.match(texto).hasMatch();
}

// Items joined by single-character operators, strictly left to right; "%" and a literal may
// end it.
QString Simples(QStringView texto, QList<int> &itens) {
    qsizetype p = 0;
    while (true) {
        if (p + 2 > texto.size() || !texto[p].isDigit() || !texto[p + 1].isDigit())
            return QString("esperado um item de dois algarismos na posição %1").arg(p + 1);
        itens.append(texto.mid(p, 2).toInt());
        p += 2;
        if (p == texto.size())
            return {};
        const QChar op = texto[p++];
        if (op == '%')
            return Literal(texto.mid(p)) ? QString()
                                         : QString("\"%\" pede um número no fim da fórmula");
        if (!QStringLiteral("+-*/").contains(op))
            return QString("operador inválido \"%1\"").arg(op);
    }
}

QString Parenteses(QStringView texto, QList<int> &itens) {
    qsizetype abre = texto.indexOf('(');
    if (abre > 0) {
        if (!QStringLiteral("+-").contains(texto[abre - 1]))
            return "antes do primeiro grupo vem \"+\" ou \"-\"";
        if (abre > 1) {
            const QString erro = Simples(texto.left(abre - 1), itens);
            if (!erro.isEmpty())
                return erro;
        }
    }
    qsizetype p = abre;
    while (true) {
        const qsizetype fecha = texto.indexOf(')', p);
        if (fecha < 0)
            return "grupo sem \")\"";
        const QStringView grupo = texto.mid(p + 1, fecha - p - 1);
        if (grupo.contains('('))
            return "grupo dentro de grupo";
        const QString erro = Simples(grupo, itens);
        if (!erro.isEmpty())
            return "no grupo: " + erro;
        p = fecha + 1;
        if (p == texto.size())
            return {};
        if (texto[p] == '%') {
            const QStringView literal = texto.mid(p + 1);
            return literal.size() >= 2 && Literal(literal)
                       ? QString()
                       : QString("\"%\" depois de um grupo pede um número de dois caracteres ou "
                                 "mais");
        }
        if (!QStringLiteral("+-*").contains(texto[p]) || p + 1 >= texto.size() ||
            texto[p + 1] != '(')
            return "depois de um grupo vem outro grupo, ligado por \"+\", \"-\" ou \"*\"";
        ++p;
    }
}
} // namespace

FormulaAnalisada AnalisaFormula(const QString &texto) {
    FormulaAnalisada f;
    if (texto.contains(' ') && !texto.startsWith('#')) {
        f.erro = "espaço na fórmula";
        return f;
    }
    if (texto.startsWith('#')) {
        // "#F" + code blank-padded to six characters in positions 2 to 7, "I", the item.
        static const QRegularExpression codificada("^#(F[0-9A-Z]+ *)I(\\d\\d)$");
        const auto m = codificada.match(texto);
        if (!m.hasMatch() || texto.size() != 10)
            f.erro = "regra codificada fora da forma \"#F\" + código em seis posições + \"I\" + "
                     "item";
        else {
            f.regra = m.captured(1).trimmed();
            f.itemRegra = m.captured(2).toInt();
        }
        return f;
    }
    f.erro = texto.contains('(') ? Parenteses(texto, f.itens) : Simples(texto, f.itens);
    return f;
}

TransporteAnalisado AnalisaTransporte(const QString &texto) {
    TransporteAnalisado t;
    if (texto.startsWith('#')) {
        // The sheet engine reads characters 2 to 7; an item after them must be the line's own.
        static const QRegularExpression codificado("^#(F[0-9A-Z]+) *(I(\\d\\d))?$");
        const auto m = codificado.match(texto);
        if (!m.hasMatch() || texto.size() > 10 || (m.hasCaptured(2) && texto.size() != 10) ||
            m.captured(1).size() > 6)
            t.erro = "transporte codificado fora da forma \"#F\" + código";
        else {
            t.codificado = true;
            t.ficha = m.captured(1);
            t.item = m.captured(3).toInt();
        }
        return t;
    }
    // "F", the sheet code in five characters, "I", the line, "C", the value column.
    static const QRegularExpression celula("^F([0-9A-Z]+) *I(\\d\\d)C([1-3])$");
    const auto m = celula.match(texto);
    if (!m.hasMatch() || texto.size() != 11)
        t.erro = "referência fora da forma \"F\" + ficha em cinco posições + \"I\" + linha + \"C\" "
                 "+ coluna";
    else {
        t.ficha = m.captured(1);
        t.item = m.captured(2).toInt();
        t.coluna = m.captured(3).toInt();
    }
    return t;
}

} // namespace zovi::montagem
