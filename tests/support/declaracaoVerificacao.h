#pragma once

#include <gtest/gtest.h>

#include <QString>
#include <QStringList>
#include <QVariantMap>

namespace zovi::teste {

// The rows of each list sheet of the declaration CriaDeclaracaoCheia makes unless told.
constexpr int LinhasListaCheia = 50;

// The fully filled declaration of the profile (CriaDeclaracaoCompleta) grown to the sizes a
// large company declares: 10 IPI establishments with their sheets and, on each of the list
// sheets 39 and 41 (operations, with two counterparties each), 43 (companies abroad, with
// their results), 54 (assets abroad), 49 (partners) and 50 (beneficiaries or managers), the
// rows asked for within the most the sheet holds (50 on sheets 39, 41 and 43), every
// registration number valid and none repeated. Recomputed once when made, it holds what the
// sheet engine computes from the values typed; it is built to verify without findings.
qint64 CriaDeclaracaoCheia(const QVariantMap &perfil, int linhasPorLista = LinhasListaCheia);

// The same declaration as typed, before the engine computed its sheets.
qint64 CriaDeclaracaoCheiaDigitada(const QVariantMap &perfil,
                                   int linhasPorLista = LinhasListaCheia);

// Sets line 1 of each quarter of sheet 18A to the revenue of that quarter on sheet 14 (presumed)
// or 15 (arbitrated), line 2 to zero; the carried revenue of sheet 14 is known after a
// recalculation.
void IgualaReceitasFicha18A(qint64 chave);

// The fully filled form-1 declaration that its file's R01 lets in: without RET (refused for a
// general company, "900327") and without exemption or reduction (refused under real profit,
// "900443"), and without the RET row the sheet index then leaves out.
qint64 CriaDeclaracaoCheiaImportavel();

// The same declaration as typed, before the engine computed its sheets: what a recalculation
// has totals to write on.
qint64 CriaDeclaracaoCheiaImportavelDigitada();

// Registration data that the window of each sheet requires: the declaration's address and
// contacts, its representative and accountant.
void CompletaCadastro(qint64 chave);

// The ERRO_PENDENCIA rows of the declaration's last verification, one tab-separated line each
// in the list's order: Nu_Mensagem, Co_Ficha, CO_SEQUENCIA, Co_Linha, Co_Coluna, In_Mensagem
// (Null written as empty).
QStringList PendenciasVerificadas(qint64 chave);
// The same rows in the order they were recorded, the fields joined by '|'.
QStringList PendenciasNaOrdem(qint64 chave);

// Compares the declaration's findings with the expected TSV file: a header line, "#" comments
// and one line per finding as PendenciasVerificadas writes them.
::testing::AssertionResult PendenciasConferem(qint64 chave, const QString &arquivoEsperado);

// A valid CPF: the number filled to nine digits, then both check digits.
QString CPFValido(int numero);
// The establishment part (branch and check digits) of the head office's CNPJ for the branch.
QString FilialValida(const QString &raizCNPJ, int filial);

} // namespace zovi::teste
