#pragma once

#include <QString>
#include <QStringList>

class QPagedPaintDevice;

namespace zovi {

class ErroZovi;
class PaginaImpressao;

// Prints the report of the rows of SQLPendencias on the device: a header per page, then per
// finding its folder, sheet, sequence, kind and message. No device: "Não há impressora
// instalada.". Stops at the first test of ImpressaoCancelada after it was set; the first
// printing error ends the report with one box.
void ImprimeRelatorioPendencias(QPagedPaintDevice *impressora);

// The page header with the declaration, the page number and the totals.
void ImprimeCabecalhoPendencias(PaginaImpressao &pagina, int numeroPagina);

// Prints a text longer than the width wrapped at blanks, each line at the column; the first
// line continues the current line. A word longer than the width is broken where the width ends.
void ImprimeTextoPendencia(PaginaImpressao &pagina, const QString &texto, double coluna,
                           int largura);

// The lines of a text wrapped as ImprimeTextoPendencia wraps it, and the lines cut while more
// than the width remained.
struct TextoQuebrado {
    QStringList linhas;
    int cortes = 0;
};
TextoQuebrado QuebraTextoPendencia(const QString &texto, int largura);

// The lines reserved after a message: 0 for an empty text, else its cuts at 70 plus 2.
int ContaLinhasTexto(const QString &texto);

// Reports a printing error once per report and stops it: the printer-fault text for error
// 482, the error's own description otherwise, under "Atenção!".
void TrataErroImpressaoPendencias(const ErroZovi &erro);

} // namespace zovi
