#include "declarations/existenciaDeclaracao.h"

namespace zovi {

bool TestaExistenciaDeclaracao() {
    return false;
}

} // namespace zovi
