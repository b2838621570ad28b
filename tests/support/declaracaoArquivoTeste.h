#pragma once

#include <QString>

namespace zovi::teste {

// A small real-profit declaration for the declaration file: registration sheets 01 to 03, a
// quarterly sheet (12A), a monthly one (11), 23C, two excise-tax establishments with rows in
// 29 to 35, an operation of 39 with its 40, a company of 43 with its 44, sheet 37, sheet 49,
// the fiscal flag strings and a negative amount. Made the current declaration, its sheets in
// IndiceFichas; the program's years set to 2004 and 2005. Returns its key.
qint64 MontaDeclaracaoArquivo(const QString &nomeEmpresarial = "Comercio Exemplo Ltda");

// The rows' values as stored: an amount in ten-thousandths from its text with a point.
qlonglong Valor(const char *texto);

} // namespace zovi::teste
