#include "sheets/engine/recalculoDeclaracao.h"

namespace zovi {

namespace {
RecalculoDeclaracao recalculoInstalado;
} // namespace

void Recalcula_Declaracao(int &gravar) {
    // The flag never outlives the walk, even one that an error ends.
    struct Limpa {
        ~Limpa() { RecalculandoDeclaracao = false; }
    } limpa;
    if (recalculoInstalado)
        recalculoInstalado(gravar);
}

void DefineRecalculoDeclaracao(RecalculoDeclaracao recalculo) {
    recalculoInstalado = std::move(recalculo);
}

} // namespace zovi
