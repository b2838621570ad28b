/*
 * Keeps a table of sheet printers by key and runs the one asked for. A key without a printer gets
 * only the sheet heading. Cancelled jobs are skipped, and exceptions go to TrataErroImpressao.
 */
#include "printing/jobs/impressorasFichas.h"

#include "printing/paginaFicha.h"
#include "sheets/engine/configuracaoFicha.h"
#include "sheets/engine/estadoFicha.h"

#include <QHash>

#include <utility>

namespace zovi {

namespace {
// Built on first call, so registration works even during static initialisation.
QHash<QString, ImpressoraFicha> &Impressoras() {
    static QHash<QString, ImpressoraFicha> impressoras;
    return impressoras;
}
} // namespace

// Returns the printer replaced, so a caller can put it back; an empty `impressora` just removes
// the key.
ImpressoraFicha DefineImpressoraFicha(const QString &chave, ImpressoraFicha impressora) {
    ImpressoraFicha anterior = Impressoras().take(chave);
    if (impressora)
        Impressoras().insert(chave, std::move(impressora));
    return anterior;
}

void ImprimeSoCabecalhoFicha(FormImpressao &form, const QString &ficha) {
    if (form.CancelaImpressao)
        return;
    try {
        FichaEmMontagem montagem;
        Carrega_Config_Ficha(montagem, 2, ficha);
        Ident_Ficha(montagem, form, ficha);
    } catch (...) {
        TrataErroImpressao(form);
    }
}

void ImprimeFichaPelaChave(const QString &chave, FormImpressao &form, const QString &ficha) {
    if (form.CancelaImpressao)
        return;
    try {
        const auto impressora = Impressoras().constFind(chave);
        if (impressora != Impressoras().cend())
            (*impressora)(form, ficha);
        else
            ImprimeSoCabecalhoFicha(form, ficha);
    } catch (...) {
        TrataErroImpressao(form);
    }
}

} // namespace zovi
