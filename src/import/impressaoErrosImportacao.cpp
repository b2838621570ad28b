/*
 * Lays the ERRO_PENDENCIA rows of the current declaration out on pages. Impr_VerifImportacao
 * resets the job's state, opens the page on the device and catches a printing error;
 * ImprimeErrosImportacao then prints the first header, runs the query and hands each row to
 * ImprimeErro. The page's Y ties them together: header and entries move it down, and the loop
 * tests it before each entry. A cancel arrives through ImpressaoCancelada, which is read between
 * steps once waiting events have run.
 */
#include "import/impressaoErrosImportacao.h"

#include "import/errosImportacao.h"
#include "platform/caixaMensagem.h"
#include "printkit/cabecalhoRelatorio.h"
#include "printkit/paginaImpressao.h"
#include "printkit/trabalhosImpressao.h"
#include "store/consulta.h"
#include "store/declaracaoCorrente.h"
#include "store/erros.h"
#include "store/estadoPrograma.h"
#include "store/mensagens.h"
#include "store/pendencias.h"

#include <QCoreApplication>
#include <QSqlQuery>

namespace zovi {

namespace {
const QString Fonte = "Courier New";
constexpr double Tamanho = 9;
constexpr double Margem = 7;         // left margin
constexpr double MargemDireita = 11; // right texts and rules end this far from the edge
constexpr double ColunaRegistro = 8; // column 9 counted from 1
constexpr double ColunaMensagem = 9; // column 10 counted from 1
constexpr double LimitePagina = 54;  // an entry below this line goes to a new page
constexpr double InicioCorpo = 12;   // the line before the first entry of a further page
const QString SemImpressora = "Não há impressora instalada.";
const QString SemPendencia = "Não existe Pendência.";

// Yields, then tells whether the printout must stop.
bool Cancelado() {
    // The events run first, so that a cancel waiting in the queue is seen by the read below.
    QCoreApplication::processEvents();
    return ImpressaoCancelada;
}

void ImprimeErro(PaginaImpressao &pagina, const QSqlQuery &linha) {
    pagina.X = Margem;
    pagina.Y += 1;
    pagina.DefineFonte(Fonte, Tamanho, true);
    QString registro = "Registro " + linha.value("CO_SEQUENCIA").toString() + " Tipo " +
                       linha.value("Co_Chave").toString();
    const QString ordem = linha.value("No_Descricao").toString();
    // An error that names no field has a blank No_Descricao and gets no field part in its heading.
    if (!ordem.trimmed().isEmpty())
        registro += "  Ordem do Campo " + ordem;
    pagina.ImprimeEm(ColunaRegistro, registro);
    pagina.DefineNegrito(false);
    for (const QString &texto : QuebraMensagemImportacao(linha.value("No_Mensagem").toString())) {
        // Only the piece equal to PalavraExcedeLinha is set bold; the weight is put back after
        // each piece, so the next one starts plain.
        const bool excede = texto == PalavraExcedeLinha;
        pagina.DefineNegrito(excede);
        pagina.ImprimeEm(ColunaMensagem, texto);
        pagina.DefineNegrito(false);
    }
}

// Handed to TrataErroUmaVez and set back to 0 at the start of each job, so one job's report does
// not silence the next one's.
int reportado = 0;
} // namespace

void ImprimeErrosImportacao(PaginaImpressao &pagina) {
    int numeroPagina = 1;
    CabecVerifPend(pagina, numeroPagina);
    // CabecVerifPend has put its own name here, so the routine's name is set again before the
    // query.
    RotinaCorrente = "(Impr_VerifImportacao)";
    if (ImpressaoCancelada)
        return;
    QSqlQuery linhas = Executa("SELECT * FROM ERRO_PENDENCIA WHERE In_Declaracao = ? AND "
                               "In_Modulo = ?",
                               {RegDeclaracao.In_Declaracao, ModuloImportacao});
    if (!linhas.next()) {
        MostraCaixa(SemPendencia, Caixa::Informacao, TituloAplicacao);
        return;
    }
    // The test for an empty result already stands on the first row, so the body must run before
    // the next call of next().
    do {
        if (Cancelado())
            return;
        // Tested once per entry, not per line: at Y 54 an entry still starts on this page, at 54.5
        // it goes to the next.
        if (pagina.Y > LimitePagina) {
            ++numeroPagina;
            pagina.NovaPagina();
            if (Cancelado())
                return;
            CabecVerifPend(pagina, numeroPagina);
            if (Cancelado())
                return;
            // Entries of a further page start at a fixed height, wherever the header ended:
            // ImprimeErro adds 1 first, so the first one begins at 13.
            pagina.Y = InicioCorpo;
        }
        ImprimeErro(pagina, linhas);
    } while (linhas.next());
    pagina.Termina();
}

void Impr_VerifImportacao(QPagedPaintDevice *impressora) {
    OperacaoCorrente = "Importação";
    RotinaCorrente = "(Impr_VerifImportacao)";
    // A flag left set by the job before would stop this one at its first test.
    ImpressaoCancelada = false;
    reportado = 0;
    if (!impressora) {
        MostraCaixa(SemImpressora, Caixa::Critico, TituloAplicacao);
        return;
    }
    try {
        PaginaImpressao pagina(*impressora);
        ImprimeErrosImportacao(pagina);
    } catch (const ErroZovi &erro) {
        TrataErroUmaVez(reportado, erro.Numero, erro.Descricao);
        // A failed job ends in the same state as a cancelled one.
        ImpressaoCancelada = true;
    }
}

// Returns nothing, even when a cancel cuts the header short, so a caller must test
// ImpressaoCancelada before it goes on.
void CabecVerifPend(PaginaImpressao &pagina, int numeroPagina) {
    RotinaCorrente = "(CabecVerifPend)";
    const double largura = pagina.LarguraEscala();
    const CabecalhoRelatorio cabecalho{pagina, Fonte, Tamanho, Margem, MargemDireita};

    pagina.X = Margem;
    if (!cabecalho.Orgaos())
        return;

    pagina.Y += 0.35;
    pagina.DefineNegrito(false);
    const QString sistema = "QUINTAREL - ZOVI " + AnoExercicio;
    // Centres the text, rounding the free width before halving it: a scale of 80 and a text of
    // 25.4 leave 54.6, rounded to 55, so the text starts at 27.5.
    pagina.ImprimeEm(qRound(largura - pagina.LarguraTexto(sistema)) / 2.0, sistema);
    if (Cancelado())
        return;

    pagina.Y += 0.5;
    pagina.ImprimeEm(Margem, LinhaCNPJ());
    pagina.Y += 0.5;
    pagina.ImprimeEm(Margem, LinhaNomeEmpresarial());
    pagina.Y += 0.25;
    pagina.ImprimeEm(Margem, LinhaAnoCalendario());
    pagina.Y += 0.25;
    pagina.ImprimeEm(Margem,
                     QString("Tipo: ") +
                         (RegDeclaracao.In_Retificadora == "0" ? "Original" : "Retificadora"));
    if (Cancelado())
        return;
    pagina.Y += 0.15;
    cabecalho.Regua();

    pagina.Y += 1;
    pagina.DefineNegrito(true);
    const QString titulo = "RELAÇÃO DE ERROS DA IMPORTAÇÃO DO ZOVI " + AnoExercicio.trimmed();
    cabecalho.Titulo(titulo, numeroPagina);
    pagina.Y += 1;
    cabecalho.Regua();
    pagina.Y += 1;
    if (Cancelado())
        return;

    if (numeroPagina == 1) {
        pagina.ImprimeEm(Margem, "ERROS:");
        pagina.ImprimeEm(Margem,
                         "        NO REGISTRO TIPO R01 >>> IMPEDEM a importação da declaração.");
        pagina.ImprimeEm(Margem, "        NOS DEMAIS REGISTROS >>> IMPEDEM a importação do "
                                 "registro indicado.");
        pagina.DefineNegrito(false);
        // The error window counts with ContaErrosImportacao instead, so its total can be lower
        // than this one.
        const int total = ContaPendenciasImportacao(RegDeclaracao.In_Declaracao);
        pagina.Y += 1;
        pagina.DefineNegrito(true);
        pagina.ImprimeEm(Margem, "TOTAL DE ERROS: " + QString::number(total));
        pagina.Y += 1;
        cabecalho.Regua();
    }
    pagina.DefineNegrito(false);
    // Lets a waiting cancel set the flag before the caller reads it; after the first header
    // ImprimeErrosImportacao reads it directly.
    QCoreApplication::processEvents();
}

} // namespace zovi
