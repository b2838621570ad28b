#include "verification/passosVerificacao.h"

#include "store/declaracaoCorrente.h"
#include "verification/fichasCadastrais.h"
#include "verification/fichasLista.h"
#include "verification/limitesLegais.h"

namespace zovi {

namespace {
constexpr int SemProgresso = -1;

// A check that does not move the progress bar.
std::function<void(Progresso &)> Sem(void (*rotina)()) {
    return [rotina](Progresso &) { rotina(); };
}

std::vector<PassoVerificacao> MontaPassos() {
    using C = CondicaoPasso;
    // Each check is plugged in here once the fully filled test declaration passes it; a step
    // without a routine is skipped.
    return {
        {"VerificaFicha01", {}, C::Sempre, SemProgresso},
        {"VerificaFicha02", {}, C::Sempre, SemProgresso},
        {"VerificaFicha03", {}, C::Sempre, 5},
        {"VerificaLimitesLegais", VerificaLimitesLegais, C::Sempre, 80},
        {"VerificaFicha37", {}, C::SituacaoNormal, SemProgresso},
        {"VerificaComercioExterior 39/41", {}, C::Sempre, SemProgresso},
        {"VerificaComercioExterior 40/42", {}, C::Sempre, SemProgresso},
        {"VerificaFicha43", {}, C::Sempre, 85},
        {"VerificaFicha49", {}, C::Sempre, SemProgresso},
        {"VerificaFicha50", {}, C::Sempre, SemProgresso},
        {"VerificaFicha52", Sem(VerificaFicha52), C::SituacaoEspecial, SemProgresso},
        {"VerificaFicha53", Sem(VerificaFicha53), C::SituacaoNormal, SemProgresso},
        {"VerificaFicha51", Sem(VerificaFicha51), C::SituacaoNormalTributada, SemProgresso},
        {"VerificaFicha54", {}, C::Sempre, SemProgresso},
        {"VerificaFicha55", {}, C::Sempre, SemProgresso},
        {"VerificaFicha19", {}, C::Sempre, 90},
        {"VerificaIPI", {}, C::Sempre, 95},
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
