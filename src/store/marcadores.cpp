/*
 * Marks and unmarks a declaration that is being replaced, each with one UPDATE whose failure
 * becomes a false result instead of an exception.
 */
#include "store/marcadores.h"

#include "store/consulta.h"
#include "store/erros.h"
#include "store/mensagens.h"

namespace zovi {

bool TentaComando(const QString &sql, const QVariantList &valores) {
    try {
        ExecutaComando(sql, valores);
        return true;
    } catch (const ErroZovi &) {
        // Only ErroZovi is absorbed; another kind of exception reaches the caller.
        return false;
    }
}

bool MarcaDeclaracaoExistente(qint64 In_Declaracao, qint64 In_Decla_Excluida) {
    RotinaCorrente = "(MarcaDeclaracaoExistente)";
    // One statement writes partner and state together, so the row is not left with only one of
    // them.
    return TentaComando("UPDATE DECLARACAO SET In_Decla_Excluida = ?, In_Operacao = ? "
                        "WHERE In_Declaracao = ?",
                        {In_Decla_Excluida, OperacaoSubstituida, In_Declaracao});
}

// With no row naming the partner the subquery gives NULL, which matches no key, so nothing
// changes.
bool DesmarcaDeclaracaoExistente(qint64 In_Decla_Excluida) {
    RotinaCorrente = "(DesmarcaDeclaracaoExistente)";
    // Only the first row naming the partner goes back to normal.
    return TentaComando("UPDATE DECLARACAO SET In_Decla_Excluida = 0, In_Operacao = ? "
                        "WHERE In_Declaracao = (SELECT In_Declaracao FROM DECLARACAO "
                        "WHERE In_Decla_Excluida = ? ORDER BY In_Declaracao LIMIT 1)",
                        {OperacaoNormal, In_Decla_Excluida});
}

} // namespace zovi
