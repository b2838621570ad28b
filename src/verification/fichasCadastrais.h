#pragma once

#include <QString>

namespace zovi {

// Checks of the registration sheets of the open declaration: 01 and 02 on its DECLARACAO row,
// 03 on its representative and accountant, 52 on the successor companies.
void VerificaFicha01();
void VerificaFicha02();
void VerificaFicha03();
void VerificaFicha52();

// Empty for a period date DDMM with a day that the month has (February up to 29); otherwise
// " Data inválida.".
QString ValidaDataPeriodo(const QString &data);

} // namespace zovi
