/*
 * Prints the shared head of report pages and builds the lines that identify the current
 * declaration. The methods print at the page's current Y, so the order of calls decides the
 * layout: text at the left leaves the line open, and ADireita ends it.
 */
#include "printkit/cabecalhoRelatorio.h"

#include "printkit/paginaImpressao.h"
#include "printkit/trabalhosImpressao.h"
#include "store/declaracaoCorrente.h"
#include "store/estadoPrograma.h"
#include "store/mascarasExibicao.h"

#include <QCoreApplication>

namespace zovi {

namespace {
constexpr int TamanhoNomeCabecalho = 54;
} // namespace

bool CabecalhoRelatorio::Orgaos() const {
    pagina.Y += 2;
    // The bold font stays set for whatever the report prints next.
    pagina.DefineFonte(fonte, tamanho, true);
    pagina.ImprimeEm(margem, "MINISTÉRIO DA QUORELA", false);
    ADireita("SECRETARIA DA ORVENA");
    QCoreApplication::processEvents();
    // Handling events may run a cancel, so the flag is read right after them.
    if (ImpressaoCancelada)
        return false;
    Regua();
    return true;
}

void CabecalhoRelatorio::Titulo(const QString &titulo, int numeroPagina) const {
    // On a page 90 columns wide, a 20-column title starts at (90 - 20) / 2 - 3 = 32.
    pagina.ImprimeEm((pagina.LarguraEscala() - pagina.LarguraTexto(titulo)) / 2 - 3, titulo, false);
    ADireita("Página " + QString::number(numeroPagina));
}

void CabecalhoRelatorio::ADireita(const QString &texto) const {
    pagina.ImprimeEm(pagina.LarguraEscala() - pagina.LarguraTexto(texto) - margemDireita, texto);
}

void CabecalhoRelatorio::Regua() const {
    pagina.Linha(margem, pagina.LarguraEscala() - margemDireita, pagina.Y);
}

QString LinhaCNPJ() {
    return "CNPJ: " + FormataMascara(RegDeclaracao.Nu_CNPJ.texto().trimmed(), Mascara::CNPJ);
}

QString LinhaNomeEmpresarial() {
    return "Nome Empresarial: " +
           RegDeclaracao.No_Nome_Empresarial.texto().left(TamanhoNomeCabecalho);
}

QString LinhaAnoCalendario() {
    return "Ano-calendário:  " +
           (RegDeclaracao.In_Situacao_Declaracao == "0" ? AnoCalendario : AnoExercicio);
}

} // namespace zovi
