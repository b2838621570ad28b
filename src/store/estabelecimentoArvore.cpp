#include "store/estabelecimentoArvore.h"

#include "store/controleDados.h"
#include "store/estabelecimentoCorrente.h"

namespace zovi {

namespace {
ArvoreEstabelecimentos *arvoreInstalada = nullptr;

const QString PastaIPI = "IPI";
const QString EntradaEstabelecimentos = "Estabelecimentos Industriais ou Equiparados - F28";
const QString TabelaEstabelecimentos = "IPI_ESTABELECIMENTOS";
} // namespace

void DefineArvoreEstabelecimentos(ArvoreEstabelecimentos *arvore) {
    arvoreInstalada = arvore;
}

void AtualizaEstabelecimentoNaArvore(const QString &familia, const ControleDados &controle,
                                     int linha) {
    if (familia != PastaIPI || controle.rowCount() == 0)
        return;
    CarregaEstabelecimentoCorrente(controle.record(linha));
    if (!arvoreInstalada)
        return;
    arvoreInstalada->HabilitaNosFilhos(
        PastaIPI, EntradaEstabelecimentos,
        arvoreInstalada->ContaRegistrosDeclaracao(TabelaEstabelecimentos));
    arvoreInstalada->AtualizaTextoNoFilho(EntradaEstabelecimentos,
                                          RegEstabelecimento.Nu_CNPJ_Estabelecimento.semBrancos());
}

} // namespace zovi
