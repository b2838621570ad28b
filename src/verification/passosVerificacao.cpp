#include "verification/passosVerificacao.h"

#include "store/declaracaoCorrente.h"
#include "verification/comercioExterior.h"
#include "verification/fichasCadastrais.h"
#include "verification/fichasIPI.h"
#include "verification/fichasLista.h"
#include "verification/fichasSocios.h"
#include "verification/limitesLegais.h"

namespace zovi {

namespace {
// A check of one step.
std::function<void(Progresso &)> Sem(void (*rotina)()) {
    return [rotina](Progresso &) { rotina(); };
}

std::vector<PassoVerificacao> MontaPassos() {
    using C = CondicaoPasso;
    return {
        {"VerificaFicha01", Sem(VerificaFicha01), C::Sempre},
        {"VerificaFicha02", Sem(VerificaFicha02), C::Sempre},
        {"VerificaFicha03", Sem(VerificaFicha03), C::Sempre},
        {"VerificaLimitesLegais", VerificaLimitesLegais, C::Sempre, PartesLimitesLegais},
        {"VerificaFicha37", Sem(VerificaFicha37), C::SituacaoNormal},
        {"VerificaFicha39_41",
         [](Progresso &) {
             VerificaFicha39_41("39");
             VerificaFicha39_41("41");
         },
         C::Sempre},
        {"VerificaFicha40_42",
         [](Progresso &) {
             VerificaFicha40_42("40");
             VerificaFicha40_42("42");
         },
         C::Sempre},
        {"VerificaFicha43", Sem(VerificaFicha43), C::Sempre},
        {"VerificaFicha49", Sem(VerificaFicha49), C::Sempre},
        {"VerificaFicha50", Sem(VerificaFicha50), C::Sempre},
        {"VerificaFicha52", Sem(VerificaFicha52), C::SituacaoEspecial},
        {"VerificaFicha53", Sem(VerificaFicha53), C::SituacaoNormal},
        {"VerificaFicha51", Sem(VerificaFicha51), C::SituacaoNormalTributada},
        {"VerificaFicha54", Sem(VerificaFicha54), C::Sempre},
        {"VerificaFicha55", Sem(VerificaFicha55), C::Sempre},
        {"VerificaFicha19", Sem(VerificaFicha19), C::Sempre},
        {"VerificaFichasIPI", Sem(VerificaFichasIPI), C::Sempre},
    };
}
} // namespace

std::vector<PassoVerificacao> &PassosVerificacao() {
    static std::vector<PassoVerificacao> passos = MontaPassos();
    return passos;
}

bool PassoAplicavel(CondicaoPasso condicao) {
    const bool normal = RegDeclaracao.In_Situacao_Declaracao == "0";
    switch (condicao) {
    case CondicaoPasso::Sempre:
        return true;
    case CondicaoPasso::SituacaoNormal:
        return normal;
    case CondicaoPasso::SituacaoEspecial:
        return RegDeclaracao.In_Situacao_Declaracao == "1";
    case CondicaoPasso::SituacaoNormalTributada:
        return normal && RegDeclaracao.In_Forma_Tributacao != "6" &&
               RegDeclaracao.In_Forma_Tributacao != "7";
    }
    return false;
}

} // namespace zovi
