#include "store/recuperacao.h"

#include "store/consulta.h"
#include "store/erros.h"
#include "store/exclusaoDeclaracao.h"
#include "store/marcadores.h"

#include <QList>
#include <QPair>

#include <functional>
#include <optional>

namespace zovi {

namespace {

using Par = QPair<qint64, qint64>; // In_Declaracao, In_Decla_Excluida

// The whole selection is read before any row is treated, so a failure can neither repeat a row
// nor keep a step going; a selection that cannot be read skips its step.
QList<Par> Seleciona(const QString &condicao) {
    QList<Par> linhas;
    try {
        QSqlQuery q = Executa("SELECT In_Declaracao, In_Decla_Excluida FROM DECLARACAO WHERE " +
                              condicao + " ORDER BY In_Declaracao");
        while (q.next())
            linhas.append({q.value(0).toLongLong(), q.value(1).toLongLong()});
    } catch (const ErroZovi &) {
        linhas.clear();
    }
    return linhas;
}

// One row's statements apply together or not at all: a row whose treatment fails keeps its
// marker and is met again at the next start, and a stop half-way leaves nothing half-done.
void TrataLinha(const std::function<bool()> &tratamento) {
    try {
        Transacao transacao;
        if (tratamento())
            transacao.Confirma();
    } catch (const ErroZovi &) {
    }
}

// Existence of a row: true, false, or no answer when the query fails.
std::optional<bool> Existe(qint64 chave) {
    try {
        return ValorUnico("SELECT 1 FROM DECLARACAO WHERE In_Declaracao = ?", {chave}).isValid();
    } catch (const ErroZovi &) {
        return std::nullopt;
    }
}

} // namespace

void RecuperaOperacoesInterrompidas() {
    // 1. A declaration marked as being replaced whose replacing row is gone.
    for (const auto &[marcada, substituta] :
         Seleciona(QString("In_Operacao = %1").arg(OperacaoSubstituida))) {
        if (Existe(substituta) != false)
            continue; // resolved below through its replacing row, or unreadable
        TrataLinha([marcada = marcada] {
            ExcluiDeclaracao(marcada);
            return true;
        });
    }

    // 2. Unfinished new declarations: deleted, and the declaration each was replacing freed.
    for (const auto &linha : Seleciona(QString("In_Operacao IN (%1, %2, %3, %4)")
                                           .arg(OperacaoImportacao)
                                           .arg(OperacaoTemporaria)
                                           .arg(OperacaoAlteracaoCaso7)
                                           .arg(OperacaoAlteracaoCaso9))) {
        const qint64 nova = linha.first;
        TrataLinha([nova] {
            ExcluiDeclaracao(nova);
            return DesmarcaDeclaracaoExistente(nova);
        });
    }

    // 3. Finished new declarations whose predecessor is still there.
    for (const auto &[nova, substituida] :
         Seleciona(QString("In_Operacao = %1").arg(OperacaoConcluida))) {
        TrataLinha([nova = nova, substituida = substituida] {
            ExcluiDeclaracao(substituida);
            return TentaComando("UPDATE DECLARACAO SET In_Decla_Excluida = 0, In_Operacao = ? "
                                "WHERE In_Declaracao = ?",
                                {OperacaoNormal, nova});
        });
    }
}

} // namespace zovi
