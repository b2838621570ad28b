#pragma once

#include <QString>

class QPagedPaintDevice;

namespace zovi {

class PaginaImpressao;

// Job 2 of the printing progress box: the delivery receipt of the declaration the receipt
// reader loaded, one page on the device; none: "Não há impressora instalada.". A cancelled
// receipt is left unended (the box discards it).
void Impressao_Recibo(QPagedPaintDevice *dispositivo);

// The receipt's blocks on a document that the caller ends.
void ImprimeRecibo(PaginaImpressao &pagina);

} // namespace zovi
