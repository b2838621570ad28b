#include "sheets/engine/regrasLinhas.h"

#include "sheets/engine/captacaoLinhas.h"

#include <QHash>
#include <QStringList>

namespace zovi {

namespace {

using RegraLinhas = void (*)(const QString &, int, int, bool);

const QHash<QString, RegraLinhas> &RegrasPorFicha() {
    static const QHash<QString, RegraLinhas> regras = {
        {"04A", Regras_Linhas_Ficha04A},  {"04AR", Regras_Linhas_Ficha04A},
        {"11", Regras_Linhas_Ficha11_16}, {"16", Regras_Linhas_Ficha11_16},
        {"12A", Regras_Linhas_Ficha12A},  {"14A", Regras_Linhas_Ficha14A},
        {"14B", Regras_Linhas_Ficha14B},  {"15", Regras_Linhas_Ficha15},
        {"17", Regras_Linhas_Ficha17},    {"17R", Regras_Linhas_Ficha17},
        {"18A", Regras_Linhas_Ficha18A},  {"20", Regras_Linhas_Ficha20},
        {"21", Regras_Linhas_Ficha21},    {"22A", Regras_Linhas_Ficha22A},
        {"24", Regras_Linhas_Ficha24},    {"25", Regras_Linhas_Ficha25},
        {"26A", Regras_Linhas_Ficha26A},  {"23A", Regras_Linhas_Ficha23A},
        {"23B", Regras_Linhas_Ficha23B},  {"23C", Regras_Linhas_Ficha23C},
        {"23D", Regras_Linhas_Ficha23D},  {"23E", Regras_Linhas_Ficha23E},
        {"23G", Regras_Linhas_Ficha23G},  {"23H", Regras_Linhas_Ficha23H},
        {"23J", Regras_Linhas_Ficha23J},  {"27A", Regras_Linhas_Ficha27A},
        {"27B", Regras_Linhas_Ficha27B},  {"27C", Regras_Linhas_Ficha27C},
        {"27D", Regras_Linhas_Ficha27D},  {"27E", Regras_Linhas_Ficha27E},
        {"27G", Regras_Linhas_Ficha27G},  {"27H", Regras_Linhas_Ficha27H},
    };
    return regras;
}

// A sheet's rules and the period they go by.
struct RegrasDaFicha {
    RegraLinhas regra = nullptr;
    PeriodoRegras periodo = PeriodoRegras::Nenhum;
};

RegrasDaFicha BuscaRegras(const QString &ficha) {
    static const QStringList porTrimestre = {"04A", "04AR", "12A", "14A", "14B",
                                             "15",  "17",   "17R", "18A"};
    RegrasDaFicha r;
    r.regra = RegrasPorFicha().value(ficha);
    if (r.regra)
        r.periodo = porTrimestre.contains(ficha) ? PeriodoRegras::Trimestre : PeriodoRegras::Mes;
    return r;
}

RegrasDaFicha RegrasDe(const QString &ficha) {
    return BuscaRegras(ficha);
}

} // namespace

PeriodoRegras PeriodoDasRegras(const QString &ficha) {
    return RegrasDe(ficha).periodo;
}

void ExecutaRegrasLinhas(const QString &ficha, int periodo, int colunaGrade, bool semCalculo) {
    if (const RegraLinhas regra = RegrasDe(ficha).regra) {
        regra(ficha, periodo, colunaGrade, semCalculo);
        GuardaEstadoDaColuna(colunaGrade);
    }
}

} // namespace zovi
