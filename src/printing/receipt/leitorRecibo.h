#pragma once

#include "printkit/leituraRecibo.h"

#include <QString>

namespace zovi {

// What the receipt reader leaves for the receipt printout, beside the receipt records
// (RegReciboIdentificacao, RegReciboValores, RegReciboRepresentante).
inline QString ValorControleHeader;     // header columns 102-111
inline QString NumeroReciboTransmissao; // receipt number and "REC" or "BIN"; "" without a receipt
inline QString DataRecepcao;            // DDMMAAAA
inline QString HoraRecepcao;            // HHMMSS
inline QString NIAssinante;             // NI of the signing certificate, blank when none
inline QString AgenteReceptor;
inline QString LoteRecepcao;
inline QString ComplementoRecepcao;

// Reads the written declaration in the folder (a volume, or one declaration's own folder) and
// the receipt beside it: the declaration re-checked line by line with the writer's check values
// and its receipt records loaded, the receipt file (.REC, else .BIN) authenticated. True when
// the receipt can be printed; otherwise the reason was shown. Names match in any case.
bool LeRecibo(const QString &pasta, OrigemRecibo origem);

} // namespace zovi
