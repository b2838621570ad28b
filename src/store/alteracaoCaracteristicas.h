#pragma once

#include <QString>

#include <functional>

namespace zovi {

// Carries the sheet data of the stored declaration E over to the new declaration N, whose row
// the caller has just stored and loaded, after an include (operations 2 to 5: E is kept) or a
// replacement (7 and 9: E's inapplicable rows are deleted first and E itself at the end). The
// characteristic strings are compared position by position. All of it is one transaction and
// leaves N as the current declaration with its sheet index; N is listed only once the copy is
// committed. A failure rolls every change back, removes N, clears the current declaration and
// passes the error on.
void AlteraCaracteristicasDeclaracao(int operacao, qint64 existente,
                                     const QString &caracteristicasExistente, qint64 nova,
                                     const QString &caracteristicasNova);

// Loads the declaration as the current one and rebuilds its sheet index.
void CarregaDeclaracaoPorChave(qint64 In_Declaracao);

// The builder of the current declaration's sheet index, which the shell installs at start (the
// tree of sheets' MontaArvoreFichas) and tests replace; returns the one it replaces. Without
// one the sheet index is left empty.
std::function<void()> DefineMontagemIndiceFichas(std::function<void()> montagem);

// Deletion of a declaration's rows, table by table; the declaration itself goes through
// ExcluiDeclaracao.
void ExcluiFichasIRPJ(qint64 In_Declaracao);
void ExcluiFichasCSLL(qint64 In_Declaracao);
void ExcluiFichasPisPasepCofins(qint64 In_Declaracao);
void ExcluiFichasDiferenciadas(qint64 In_Declaracao);
void ExcluiBalancoPatrimonial(qint64 In_Declaracao);
void ExcluiInformacoesGerais(qint64 In_Declaracao);
void ExcluiDadosDirigentes(qint64 In_Declaracao);
void ExcluiDadosIRFonte(qint64 In_Declaracao);

} // namespace zovi
