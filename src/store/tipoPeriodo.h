#pragma once

#include <QString>
#include <QStringView>

namespace zovi {

// The period type of a sheet, as the dictionary's In_Mensal_Trimestral_Anual and the engine's
// table of grid sheets give it. Its letters are read here and nowhere else.
class Periodicidade {
public:
    enum Tipo : unsigned char {
        Nenhuma,     // any other text: no periods
        Mensal,      // "M": a column and a row per month
        MensalD,     // "D": columns per month, no blank rows
        MensalDM,    // "DM": columns per month, no blank rows
        Trimestral,  // "T": a row per quarter
        Anual,       // "A": one row, under quarter 4
        PorApuracao, // "TA": annual under annual assessment, else quarterly
        Geral,       // "G": one annual presentation, no blank rows
    };

    constexpr Periodicidade(Tipo tipo = Nenhuma) : tipo(tipo) {}
    // Reads the letters, in either case; unknown letters are Nenhuma.
    Periodicidade(QStringView letras);
    Periodicidade(const QString &letras) : Periodicidade(QStringView(letras)) {}
    Periodicidade(const char *letras) : Periodicidade(QString::fromLatin1(letras)) {}

    constexpr bool operator==(const Periodicidade &) const = default;
    constexpr Tipo Valor() const { return tipo; }

    // The grid's columns are months ("M", "D", "DM").
    constexpr bool ColunasPorMes() const {
        return tipo == Mensal || tipo == MensalD || tipo == MensalDM;
    }
    // The rows are by quarter, an annual row under quarter 4 ("T", "A", "TA").
    constexpr bool LinhasPorTrimestre() const {
        return tipo == Trimestral || tipo == Anual || tipo == PorApuracao;
    }
    // The rows are by month ("M").
    constexpr bool LinhasPorMes() const { return tipo == Mensal; }
    // A declaration gets blank rows of the sheet: by quarter or by month.
    constexpr bool ComLinhasEmBranco() const { return LinhasPorTrimestre() || LinhasPorMes(); }
    // The period column of the sheet's table.
    QString ColunaPeriodo() const;
    // The type a grid takes under the declaration's assessment: "TA" is annual under annual
    // assessment, else quarterly; every other type is itself.
    constexpr Periodicidade NaApuracao(bool apuracaoAnual) const {
        if (tipo != PorApuracao)
            return *this;
        return apuracaoAnual ? Anual : Trimestral;
    }
    // Shown as one annual column: "A" and "G" always, under annual assessment every type
    // that is neither quarterly ("T") nor by month.
    constexpr bool UmaColunaAnual(bool apuracaoAnual) const {
        return tipo == Anual || tipo == Geral ||
               (apuracaoAnual && tipo != Trimestral && !ColunasPorMes());
    }

private:
    Tipo tipo;
};

} // namespace zovi
