#pragma once

#include <QString>
#include <QVariant>

#include <cstdint>
#include <optional>

namespace zovi {

// Fixed-point amount with four decimal places, held as a 64-bit count of ten-thousandths.
class Moeda {
public:
    static constexpr int64_t Escala = 10000;

    constexpr Moeda() = default;
    static constexpr Moeda DeBruto(int64_t decimilesimos) {
        Moeda m;
        m.bruto = decimilesimos;
        return m;
    }
    static constexpr Moeda DeInteiro(int64_t unidades) { return DeBruto(unidades * Escala); }
    // Rounds half to even at the fourth decimal place.
    static Moeda DeDouble(double valor);
    // pt-BR text: "1.234.567,89", "-10,5", "12": an optional sign, the whole part plain or in
    // thousands groups of three after ".", one "," before the decimals, ASCII digits; blanks
    // trimmed. Anything else ("1.5", "1,2.5", "12,345.67") is refused.
    static std::optional<Moeda> DeTexto(const QString &texto);
    // Plain decimal text with a point, as stored in data files: "1234.56"; anything else refused.
    static std::optional<Moeda> DeTextoPonto(const QString &texto);
    // A stored value: integers are ten-thousandths; Null is zero.
    static Moeda DeVariant(const QVariant &valor);

    constexpr int64_t Bruto() const { return bruto; }
    double ParaDouble() const { return double(bruto) / Escala; }
    QVariant ParaVariant() const { return QVariant(qlonglong(bruto)); }

    // Rounds half away from zero to the given places (0 to 4).
    Moeda Arredonda(int casas) const;
    // pt-BR text with thousands separators, rounded half away from zero: "1.234.567,89".
    QString Formata(int casas = 2, bool separaMilhares = true) const;
    // Plain decimal text with a point and four places: "-1234.5600".
    QString TextoPonto() const;
    // pt-BR text of an amount without thousands separators and with only the decimals it needs:
    // "1234,5", "-0,0001", "10".
    QString TextoRegional() const;

    constexpr Moeda operator-() const { return DeBruto(-bruto); }
    constexpr Moeda operator+(Moeda o) const { return DeBruto(bruto + o.bruto); }
    constexpr Moeda operator-(Moeda o) const { return DeBruto(bruto - o.bruto); }
    Moeda &operator+=(Moeda o) {
        bruto += o.bruto;
        return *this;
    }
    Moeda &operator-=(Moeda o) {
        bruto -= o.bruto;
        return *this;
    }
    // Products and quotients keep four places, rounding half to even; a zero divisor gives 0.
    Moeda operator*(Moeda o) const;
    Moeda operator/(Moeda o) const;
    constexpr auto operator<=>(const Moeda &) const = default;
    constexpr bool EhZero() const { return bruto == 0; }

private:
    int64_t bruto = 0;
};

// a / b rounded to the nearest integer, a half to the even neighbour; b is not zero.
__int128 DivideParEmpate(__int128 a, __int128 b);

// The amounts a declaration holds, those that fit the file's 14-character field:
// -99.999.999.999,99 to 999.999.999.999,99.
inline constexpr Moeda MinimoValor = Moeda::DeBruto(-999999999999900);
inline constexpr Moeda MaximoValor = Moeda::DeBruto(9999999999999900);
constexpr bool ValorNaFaixa(Moeda valor) {
    return valor >= MinimoValor && valor <= MaximoValor;
}

} // namespace zovi
