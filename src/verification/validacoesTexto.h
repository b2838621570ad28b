#pragma once

#include <QString>

namespace zovi {

// Empty for a valid CNPJ (14 digits, not all zero, both check digits); otherwise a non-empty
// text.
QString ValidaCNPJTexto(const QString &texto);

// Both check digits of an 11-character CPF; nothing else is tested.
bool ValidaDigitosCPF(const QString &texto);

// Every character a digit; true for the empty text.
bool SomenteAlgarismos(const QString &texto);

// Empty for a real date DDMMAAAA; otherwise "Data ausente.", "Dia inválido." or
// "Data inválida.".
QString ValidaDataTexto(const QString &texto);

} // namespace zovi
