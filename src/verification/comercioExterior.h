#pragma once

#include <QString>

namespace zovi {

// Checks of the foreign-trade operations (sheet "39" exports, "41" imports) and of their
// counterparties ("40", "42") of the open declaration.
void VerificaFicha39_41(const QString &ficha);
void VerificaFicha40_42(const QString &ficha);

// "Bens", "Serviços", "Direitos", "Operações Financeiras", "Não Especificadas" for "1" to "5".
QString TextoTipoOperacao(const QString &tipo);

} // namespace zovi
