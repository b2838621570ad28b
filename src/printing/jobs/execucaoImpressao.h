#pragma once

#include <functional>
#include <memory>

#include <QString>

namespace zovi {

struct FormImpressao;
class PaginaImpressao;

// Begins one print document (one declaration, already loaded as the current one) on the
// program's printer; null when the user declines it, which ends the request.
using NovoDocumento = std::function<std::unique_ptr<PaginaImpressao>()>;

// What the document being begun is, as its title: the program, the declaration or the current
// sheet, and the current declaration's CNPJ.
QString TituloImpressao();

// The job of the print form: prints the request (ImpressaoFichaCorrente,
// ImpressaoDeclaracaoCompleta, aDeclaracoesImpressao, aPastasImpressao), one document per
// declaration, each loaded as the current declaration with its sheet index. Without a document
// source no printer is installed: a message and nothing printed. An error is reported through
// TrataErroImpressao; a document is always ended or aborted. Returns the documents printed
// whole.
int ExecutaImpressao(FormImpressao &form, const NovoDocumento &novoDocumento);

// Cancel of the print form: the flag for every printing routine, and the document being printed
// aborted (a PDF removed).
void CancelaDocumento(FormImpressao &form);

} // namespace zovi
