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

} // namespace zovi
