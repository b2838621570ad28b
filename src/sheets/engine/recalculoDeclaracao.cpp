#include "sheets/engine/recalculoDeclaracao.h"

#include "sheets/engine/percursoFichas.h"
#include "sheets/engine/registrosFicha.h"
#include "store/consulta.h"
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
    if (recalculoInstalado) {
        recalculoInstalado(gravar);
        return;
    }
    // One commit for the whole walk, not one per sheet.
    ExecutaEmEtapasIsoladas([&gravar] { RecalculaFichas(gravar); });
}

void Atualiza_Lucro_Liquido_LE(qint32 declaracao) {
    ExecutaComando("UPDATE LE_LUCROS_EXTERIOR SET Va_Lucro_Liquido_Per_Base = "
                   "(SELECT coalesce(r.Linha_11, 0) + coalesce(r.Linha_14, 0) "
                   "FROM LE_LUCROS_EXTERIOR_RESULTADO_EXERCICIO r "
                   "WHERE r.In_Seq_Empresa = LE_LUCROS_EXTERIOR.In_Seq_Empresa LIMIT 1) "
                   "WHERE In_Declaracao = ? AND EXISTS (SELECT 1 FROM "
                   "LE_LUCROS_EXTERIOR_RESULTADO_EXERCICIO r "
                   "WHERE r.In_Seq_Empresa = LE_LUCROS_EXTERIOR.In_Seq_Empresa)",
                   {declaracao});
}

void DefineRecalculoDeclaracao(RecalculoDeclaracao recalculo) {
    recalculoInstalado = std::move(recalculo);
}

} // namespace zovi
