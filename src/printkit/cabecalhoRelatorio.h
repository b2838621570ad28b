#pragma once

#include <QString>

namespace zovi {

class PaginaImpressao;

// The page header the reports of findings share (the import's errors, the pending issues):
// each report gives its font, size and margins, and lays out the lines between.
struct CabecalhoRelatorio {
    PaginaImpressao &pagina;
    QString fonte;
    double tamanho = 0;
    double margem = 0;        // left margin, where rules begin
    double margemDireita = 0; // right texts and rules end this far from the edge

    // Two lines down, in bold: the ministry at the left margin, the secretariat ending at the
    // right one, then the rule below them; false, without the rule, when the printout was
    // cancelled meanwhile.
    bool Orgaos() const;
    // The title 3 columns left of the middle, the page number at the right margin.
    void Titulo(const QString &titulo, int numeroPagina) const;
    // Prints the text ending where the right margin begins, ending the line.
    void ADireita(const QString &texto) const;
    void Regua() const;
};

// The lines of the current declaration the header shows.
QString LinhaCNPJ();
QString LinhaNomeEmpresarial();
QString LinhaAnoCalendario();

} // namespace zovi
