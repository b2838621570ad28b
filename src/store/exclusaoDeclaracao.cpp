#include "store/exclusaoDeclaracao.h"

#include "store/consulta.h"

namespace zovi {

namespace {
// Work tables keyed by the declaration without a relation to DECLARACAO.
const char *const TabelasTrabalho[] = {"ERRO_PENDENCIA", "PARAMETROS_FISCAIS", "Chaves_TXT"};
} // namespace

void ExcluiDeclaracao(qint32 In_Declaracao) {
    Transacao transacao;
    for (const char *tabela : TabelasTrabalho)
        ExecutaComando("DELETE FROM " + NomeTabela(tabela) + " WHERE In_Declaracao = ?",
                       {In_Declaracao});
    ExecutaComando("DELETE FROM DECLARACAO WHERE In_Declaracao = ?", {In_Declaracao});
    transacao.Confirma();
}

} // namespace zovi
