#pragma once

#include "store/moeda.h"

#include <QString>
#include <QVariant>

#include <optional>

namespace zovi {

// The display patterns through which registration numbers, dates, amounts and percentages are
// shown everywhere. "@" takes one character of the text; in number patterns "#" is an optional
// digit, "0" a required one, "," the thousands separator, "." the decimal separator (shown as
// "." and "," in the pt-BR form) and "\" makes the next character stand for itself.
namespace Mascara {
inline const QString CNPJ = "@@.@@@.@@@/@@@@-@@";
inline const QString CPF = "@@@.@@@.@@@-@@";
inline const QString Data = "@@/@@/@@@@";
inline const QString NCM = "@@@@.@@.@@";
inline const QString ReciboRetificada = "@@.@@.@@.@@.@@-@@";
inline const QString Valor = "###,###,###,##0.00";
inline const QString Quantidade = "#,###,###,##0";
inline const QString Percentual = "##0.00 \\ \\%";
inline const QString Inteiro = "##0";
} // namespace Mascara

// Input masks of the masked input fields ("9" takes one digit).
namespace MascaraEntrada {
inline const QString CNPJ = "99\\.999\\.999\\/9999\\-99";
inline const QString CPF = "999\\.999\\.999\\-99";
} // namespace MascaraEntrada

// A display pattern as read and analysed, kept by its text for the run: the same one for the
// same text.
struct MascaraLida;
const MascaraLida &LidaDaMascara(const QString &mascara);
// Whether the pattern's text has a "%".
bool TemPorcento(const MascaraLida &mascara);

// A pattern's analysis kept beside its text by what holds the text: found by the text at its first
// use and again when the text is another. Not part of the holder's value: any two are equal.
class MascaraLidaJunto {
public:
    const MascaraLida &De(const QString &texto) const;
    // The analysis of the text the holder is given, found by the one that gives it: De then
    // finds it without a look-up (and looks up as ever when the text is another).
    void Junta(const MascaraLida &analise) const { lida = &analise; }
    bool operator==(const MascaraLidaJunto &) const { return true; }

private:
    mutable const MascaraLida *lida = nullptr;
};

// Shows a value through a display pattern, as the standard text-format operation does:
// - a pattern with "@" fills the text into the "@" places from the right, blanks for missing
//   characters on the left; characters beyond the places come first;
// - a number pattern shows a number (an integer, a double, a Moeda, or pt-BR text such as
//   "1234,5") rounded half away from zero; an empty value gives "" and text that is not a
//   number is shown as it is.
// Each pattern is read once and kept by its text for the run.
QString FormataMascara(const QVariant &valor, const QString &mascara);

// An amount as FormataMascara shows it through the pattern, with the number that text reads as
// (Moeda::DeTexto; none when it is no pt-BR number).
struct MoedaMostrada {
    QString texto;
    std::optional<Moeda> numero;
};
MoedaMostrada FormataMoeda(Moeda valor, const QString &mascara);
MoedaMostrada FormataMoeda(Moeda valor, const MascaraLida &mascara);

// FormataMoeda's number known without its text, where the text is sure to be a pt-BR number with
// an integer digit ("-,5" has none): a number pattern without literals or percent, an amount of
// at most 14 integer digits. It is then the amount rounded to the places the pattern shows.
// None where only the text tells.
std::optional<Moeda> LeituraSemTexto(Moeda valor, const QString &mascara);
std::optional<Moeda> LeituraSemTexto(Moeda valor, const MascaraLida &mascara);

// A registration number by its trimmed length: 11 through the CPF pattern, 14 through the
// CNPJ pattern; any other length unchanged.
QString FormataCpfCnpj(const QString &numero);

} // namespace zovi
