#pragma once

#include <QString>

#include <cstdint>

namespace zovi {

// True when the check library's VA5 answers 1: the receipt number is the one the transmission
// gave the declaration of that CNPJ and control value (header columns 102-111) at that moment.
// The texts go as their Latin-1 bytes and come back as the library leaves them.
bool ValidaReciboTransmissao(QString &numeroRecibo, QString &cnpj, QString &controle, int32_t dia,
                             int32_t mes, int32_t ano, int32_t hora, int32_t minuto,
                             int32_t segundo);

// The receipt-conversion component's reading of the coded first 64 characters of a line of
// the receiving agent's receipt complement; a new component for each call.
QString ConverteTrechoRecibo(QString &texto);

} // namespace zovi
