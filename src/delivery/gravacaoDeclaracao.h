#pragma once

#include "platform/progresso.h"

#include <QString>

namespace zovi {

// What the declaration file writer needs of the write dialog.
class DialogoGravacao {
public:
    virtual ~DialogoGravacao() = default;
    // The chosen item of the unit list ("A:", "B:" or the program's drive, with its label).
    virtual QString UnidadeEscolhida() const = 0;
    // Shows where the file will be written.
    virtual void MostraDestino(const QString &texto) = 0;
    virtual Progresso &ProgressoGravacao() = 0;
};

// Set when the user gives up at the question about a unit that is not ready; the dialog
// reads and clears it.
inline bool GravacaoCancelada = false;

inline const QString PastaDeclaracoesGravadas = "Declaracoes Gravadas";

// The file names of the current declaration: "<CNPJ>-ZOVI-2005-<year>-ORIGI|RETIF[-<event>].dec"
// and its receipt with "rec" in place of the extension.
QString NomeArquivoDeclaracao();
QString NomeArquivoRecibo(const QString &nomeDeclaracao);

// Writes the file of the current declaration (RegDeclaracao) to the unit the dialog chose:
// its sheets in the order of IndiceFichas, the framing records, the header and the receipt
// records. The file replaces an older one only when complete; True when it was written.
bool GravarDisqueteOVN(DialogoGravacao &dialogo);

} // namespace zovi
