#pragma once

#include <QString>
#include <QStringList>

namespace zovi {

// The units of the receipt dialog: "A:" and "B:" for the removable volumes ready now, then the
// program's drive when "Declaracoes Gravadas" exists in the program folder.
QStringList UnidadesRecibo();

// The first of "A:" and "B:" whose volume answers; "C:" when none does.
QString PrimeiraUnidadeDisponivel();

// Ok of the receipt dialog on a diskette unit, by ModoRecibo: "Tolvex" hands the unit's first
// declaration file to the transmission unchecked; "Recibo" checks it and reads its receipt
// (LerRecibo), or says why not.
void ExecutaReciboDisquete(const QString &unidade);

} // namespace zovi
