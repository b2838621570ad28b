#pragma once

#include <QString>

// Stand-ins for the change of characteristics and the engine's whole
// recalculation until their own modules are in the tree.
namespace zovi {

inline bool RecalculandoDeclaracao = false;
void Recalcula_Declaracao(bool grava);
void AlteraCaracteristicasDeclaracao(int operacao, qint32 existente,
                                     const QString &caracteristicasExistente, qint32 nova,
                                     const QString &caracteristicasNova);

} // namespace zovi
