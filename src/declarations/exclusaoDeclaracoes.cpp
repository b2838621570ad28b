#include "declarations/exclusaoDeclaracoes.h"

#include "store/consulta.h"
#include "store/declaracaoCorrente.h"

#include <QSqlQuery>

namespace zovi {

namespace {
// Work tables keyed by the declaration without a relation to DECLARACAO.
const char *const TabelasTrabalho[] = {"ERRO_PENDENCIA", "PARAMETROS_FISCAIS", "Chaves_TXT"};
} // namespace

void ExcluiDeclaracao(qint32 In_Declaracao) {
    Transacao transacao;
    for (const char *tabela : TabelasTrabalho)
        Executa("DELETE FROM " + NomeTabela(tabela) + " WHERE In_Declaracao = ?", {In_Declaracao});
    Executa("DELETE FROM DECLARACAO WHERE In_Declaracao = ?", {In_Declaracao});
    transacao.Confirma();
    if (In_Declaracao == RegDeclaracao.In_Declaracao)
        LimpaDeclaracaoCorrente();
}

QSqlRecord RegistroDeclaracao(qint32 In_Declaracao) {
    QSqlQuery q = Executa("SELECT * FROM DECLARACAO WHERE In_Declaracao = ?", {In_Declaracao});
    return q.next() ? q.record() : QSqlRecord();
}

void SelecaoDeclaracoes::Seleciona(qint32 chave) {
    if (!chaves.contains(chave))
        chaves.append(chave);
}

void SelecaoDeclaracoes::Deseleciona(qint32 chave) {
    chaves.removeAll(chave);
}

bool SelecaoDeclaracoes::Todas(const QList<qint32> &listadas) {
    const bool todasSelecionadas = std::all_of(
        listadas.begin(), listadas.end(), [this](qint32 chave) { return chaves.contains(chave); });
    chaves = todasSelecionadas ? QList<qint32>() : listadas;
    return !chaves.isEmpty();
}

void ConfirmacaoExclusao::Sim() {
    if (Terminou())
        return;
    ExcluiDeclaracao(chaves[indice]);
    ++indice;
}

} // namespace zovi
