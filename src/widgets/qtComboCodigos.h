#pragma once

#include <QString>

class QComboBox;

namespace zovi {

class ControleDados;

// A combo over a code table: it lists one column of the control's rows and answers with the
// code column of the chosen row.
void VinculaComboCodigos(QComboBox *combo, ControleDados *controle, const QString &colunaLista,
                         const QString &colunaCodigo);
// The code of the chosen row; "" when none is chosen.
QString CodigoCombo(const QComboBox *combo);
// Chooses the row of the code; false (and no row chosen) when the list lacks it.
bool SelecionaCodigoCombo(QComboBox *combo, const QString &codigo);

} // namespace zovi
