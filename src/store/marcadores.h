#pragma once

#include <QString>
#include <QStringList>
#include <QVariantList>

namespace zovi {

// States of DECLARACAO.In_Operacao while an operation builds a declaration in many steps.
constexpr int OperacaoNormal = 0;
constexpr int OperacaoImportacao = 1; // being filled by the import or the restore
constexpr int OperacaoConcluida = 2;  // complete; In_Decla_Excluida still to be deleted
constexpr int OperacaoTemporaria = 3; // the import's check row, naming itself
// A replacement after a change of characteristics holds its case code, 7 or 9.
constexpr int OperacaoAlteracaoCaso7 = 7;
constexpr int OperacaoAlteracaoCaso9 = 9;
constexpr int OperacaoSubstituida = 999; // being replaced by In_Decla_Excluida

// Only complete declarations that no operation is replacing reach the user's lists: the
// condition of every list and count of declarations.
inline const QString FiltroDeclaracoesListadas = "In_Operacao = 0 and In_Decla_Excluida = 0";

// DECLARACAO's own indexes. The operation states: the start's selections of rows in an
// operation and the count of listed declarations read it, not DECLARACAO's wide rows (the key is
// in every entry). The identity: the declaration a restore or an import replaces and the search
// by CNPJ find it without reading every declaration. The builder makes them; a database of this
// version made before them gets them at the version check.
inline const QStringList IndicesDeclaracao = {
    "CREATE INDEX IF NOT EXISTS IX_DECLARACAO_In_Operacao "
    "ON DECLARACAO (In_Operacao, In_Decla_Excluida)",
    "CREATE INDEX IF NOT EXISTS IX_DECLARACAO_Nu_CNPJ "
    "ON DECLARACAO (Nu_CNPJ, In_Situacao_Declaracao, In_Retificadora)"};

// Marks In_Declaracao as being replaced by In_Decla_Excluida. Errors are ignored statement by
// statement; the result says whether every statement ran.
bool MarcaDeclaracaoExistente(qint64 In_Declaracao, qint64 In_Decla_Excluida);

// Returns to the normal state the (first) declaration marked as replaced by In_Decla_Excluida.
// Errors are ignored; the result says whether every statement ran.
bool DesmarcaDeclaracaoExistente(qint64 In_Decla_Excluida);

// Runs one statement for a routine that ignores errors statement by statement: false when it
// failed, nothing shown.
bool TentaComando(const QString &sql, const QVariantList &valores = {});

} // namespace zovi
