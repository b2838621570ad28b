#include "store/moeda.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>

namespace zovi {

namespace {
constexpr int64_t Potencia10[] = {1, 10, 100, 1000, 10000};

bool Digito(char16_t c) {
    return c >= u'0' && c <= u'9';
}

// A number checked and read in one pass: an optional sign, the whole part plain or (with a
// thousands separator) in groups of three after one to three digits, and an optional decimal
// part after one separator; ASCII digits only, at least one of them. At most 14 integer digits
// are taken; five places are kept, the fifth rounding half to even at the fourth with any later
// digit as a sticky flag (10^14 * 10^5 still fits an unsigned 64-bit count). Without a
// thousands separator, milhares is 0.
std::optional<Moeda> LeNumero(QStringView texto, char16_t decimal, char16_t milhares) {
    constexpr int MaximoInteiros = 14;
    constexpr int CasasLidas = 5;
    constexpr int DigitosPorGrupo = 3;
    const char16_t *p = texto.utf16();
    const char16_t *const fim = p + texto.size();
    bool negativo = false;
    if (p < fim && (*p == u'-' || *p == u'+')) {
        negativo = *p == u'-';
        ++p;
    }
    if (p == fim || !(Digito(*p) || (*p == decimal && p + 1 < fim && Digito(p[1]))))
        return std::nullopt;
    uint64_t valor = 0;
    int inteiros = 0;
    const auto soma = [&](char16_t c) {
        valor = valor * 10 + (c - u'0');
        return ++inteiros <= MaximoInteiros;
    };
    const char16_t *const inicio = p;
    for (; p < fim && Digito(*p); ++p)
        if (!soma(*p))
            return std::nullopt;
    if (milhares != 0 && p < fim && *p == milhares) {
        if (p - inicio > DigitosPorGrupo)
            return std::nullopt;
        while (p < fim && *p == milhares) {
            if (fim - p <= DigitosPorGrupo)
                return std::nullopt;
            for (int k = 1; k <= DigitosPorGrupo; ++k)
                if (!Digito(p[k]) || !soma(p[k]))
                    return std::nullopt;
            p += DigitosPorGrupo + 1;
        }
        if (p < fim && Digito(*p))
            return std::nullopt;
    }
    int casas = 0;
    bool restoNaoNulo = false;
    if (p < fim) {
        if (*p != decimal)
            return std::nullopt;
        for (++p; p < fim; ++p) {
            if (!Digito(*p))
                return std::nullopt;
            if (casas < CasasLidas) {
                valor = valor * 10 + (*p - u'0');
                ++casas;
            } else if (*p != u'0') {
                restoNaoNulo = true;
            }
        }
    }
    for (; casas < CasasLidas; ++casas)
        valor *= 10;
    uint64_t q = valor / 10;
    const unsigned ultimo = unsigned(valor % 10);
    if (ultimo > 5 || (ultimo == 5 && (restoNaoNulo || (q & 1))))
        ++q;
    return Moeda::DeBruto(negativo ? -int64_t(q) : int64_t(q));
}

// The text without blanks at either end; most texts read have none, and are not searched.
QStringView Aparado(const QString &texto) {
    if (!texto.isEmpty() && !texto.front().isSpace() && !texto.back().isSpace())
        return texto;
    return QStringView(texto).trimmed();
}

} // namespace

__int128 DivideParEmpate(__int128 a, __int128 b) {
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
    return q;
}

Moeda Moeda::DeDouble(double valor) {
    return DeBruto(static_cast<int64_t>(std::nearbyint(valor * double(Escala))));
}

std::optional<Moeda> Moeda::DeTexto(const QString &texto) {
    return LeNumero(Aparado(texto), u',', u'.');
}

std::optional<Moeda> Moeda::DeTextoPonto(const QString &texto) {
    return LeNumero(Aparado(texto), u'.', 0);
}

Moeda Moeda::DeVariant(const QVariant &valor) {
    // Stored amounts come mostly as 64-bit integers: read without a conversion.
    if (valor.metaType() == QMetaType::fromType<qlonglong>() && !valor.isNull())
        return DeBruto(valor.value<qlonglong>());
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
    return DeBruto(int64_t(DivideParEmpate(__int128(bruto) * o.bruto, Escala)));
}

Moeda Moeda::operator/(Moeda o) const {
    if (o.bruto == 0)
        return Moeda();
    return DeBruto(int64_t(DivideParEmpate(__int128(bruto) * Escala, o.bruto)));
}

} // namespace zovi
