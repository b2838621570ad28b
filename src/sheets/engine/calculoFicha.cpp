#include "sheets/engine/calculoFicha.h"

namespace zovi {

void Calcula_Transportes_Ficha(const QString &) {}

void Calcula_Totais_Ficha(const QString &, int) {}

} // namespace zovi
