#pragma once

#include <QList>
#include <QSqlRecord>
#include <QString>
#include <QVariant>

#include <functional>
#include <memory>

namespace zovi {

class PaginaImpressao;
struct FichaEmMontagem;

// Rows of a query read once (a read-only snapshot), walked from the first.
struct RegistrosImpressao {
    QList<QSqlRecord> registros;
    int posicao = 0;

    bool Vazio() const { return registros.isEmpty(); }
    // Past the last row.
    bool Fim() const { return posicao >= registros.size(); }
    const QSqlRecord &Atual() const { return registros.at(posicao); }
    QVariant Campo(const QString &nome) const { return Atual().value(nome); }
    void Primeiro() { posicao = 0; }
    void Proximo() { ++posicao; }
    void Fecha() { *this = {}; }
};

// The print form's state that the declaration's sheet printers share, fresh for each request.
struct FormImpressao {
    zovi::PaginaImpressao *impressora = nullptr;
    // Set by Cancel: every printing routine returns at its next test of it.
    bool CancelaImpressao = false;
    // Pages of the current document: 0 at the start of each declaration, one more at each
    // sheet header.
    int PaginaImpressao = 0;
    // The DECLARACAO row of the declaration being printed.
    QSqlRecord RsDeclaracao;
    // The rows of the record-list sheet being printed and their query (values bound).
    RegistrosImpressao RsFicha;
    QString SQLFicha;
    // The parent list of a folder walk: establishments of 28, operations of 39 or 41.
    RegistrosImpressao RsFichaPai;
    // The sheet and title of the last page header, repeated on a page that a text passing the
    // bottom opens.
    QString FichaCabecalho;
    QString TituloCabecalho;
    // The heading of the value columns in progress, printed again under that header; each
    // sheet header drops it.
    std::function<void()> CabecalhoColunas;
    // Lines counted on the page by the list-sheet printers for their own page breaks.
    int LinhasPagina = 0;
    // Operations of 39/41 printed, from 1; the operation printers add 1 after each.
    int SeqOperacaoImpressa = 0;
    // The operation walk's count of operations, from 1, for the operation printer.
    int ContadorOperacoes = 0;
    // The value-grid sheet printed last, built off screen by its printer; the heading of value
    // columns printed again at the top of a page reads it then.
    std::shared_ptr<FichaEmMontagem> FichaImpressa;
    // Errors reported while printing (TrataErroImpressao): a document during which one was
    // reported is not counted as printed, and the request is not said to be complete.
    int ErrosReportados = 0;
};

// Text starts at column 3; right-aligned text ends at ScaleWidth - 1.
constexpr double MargemImpressao = 3;

// Ends the line and goes to column 3.
void NovaLinhaImpressao(FormImpressao &form);
// A quarter line down, at column 3, without ending a line.
void AvancaLinhaImpressao(FormImpressao &form);
// Prints the text ending at ScaleWidth - 1 and ends the line.
void ImprimeADireitaFicha(FormImpressao &form, const QString &texto);
// The sheet rule: pen width 2, from 3 columns right of the position, ScaleWidth - 4 long.
void ReguaFicha(FormImpressao &form);

// The page header of a sheet, whose dictionary entry is montagem's RegConfigFicha: a new page
// unless none was counted yet, the CNPJ, "ZOVI ... Pag. n" right-aligned, the title between
// rules. Leaves 11 bold. Then ContinuaFicha for the sheet.
void Ident_Ficha(const FichaEmMontagem &montagem, FormImpressao &form, const QString &ficha);
// From here a text that passes the bottom of a page goes to a new page under the header of the
// sheet, whose dictionary entry is montagem's RegConfigFicha, counted, and the heading of the
// columns in progress (none until the sheet's printer gives one); nothing is printed now.
void ContinuaFicha(const FichaEmMontagem &montagem, FormImpressao &form, const QString &ficha);
// The cover lines at the top of the declaration's first page; the page count stays.
void ImprimeCabecalhoDeclaracao(FormImpressao &form);

// Prints the text word-wrapped at `largura` characters from the column; a word longer than
// the line prints a bold warning instead of the rest. Returns the lines printed.
int ImprimeTextoQuebrado(FormImpressao &form, double largura, const QString &texto, int coluna);

// Called in a catch block (or with no exception pending): reports the printing error under
// "Atenção!", counts it in the form's ErrosReportados, and restores the arrow pointer.
void TrataErroImpressao(FormImpressao &form);

} // namespace zovi
