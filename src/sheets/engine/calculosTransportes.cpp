#include "sheets/engine/calculosTransportes.h"

namespace zovi {

void Executa_Calculos_Transportes(Progresso &progresso) {
    progresso.DefineValor(100);
}

} // namespace zovi
