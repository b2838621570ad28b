#include "sheets/engine/calculosTransportes.h"

#include "sheets/engine/criticasGenericas.h"
#include "sheets/engine/estadoFicha.h"
#include "sheets/engine/gravacaoFicha.h"
#include "sheets/engine/percursoFichas.h"

namespace zovi {

namespace {
constexpr int ProgressoCompleto = 100;
} // namespace

bool Executa_Calculos_Transportes(Progresso &progresso) {
    struct Completa {
        Progresso &progresso;
        ~Completa() { progresso.DefineValor(ProgressoCompleto); }
    } completa{progresso};
    return PercorreFichas(
        PercursoFichas::Verificacao,
        [](FichaEmMontagem &montagem, const QString &ficha) {
            Grava_Ficha(montagem, ficha);
            Criticas_Genericas(montagem, ficha);
        },
        [&progresso](int feitas, int total) {
            progresso.DefineValor(feitas * ProgressoCompleto / total);
        });
}

} // namespace zovi
