#include "sheets/engine/recalculoDeclaracao.h"

#include "sheets/engine/percursoFichas.h"
#include "sheets/engine/registrosFicha.h"
#include "store/transportes.h"

namespace zovi {

namespace {

RecalculoDeclaracao recalculoInstalado;

constexpr int GravaFichas = -1;

// Every calculated sheet rebuilt (each build saves it), then saved again or its transported
// values written again.
void RecalculaFichas(int &gravar) {
    PercorreFichas(PercursoFichas::Recalculo, [&gravar](const QString &ficha) {
        if (gravar == GravaFichas)
            Grava_Ficha(ficha);
        else
            GravaTransportes(ficha);
    });
}

} // namespace

void Recalcula_Declaracao(int &gravar) {
    // The flag never outlives the walk, even one that an error ends.
    struct Limpa {
        ~Limpa() { RecalculandoDeclaracao = false; }
    } limpa;
    if (recalculoInstalado)
        recalculoInstalado(gravar);
    else
        RecalculaFichas(gravar);
}

void DefineRecalculoDeclaracao(RecalculoDeclaracao recalculo) {
    recalculoInstalado = std::move(recalculo);
}

} // namespace zovi
