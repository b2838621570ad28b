#pragma once

#include "store/moeda.h"

#include <QString>

#include <functional>
#include <optional>

namespace zovi {

struct FichaEmMontagem;

// The coded calculation rules ("#F20   I28"): the value of one item of the sheet being built in
// one grid column, chosen by the rule's sheet code ("F20") and item; 0 for a code or item
// without a rule. Faults go to the caller (Avalia_Formula).
Moeda Calcula_Regra_Codificada(const FichaEmMontagem &montagem, const QString &codigo, int item,
                               int colunaGrade, const QString &ficha);

// The grid column of the sheet being built that a coded rule computes, and the readings the
// rules share.
class ColunaRegra {
public:
    ColunaRegra(const FichaEmMontagem &montagem, int colunaGrade, QString ficha)
        : montagem(montagem), coluna(colunaGrade), ficha(std::move(ficha)) {}

    // [n]: strictly read, an empty or non-numeric cell is a fault.
    Moeda operator[](int item) const;
    // lenient [n]: empty or non-numeric text counts 0.
    Moeda Brando(int item) const;
    // [n other]: the other value column of the same period, on sheets with two.
    Moeda Outra(int item) const;
    Moeda BrandoOutra(int item) const;
    // [n previous]: the same value column of the previous period.
    Moeda Anterior(int item) const;
    // The item's cell holds no text at all.
    bool Vazio(int item) const;

    // Value column 1 (even grid columns) or 2, on sheets with two.
    int ColunaValor() const { return coluna % 2 == 0 ? 1 : 2; }
    int ColunaOutra() const { return ColunaValor() == 1 ? coluna + 1 : coluna - 1; }
    int Mes() const;
    int Trimestre() const;
    // The month on monthly sheets, otherwise the quarter.
    int Periodo() const;

    const FichaEmMontagem &montagem;
    int coluna;
    QString ficha;
};

// The rules of the PIS/Pasep and Cofins sheets (codes "F20" to "F27G"); none for other codes.
std::optional<Moeda> Calcula_Regra_PisCofins(const QString &codigo, int item, const ColunaRegra &c);

// The PIS/Pasep and Cofins rule that a code and item choose, found once for every column it
// computes: Calcula_Regra_PisCofins is finding it and computing it.
class RegraPisCofins {
public:
    RegraPisCofins(const QString &codigo, int item);
    std::optional<Moeda> Calcula(const ColunaRegra &c) const;

private:
    enum class Forma {
        Outras, // a code of other rules
        Zero,
        TaxaFixa,    // base × rate of the value column, when the base is positive
        TaxaMensal,  // base × rate of the month
        Cofins26A,   // 26A item 25
        SaldoPis,    // 20 item 28
        SaldoCofins, // 24 item 28
        SaldoCredor, // 20 and 24 item 33
        Apurado21,   // 21 item 36
        Apurado25,   // 25 item 34
    };
    Forma forma = Forma::Outras;
    int base = 0;
    // The fixed rates by value column, or the monthly ones: to April, May to July, from August.
    Moeda taxas[3];
};

// A coded rule as its code and item choose it, found once (a compiled formula keeps it):
// computing it is Calcula_Regra_Codificada with that code and item.
class RegraCodificada {
public:
    RegraCodificada(const QString &codigo, int item);
    Moeda Calcula(const FichaEmMontagem &montagem, int colunaGrade, const QString &ficha) const;

private:
    int item;
    RegraPisCofins pisCofins;
    const std::function<Moeda(const ColunaRegra &, int)> *regraIR = nullptr;
};

} // namespace zovi
