#pragma once

#include "store/controleDados.h"

#include <optional>

namespace zovi {

// Points a control at the rows of a code table; the discriminator, when given, chooses
// the rows and their order as each table's list needs them.
void VinculaDataTabelaCodigos(ControleDados &controle, const QString &tabela,
                              const std::optional<QString> &discriminador = std::nullopt);
// Every DECLARACAO row.
void VinculaDataTodasDeclaracoes(ControleDados &controle);
// The declarations that may be listed: normal state, not waiting to be deleted.
void VinculaDataDeclaracoesListadas(ControleDados &controle);
// The rows of a per-declaration table that belong to the current declaration.
void VinculaDataTabelaDeclaracao(ControleDados &controle, const QString &tabela);
// The rows of a table whose column equals the value.
void VinculaDataTabelaFiltrada(ControleDados &controle, const QString &tabela,
                               const QString &coluna, const QVariant &valor);

} // namespace zovi
