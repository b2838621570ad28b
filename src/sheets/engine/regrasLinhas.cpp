#include "sheets/engine/regrasLinhas.h"

#include <QStringList>

namespace zovi {

PeriodoRegras PeriodoDasRegras(const QString &ficha) {
    static const QStringList porTrimestre = {"04A", "04AR", "12A", "14A", "14B",
                                             "15",  "17",   "17R", "18A"};
    static const QStringList porMes = {"11",  "16",  "20",  "21",  "22A", "23A", "23B", "23C",
                                       "23D", "23E", "23G", "23H", "23J", "24",  "25",  "26A",
                                       "27A", "27B", "27C", "27D", "27E", "27G", "27H"};
    if (porTrimestre.contains(ficha))
        return PeriodoRegras::Trimestre;
    if (porMes.contains(ficha))
        return PeriodoRegras::Mes;
    return PeriodoRegras::Nenhum;
}

void ExecutaRegrasLinhas(const QString &, int, int, bool) {}

} // namespace zovi
