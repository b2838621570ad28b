/*
 * Serves the import error window and deletes the run's rows when it closes. One key, chosen at
 * construction, selects the rows that are counted and deleted, while the panel texts come from
 * whatever declaration RegDeclaracao holds when they are asked for.
 */
#include "import/listaErrosImportacao.h"

#include "import/errosImportacao.h"
#include "store/consulta.h"
#include "store/declaracaoCorrente.h"
#include "store/descricoes.h"
#include "store/erros.h"
#include "store/mascarasExibicao.h"
#include "store/mensagens.h"
#include "store/pendencias.h"

namespace zovi {

// LerR01 sets the temporary key back to 0 once its checks pass: (7, 12) gives 7 and (0, 12) gives
// 12.
ListaErrosImportacao::ListaErrosImportacao(qint64 temporaria, qint64 corrente)
    : chave(temporaria != 0 ? temporaria : corrente) {}

QString ListaErrosImportacao::CNPJ() const {
    return FormataMascara(RegDeclaracao.Nu_CNPJ.texto(), Mascara::CNPJ);
}

QString ListaErrosImportacao::Ano() const {
    return AnoDaSituacao(RegDeclaracao.In_Situacao_Declaracao.texto());
}

QString ListaErrosImportacao::Tipo() const {
    return TipoDeclaracao(RegDeclaracao.In_Retificadora.texto());
}

QString ListaErrosImportacao::Total() const {
    return "Total de Erros - " + QString::number(ContaErrosImportacao(chave));
}

QString ListaErrosImportacao::ConsultaGrade() {
    return "SELECT CO_SEQUENCIA, Co_Chave, No_Descricao, No_Mensagem FROM ERRO_PENDENCIA "
           "WHERE In_Declaracao = ? AND In_Modulo = ? ORDER BY CO_SEQUENCIA, Co_Chave, "
           "No_Descricao";
}

QStringList ListaErrosImportacao::TitulosGrade() {
    return {"Registro", "Tipo do Registro", "Ordem do Campo", QString::fromUtf8("Descrição ")};
}

void ListaErrosImportacao::Fecha() {
    // After a failed deletion ExibeEPedeNovaTentativa decides whether it is tried again.
    RepeteEnquantoPedido([this] { ExcluiErrosImportacao(chave); }, ExibeEPedeNovaTentativa);
}

} // namespace zovi
