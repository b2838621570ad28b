#include "printing/sheets/impressorasInstaladas.h"

#include "printing/jobs/impressorasFichas.h"
#include "printing/paginaFicha.h"
#include "printing/sheets/fichaEmBranco.h"
#include "printing/sheets/fichaRet.h"
#include "printing/sheets/fichaSocios.h"
#include "printing/sheets/fichasCadastrais.h"
#include "printing/sheets/fichasComercioExterior.h"
#include "printing/sheets/fichasEstabelecimento.h"
#include "printing/sheets/fichasExterior.h"
#include "printing/sheets/fichasLista.h"
#include "sheets/screens/cabecalhoOperacao.h"
#include "store/estadoPrograma.h"

#include <QStringList>

namespace zovi {

namespace {
// A printer that takes the form alone.
ImpressoraFicha SoForm(void (*imprime)(FormImpressao &)) {
    return [imprime](FormImpressao &form, const QString &) { imprime(form); };
}
} // namespace

void InstalaImpressorasFichas() {
    const QList<QPair<QString, void (*)(FormImpressao &)>> soForm = {
        {"01", ImprimeFicha01}, {"02", ImprimeFicha02}, {"03", ImprimeFicha03},
        {"19", ImprimeFicha19}, {"28", ImprimeFicha28}, {"29", ImprimeFicha29},
        {"37", ImprimeFicha37}, {"43", ImprimeFicha43}, {"51", ImprimeFicha51},
        {"52", ImprimeFicha52}, {"53", ImprimeFicha53}, {"54", ImprimeFicha54},
        {"55", ImprimeFicha55},
        {ChaveImpressora::Estabelecimento, ImprimeFicha28Pasta},
        {ChaveImpressora::EmpresaExterior, ImprimeFicha43Pasta},
        {ChaveImpressora::CabecalhoFicha44, ImprimeCabecFicha44},
    };
    for (const auto &[chave, imprime] : soForm)
        DefineImpressoraFicha(chave, SoForm(imprime));

    for (const QString &chave : QStringList{"32", "33", "34", "35"})
        DefineImpressoraFicha(chave, ImprimeFichas32a35);
    for (const QString &chave : QStringList{"49", "50"})
        DefineImpressoraFicha(chave, ImprimeFichaSocios);
    for (const QString &chave : QStringList{"39", "41"})
        DefineImpressoraFicha(chave, ImprimeOperacoesTC);
    DefineImpressoraFicha(ChaveImpressora::OperacaoTC39, ImprimeOperacoesTCPasta);
    DefineImpressoraFicha(ChaveImpressora::OperacaoTC41, ImprimeOperacoesTCPasta);
    DefineImpressoraFicha(ChaveImpressora::ContratantesTC40, ImprimeContratantesTCPasta);
    DefineImpressoraFicha(ChaveImpressora::ContratantesTC42, ImprimeContratantesTCPasta);
    // As the current sheet, the heading is that of the operation chosen on screen, read afresh.
    for (const QString &chave : QStringList{"40", "42"})
        DefineImpressoraFicha(chave, [](FormImpressao &form, const QString &ficha) {
            TC_MontaCabecalhoOperacao(OperacaoEscolhida(ficha));
            ImprimeContratantesTC(form, ficha, aCabecalhoOperacao);
        });
    DefineImpressoraFicha(ChaveImpressora::FichaEmBranco, ImprimeFichaEmBranco);
}

} // namespace zovi
