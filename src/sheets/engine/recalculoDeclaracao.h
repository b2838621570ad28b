#pragma once

#include "sheets/engine/recalculoEmCurso.h"

#include <QtGlobal>

#include <functional>

namespace zovi {

// Recomputes every calculated sheet of the current declaration without showing it (04 to 18,
// 20 to 27, 30 and 31 under each IPI establishment, 36, 38, 44 under each foreign company, 45
// to 48, 56, 57), in one transaction: each sheet is built and its build saves it with its
// transported values; the walk leaves that data as the build saved it, whatever gravar says
// (-1 for a walk that saves the sheets, another value for one that writes their transported
// values: the build already did both). Clears RecalculandoDeclaracao at its end. False when a
// sheet could not be built or saved (its fault was shown): its stored rows may be stale.
bool Recalcula_Declaracao(int &gravar);

// Sets Va_Lucro_Liquido_Per_Base of every foreign company of the declaration to items 11 plus 14
// of its sheet-44 result row; a company without a result row keeps its value.
void Atualiza_Lucro_Liquido_LE(qint64 declaracao);

// What Recalcula_Declaracao runs in place of its walk: tests put a double there. An empty
// function restores the walk.
using RecalculoDeclaracao = std::function<void(int &gravar)>;
void DefineRecalculoDeclaracao(RecalculoDeclaracao recalculo);

} // namespace zovi
