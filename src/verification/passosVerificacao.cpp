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
PassoVerificacao Passo(const char *nome, std::function<void(Progresso &)> verifica,
                       CondicaoPasso condicao) {
    return {nome, std::move(verifica), condicao, {}};
}
PassoVerificacao Passo(const char *nome, void (*rotina)(), CondicaoPasso condicao) {
    return Passo(
        nome, [rotina](Progresso &) { rotina(); }, condicao);
}

std::vector<PassoVerificacao> MontaPassos() {
    using C = CondicaoPasso;
    return {
        Passo("VerificaFicha01", VerificaFicha01, C::Sempre),
        Passo("VerificaFicha02", VerificaFicha02, C::Sempre),
        Passo("VerificaFicha03", VerificaFicha03, C::Sempre),
        {"VerificaLimitesLegais", VerificaLimitesLegais, C::Sempre, PartesLimitesLegais},
        Passo("VerificaFicha37", VerificaFicha37, C::SituacaoNormal),
        Passo(
            "VerificaFicha39_41",
            [](Progresso &) {
                VerificaFicha39_41("39");
                VerificaFicha39_41("41");
            },
            C::Sempre),
        Passo(
            "VerificaFicha40_42",
            [](Progresso &) {
                VerificaFicha40_42("40");
                VerificaFicha40_42("42");
            },
            C::Sempre),
        Passo("VerificaFicha43", VerificaFicha43, C::Sempre),
        Passo("VerificaFicha49", VerificaFicha49, C::Sempre),
        Passo("VerificaFicha50", VerificaFicha50, C::Sempre),
        Passo("VerificaFicha52", VerificaFicha52, C::SituacaoEspecial),
        Passo("VerificaFicha53", VerificaFicha53, C::SituacaoNormal),
        Passo("VerificaFicha51", VerificaFicha51, C::SituacaoNormalTributada),
        Passo("VerificaFicha54", VerificaFicha54, C::Sempre),
        Passo("VerificaFicha55", VerificaFicha55, C::Sempre),
        Passo("VerificaFicha19", VerificaFicha19, C::Sempre),
        Passo("VerificaFichasIPI", VerificaFichasIPI, C::Sempre),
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
