#pragma once

#include <QSqlRecord>
#include <QString>

namespace zovi {

class PaginaImpressao;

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

// The page header of a sheet, whose dictionary entry is in RegConfigFicha: a new page unless
// none was counted yet, the CNPJ, "ZOVI ... Pag. n" right-aligned, the title between rules.
// Leaves 11 bold.
void Ident_Ficha(FormImpressao &form, const QString &ficha);
// The cover lines at the top of the declaration's first page; the page count stays.
void ImprimeCabecalhoDeclaracao(FormImpressao &form);

// Prints the text word-wrapped at `largura` characters from the column; a word longer than
// the line prints a bold warning instead of the rest. Returns the lines printed.
int ImprimeTextoQuebrado(FormImpressao &form, double largura, const QString &texto, int coluna);

// Called in a catch block (or with no exception pending): reports the printing error under
// "Atenção!" and restores the arrow pointer.
void TrataErroImpressao();

} // namespace zovi
