#pragma once

#include <QByteArray>

#include <cstdint>

namespace zovi {

// The check library's 32-bit check of the bytes, continued from the seed (0 to start), as a
// signed value: zlib's CRC-32, so "123456789" from 0 gives 3421780262 - 2^32.
int32_t Crc32(const char *texto, qsizetype tamanho, int32_t semente);
inline int32_t Crc32(const QByteArray &texto, int32_t semente) {
    return Crc32(texto.constData(), texto.size(), semente);
}

// A check as the files carry it: the value made unsigned, in 10 digits.
QByteArray Crc32Texto(int32_t valor);

// The moment a declaration was received, as the transmission receipt carries it.
struct MomentoRecepcao {
    int32_t dia, mes, ano, hora, minuto, segundo;
};

// The 10-digit receipt number that the transmission gives a declaration file: a check over the
// CNPJ, the file's control value (its header columns 102-111) and the moment of reception.
QByteArray NumeroRecibo(const QByteArray &cnpj, const QByteArray &controle,
                        const MomentoRecepcao &momento);

// The library's receipt authentication: 1 when the receipt number is the one the transmission
// gives for these values, 0 otherwise.
int32_t VA5(const QByteArray &numeroRecibo, const QByteArray &cnpj, const QByteArray &controle,
            const MomentoRecepcao &momento);

} // namespace zovi
