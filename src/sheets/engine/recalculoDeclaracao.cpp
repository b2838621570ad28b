#include "sheets/engine/recalculoDeclaracao.h"

#include "sheets/engine/percursoFichas.h"
#include "store/consulta.h"

namespace zovi {

namespace {

RecalculoDeclaracao recalculoInstalado;

// Every calculated sheet rebuilt; each build saves the sheet with its transported values, which
// the walk leaves as the build saved them. False after a sheet's fault.
bool RecalculaFichas() {
    return PercorreFichas(PercursoFichas::Recalculo, [](FichaEmMontagem &, const QString &) {});
}

} // namespace

bool Recalcula_Declaracao(int &gravar) {
    // The flag never outlives the walk, even one that an error ends.
    struct Limpa {
        ~Limpa() { RecalculandoDeclaracao = false; }
    } limpa;
    if (recalculoInstalado) {
        recalculoInstalado(gravar);
        return true;
    }
    // One commit for the whole walk, not one per sheet.
    bool semFalhas = true;
    ExecutaEmEtapasIsoladas([&semFalhas] { semFalhas = RecalculaFichas(); });
    return semFalhas;
}

void Atualiza_Lucro_Liquido_LE(qint64 declaracao) {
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
