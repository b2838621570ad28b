#include "printing/jobs/execucaoImpressao.h"

#include "platform/caixaMensagem.h"
#include "platform/ponteiro.h"
#include "printing/jobs/impressaoPastas.h"
#include "printing/paginaFicha.h"
#include "printkit/arquivosPdf.h"
#include "printkit/paginaImpressao.h"
#include "shell/arvoreFichas.h"
#include "shell/estadoComandos.h"
#include "store/consulta.h"
#include "store/declaracaoCorrente.h"
#include "store/erros.h"
#include "store/estadoPrograma.h"
#include "store/mascarasExibicao.h"

#include <QSqlQuery>

namespace zovi {

namespace {
const QString Todas = "TODAS";

QSqlRecord LinhaDeclaracao(long chave) {
    QSqlQuery consulta =
        Executa("SELECT * FROM DECLARACAO WHERE In_Declaracao = ?", {qlonglong(chave)});
    if (!consulta.next())
        throw ErroZovi(Erro::SemRegistroCorrente, "Declaração inexistente.");
    return consulta.record();
}

// Runs one document: its declaration loaded, begun on the printer in Courier New 12, printed,
// ended; on an error reported and aborted. A document the user declines (a PDF file not to be
// replaced) ends the request, and so does one whose file cannot be made. A document during
// which a sheet's printer reported an error is ended as it stands, but not counted as printed.
bool ImprimeDocumento(FormImpressao &form, const NovoDocumento &novoDocumento,
                      const std::function<void()> &carrega, const std::function<void()> &imprime) {
    std::unique_ptr<PaginaImpressao> documento;
    bool impresso = false;
    bool perdido = false;
    const int errosAntes = form.ErrosReportados;
    try {
        carrega();
        try {
            documento = novoDocumento();
        } catch (const ErroZovi &erro) {
            // The next documents go to the same folder.
            perdido = erro.Numero != ErroImpressora;
            throw;
        }
        if (!documento) {
            form.CancelaImpressao = true;
            PonteiroPadrao();
            return false;
        }
        documento->DefineFonte("Courier New", 12);
        form.impressora = documento.get();
        imprime();
        perdido = documento->Abortado() && !form.CancelaImpressao;
        documento->Termina();
        impresso = !form.CancelaImpressao && !perdido && form.ErrosReportados == errosAntes;
    } catch (...) {
        perdido = perdido || (documento && documento->Abortado() && !form.CancelaImpressao);
        TrataErroImpressao(form);
        if (documento)
            documento->Aborta();
    }
    // A document that dropped itself (its file failed) was told once; the next ones would fail
    // the same way.
    if (perdido)
        form.CancelaImpressao = true;
    form.impressora = nullptr;
    PonteiroPadrao();
    return impresso;
}
} // namespace

QString TituloImpressao() {
    const QString documento =
        ImpressaoFichaCorrente ? "Ficha " + FichaCorrente.trimmed() : QString("Declaração");
    return TituloDocumento(documento, RegDeclaracao.Nu_CNPJ.texto());
}

int ExecutaImpressao(FormImpressao &form, const NovoDocumento &novoDocumento) {
    if (!novoDocumento) {
        MostraCaixa("Não existe impressora instalada.", Caixa::Critico, TituloAplicacao);
        return 0;
    }
    if (ImpressaoFichaCorrente) {
        if (form.CancelaImpressao)
            return 0;
        PonteiroAmpulheta();
        return ImprimeDocumento(
                   form, novoDocumento,
                   [&form] { form.RsDeclaracao = LinhaDeclaracao(RegDeclaracao.In_Declaracao); },
                   [&form] { Imprime_Ficha_Corrente(form); })
                   ? 1
                   : 0;
    }
    int impressos = 0;
    // The request's last element is not used.
    for (qsizetype k = 0; k + 1 < aDeclaracoesImpressao.size(); ++k) {
        form.PaginaImpressao = 0;
        if (form.CancelaImpressao)
            break;
        PonteiroAmpulheta();
        bool interrompida = false;
        const auto carrega = [&form, k] {
            form.RsDeclaracao = LinhaDeclaracao(aDeclaracoesImpressao[k]);
            CarregaDeclaracaoCorrente(form.RsDeclaracao);
            MontaArvoreFichas();
        };
        impressos += ImprimeDocumento(form, novoDocumento, carrega, [&form, &interrompida] {
            if (ImpressaoDeclaracaoCompleta) {
                Imprime_Pastas(form, Todas);
                return;
            }
            for (const QString &pasta : aPastasImpressao) {
                if (form.CancelaImpressao) {
                    interrompida = true;
                    return;
                }
                Imprime_Pastas(form, pasta);
            }
        });
        if (interrompida || form.CancelaImpressao)
            break;
    }
    return impressos;
}

void CancelaDocumento(FormImpressao &form) {
    form.CancelaImpressao = true;
    if (form.impressora)
        form.impressora->Aborta();
}

} // namespace zovi
