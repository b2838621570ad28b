#include "store/moeda.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>

namespace zovi {

namespace {
constexpr int64_t Potencia10[] = {1, 10, 100, 1000, 10000};

// a / b rounded half to even.
int64_t DivideParEmpate(__int128 a, __int128 b) {
    if (b < 0) {
        a = -a;
        b = -b;
    }
    __int128 q = a / b;
    __int128 r = a % b;
    if (r < 0) {
        r += b;
        --q;
    }
    if (2 * r > b || (2 * r == b && (q & 1)))
        ++q;
    return int64_t(q);
}

bool Digito(QChar c) {
    return c.unicode() >= '0' && c.unicode() <= '9';
}

// An optional sign, the whole part plain or (with a thousands separator) in groups of three
// after one to three digits, and an optional decimal part after one separator; ASCII digits
// only, at least one of them.
bool FormatoNumero(QStringView texto, QChar decimal, QChar milhares) {
    const qsizetype n = texto.size();
    qsizetype i = 0;
    if (i < n && (texto[i] == u'+' || texto[i] == u'-'))
        ++i;
    if (i >= n || !(Digito(texto[i]) || (texto[i] == decimal && i + 1 < n && Digito(texto[i + 1]))))
        return false;
    const qsizetype inicio = i;
    while (i < n && Digito(texto[i]))
        ++i;
    if (!milhares.isNull() && i < n && texto[i] == milhares) {
        if (i - inicio < 1 || i - inicio > 3)
            return false;
        while (i < n && texto[i] == milhares) {
            for (qsizetype k = 1; k <= 3; ++k)
                if (i + k >= n || !Digito(texto[i + k]))
                    return false;
            i += 4;
        }
        if (i < n && Digito(texto[i]))
            return false;
    }
    if (i < n) {
        if (texto[i] != decimal)
            return false;
        for (++i; i < n; ++i)
            if (!Digito(texto[i]))
                return false;
    }
    return true;
}

// The amount of a text already checked to be a sign, ASCII digits and at most one decimal
// separator (thousands separators removed).
// The digits of a checked number; the thousands separator, when given, is skipped.
std::optional<Moeda> LeDecimal(QStringView resto, QChar separadorDecimal,
                               QChar milhares = QChar()) {
    bool negativo = false;
    if (resto.startsWith(u'-') || resto.startsWith(u'+')) {
        negativo = resto.startsWith(u'-');
        resto = resto.mid(1);
    }
    const qsizetype ponto = resto.indexOf(separadorDecimal);
    const QStringView inteira = ponto < 0 ? resto : resto.left(ponto);
    const QStringView fracao = ponto < 0 ? QStringView() : resto.mid(ponto + 1);
    const auto separador = [&](QChar c) { return !milhares.isNull() && c == milhares; };
    if (inteira.size() - std::count_if(inteira.begin(), inteira.end(), separador) > 14)
        return std::nullopt;
    __int128 valor = 0;
    for (QChar c : inteira)
        if (!separador(c))
            valor = valor * 10 + (c.unicode() - '0');
    // Keep one digit beyond the fourth place and anything after it as a sticky flag.
    int casas = 0;
    bool restoNaoNulo = false;
    for (QChar c : fracao) {
        if (separador(c))
            continue;
        const int digito = c.unicode() - '0';
        if (casas < 5) {
            valor = valor * 10 + digito;
            ++casas;
        } else if (digito != 0) {
            restoNaoNulo = true;
        }
    }
    while (casas < 5) {
        valor *= 10;
        ++casas;
    }
    __int128 q = valor / 10;
    const int ultimo = int(valor % 10);
    if (ultimo > 5 || (ultimo == 5 && (restoNaoNulo || (q & 1))))
        ++q;
    return Moeda::DeBruto(int64_t(negativo ? -q : q));
}

} // namespace

Moeda Moeda::DeDouble(double valor) {
    return DeBruto(static_cast<int64_t>(std::nearbyint(valor * double(Escala))));
}

std::optional<Moeda> Moeda::DeTexto(const QString &texto) {
    const QString aparado = texto.trimmed();
    if (!FormatoNumero(aparado, QLatin1Char(','), QLatin1Char('.')))
        return std::nullopt;
    return LeDecimal(aparado, QLatin1Char(','), QLatin1Char('.'));
}

std::optional<Moeda> Moeda::DeTextoPonto(const QString &texto) {
    const QString aparado = texto.trimmed();
    if (!FormatoNumero(aparado, QLatin1Char('.'), QChar()))
        return std::nullopt;
    return LeDecimal(aparado, QLatin1Char('.'));
}

Moeda Moeda::DeVariant(const QVariant &valor) {
    if (valor.isNull() || !valor.isValid())
        return Moeda();
    if (valor.typeId() == QMetaType::Double || valor.typeId() == QMetaType::Float)
        return DeDouble(valor.toDouble());
    if (valor.typeId() == QMetaType::QString)
        return DeTextoPonto(valor.toString()).value_or(Moeda());
    return DeBruto(valor.toLongLong());
}

Moeda Moeda::Arredonda(int casas) const {
    casas = std::clamp(casas, 0, 4);
    const int64_t passo = Potencia10[4 - casas];
    const int64_t absoluto = std::llabs(bruto);
    const int64_t arredondado = (absoluto + passo / 2) / passo * passo;
    return DeBruto(bruto < 0 ? -arredondado : arredondado);
}

QString Moeda::Formata(int casas, bool separaMilhares) const {
    casas = std::clamp(casas, 0, 4);
    const int64_t absoluto = std::llabs(Arredonda(casas).bruto);
    const QString inteira = QString::number(absoluto / Escala);
    QString agrupada;
    for (int i = 0; i < inteira.size(); ++i) {
        if (separaMilhares && i > 0 && (inteira.size() - i) % 3 == 0)
            agrupada += '.';
        agrupada += inteira[i];
    }
    QString texto = (bruto < 0 && absoluto != 0 ? "-" : "") + agrupada;
    if (casas > 0) {
        const QString fracao = QString::number(absoluto % Escala).rightJustified(4, '0');
        texto += ',' + fracao.left(casas);
    }
    return texto;
}

QString Moeda::TextoPonto() const {
    const int64_t absoluto = std::llabs(bruto);
    return QString("%1%2.%3")
        .arg(bruto < 0 ? "-" : "")
        .arg(absoluto / Escala)
        .arg(absoluto % Escala, 4, 10, QLatin1Char('0'));
}

QString Moeda::TextoRegional() const {
    // Written from the right into one buffer: the places without their trailing zeros, the
    // comma when any is left, the integer digits, the sign.
    std::array<char16_t, 32> texto{};
    qsizetype inicio = texto.size();
    const uint64_t absoluto = bruto < 0 ? 0 - uint64_t(bruto) : uint64_t(bruto);
    uint64_t fracao = absoluto % Escala;
    int casas = 4;
    while (casas > 0 && fracao % 10 == 0) {
        fracao /= 10;
        --casas;
    }
    for (int i = 0; i < casas; ++i, fracao /= 10)
        texto[--inicio] = char16_t(u'0' + fracao % 10);
    if (casas > 0)
        texto[--inicio] = u',';
    uint64_t inteira = absoluto / Escala;
    do {
        texto[--inicio] = char16_t(u'0' + inteira % 10);
        inteira /= 10;
    } while (inteira > 0);
    if (bruto < 0)
        texto[--inicio] = u'-';
    return QString(reinterpret_cast<const QChar *>(texto.data()) + inicio, texto.size() - inicio);
}

Moeda Moeda::operator*(Moeda o) const {
    return DeBruto(DivideParEmpate(__int128(bruto) * o.bruto, Escala));
}

Moeda Moeda::operator/(Moeda o) const {
    if (o.bruto == 0)
        return Moeda();
    return DeBruto(DivideParEmpate(__int128(bruto) * Escala, o.bruto));
}

} // namespace zovi
