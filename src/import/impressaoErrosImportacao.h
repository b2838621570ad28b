#pragma once

class QPagedPaintDevice;

namespace zovi {

class PaginaImpressao;

// Print job 3: the import error rows of the current declaration on the device, in the
// database's order, each with its record, key, field and wrapped message. No device: "Não há
// impressora instalada."; no rows: "Não existe Pendência." after the first header. Stops at the
// first test of ImpressaoCancelada after it was set; a printing error is reported once.
void Impr_VerifImportacao(QPagedPaintDevice *impressora);

// The same on a document already begun.
void ImprimeErrosImportacao(PaginaImpressao &pagina);

// The page header; the first page adds what the errors prevent and their total, the profile
// warnings included.
void CabecVerifPend(PaginaImpressao &pagina, int numeroPagina);

} // namespace zovi
