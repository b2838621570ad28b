#pragma once

#include <QString>
#include <QStringView>

namespace zovi {

// The value field of a sheet's line item in its table: "Linha_" and the item in two digits at
// least ("Linha_05", "Linha_112").
QString CampoDaLinha(int item);

// Whether a field's name starts as a line item's field does ("Linha_", case aside).
bool CampoDeLinha(QStringView nome);

// The item whose field CampoDaLinha names as the name does, case aside; -1 for any other name
// ("Linha_5", "Linha_005" or "Linha_1a").
int ItemDoCampo(QStringView nome);

} // namespace zovi
