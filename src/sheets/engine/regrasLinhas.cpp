/*
 * Finds the line rules of a sheet by its code and runs them for one grid column. A single table
 * gives both the rule function and the kind of period it takes, so a caller can ask
 * PeriodoDasRegras which number to pass before calling ExecutaRegrasLinhas. A code without an
 * entry has period Nenhum, and running it does nothing.
 */
#include "sheets/engine/regrasLinhas.h"

#include "sheets/engine/captacaoLinhas.h"

#include <QHash>

namespace zovi {

namespace {

using RegraLinhas = void (*)(FichaEmMontagem &, const QString &, int, int, bool);

// A sheet's rules and the period they go by.
struct RegrasDaFicha {
    // These defaults are what a lookup of an unlisted code returns, so they must keep meaning "no
    // rules".
    RegraLinhas regra = nullptr;
    PeriodoRegras periodo = PeriodoRegras::Nenhum;
};

// Looked up for every period column of a walk: rules and period in one entry.
const QHash<QString, RegrasDaFicha> &RegrasPorFicha() {
    constexpr PeriodoRegras T = PeriodoRegras::Trimestre;
    constexpr PeriodoRegras M = PeriodoRegras::Mes;
    // Built once, on first use. T or M must match what the function reads: its period is a plain
    // int, so the compiler would not notice a month passed as a quarter. Codes that share a
    // function, such as 17 and 17R, still reach it as its ficha argument.
    static const QHash<QString, RegrasDaFicha> regras = {
        {"04A", {Regras_Linhas_Ficha04A, T}},  {"04AR", {Regras_Linhas_Ficha04A, T}},
        {"11", {Regras_Linhas_Ficha11_16, M}}, {"16", {Regras_Linhas_Ficha11_16, M}},
        {"12A", {Regras_Linhas_Ficha12A, T}},  {"14A", {Regras_Linhas_Ficha14A, T}},
        {"14B", {Regras_Linhas_Ficha14B, T}},  {"15", {Regras_Linhas_Ficha15, T}},
        {"17", {Regras_Linhas_Ficha17, T}},    {"17R", {Regras_Linhas_Ficha17, T}},
        {"18A", {Regras_Linhas_Ficha18A, T}},  {"20", {Regras_Linhas_Ficha20, M}},
        {"21", {Regras_Linhas_Ficha21, M}},    {"22A", {Regras_Linhas_Ficha22A, M}},
        {"24", {Regras_Linhas_Ficha24, M}},    {"25", {Regras_Linhas_Ficha25, M}},
        {"26A", {Regras_Linhas_Ficha26A, M}},  {"23A", {Regras_Linhas_Ficha23A, M}},
        {"23B", {Regras_Linhas_Ficha23B, M}},  {"23C", {Regras_Linhas_Ficha23C, M}},
        {"23D", {Regras_Linhas_Ficha23D, M}},  {"23E", {Regras_Linhas_Ficha23E, M}},
        {"23G", {Regras_Linhas_Ficha23G, M}},  {"23H", {Regras_Linhas_Ficha23H, M}},
        {"23J", {Regras_Linhas_Ficha23J, M}},  {"27A", {Regras_Linhas_Ficha27A, M}},
        {"27B", {Regras_Linhas_Ficha27B, M}},  {"27C", {Regras_Linhas_Ficha27C, M}},
        {"27D", {Regras_Linhas_Ficha27D, M}},  {"27E", {Regras_Linhas_Ficha27E, M}},
        {"27G", {Regras_Linhas_Ficha27G, M}},  {"27H", {Regras_Linhas_Ficha27H, M}},
    };
    return regras;
}

RegrasDaFicha RegrasDe(const QString &ficha) {
    return RegrasPorFicha().value(ficha);
}

} // namespace

PeriodoRegras PeriodoDasRegras(const QString &ficha) {
    return RegrasDe(ficha).periodo;
}

void ExecutaRegrasLinhas(FichaEmMontagem &montagem, const QString &ficha, int periodo,
                         int colunaGrade, bool semCalculo) {
    if (const RegraLinhas regra = RegrasDe(ficha).regra) {
        regra(montagem, ficha, periodo, colunaGrade, semCalculo);
        // Runs also when the rule returned at once because IniciaRegras refused the column, but
        // not when the rule throws.
        GuardaEstadoDaColuna(montagem, colunaGrade);
    }
}

} // namespace zovi
