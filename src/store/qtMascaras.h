#pragma once

#include <QString>

class QLineEdit;

namespace zovi {

// Shows a stored CPF or CNPJ with the input mask that fits its trimmed length (14 CNPJ, 11
// CPF); any other length leaves the field's mask and value alone.
void MascaraCnpjCpf(const QString &texto, QLineEdit *campo);

// The field's value without the separators of its input mask (the digits of a masked CPF or
// CNPJ); the text as it stands when the field has no mask.
QString TextoSemMascara(const QLineEdit *campo);

} // namespace zovi
