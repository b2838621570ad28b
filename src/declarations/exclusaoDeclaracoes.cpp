#include "declarations/exclusaoDeclaracoes.h"

#include "store/consulta.h"
#include "store/declaracaoCorrente.h"
#include "store/exclusaoDeclaracao.h"

#include <QSqlQuery>

namespace zovi {

void ExcluiDeclaracaoEscolhida(qint64 In_Declaracao) {
    ExcluiDeclaracao(In_Declaracao);
    if (In_Declaracao == RegDeclaracao.In_Declaracao)
        LimpaDeclaracaoCorrente();
}

QSqlRecord RegistroDeclaracao(qint64 In_Declaracao) {
    QSqlQuery q = Executa("SELECT * FROM DECLARACAO WHERE In_Declaracao = ?", {In_Declaracao});
    return q.next() ? q.record() : QSqlRecord();
}

void SelecaoDeclaracoes::Seleciona(qint64 chave) {
    if (!chaves.contains(chave))
        chaves.append(chave);
}

void SelecaoDeclaracoes::Deseleciona(qint64 chave) {
    chaves.removeAll(chave);
}

bool SelecaoDeclaracoes::Todas(const QList<qint64> &listadas) {
    const bool todasSelecionadas = std::all_of(
        listadas.begin(), listadas.end(), [this](qint64 chave) { return chaves.contains(chave); });
    chaves = todasSelecionadas ? QList<qint64>() : listadas;
    return !chaves.isEmpty();
}

void ConfirmacaoExclusao::Sim() {
    if (Terminou())
        return;
    ExcluiDeclaracaoEscolhida(chaves[indice]);
    ++indice;
}

} // namespace zovi
