#include "platform/bibliotecaVerificacao.h"

#include <zlib.h>

#include <algorithm>
#include <charconv>

namespace zovi {

int32_t Crc32(const char *texto, qsizetype tamanho, int32_t semente) {
    uLong crc = static_cast<uint32_t>(semente);
    // zlib takes lengths as uInt: feed long texts in pieces.
    while (tamanho > 0) {
        const uInt parte = static_cast<uInt>(std::min<qsizetype>(tamanho, 1 << 30));
        crc = crc32(crc, reinterpret_cast<const Bytef *>(texto), parte);
        texto += parte;
        tamanho -= parte;
    }
    return static_cast<int32_t>(static_cast<uint32_t>(crc));
}

QByteArray Crc32Texto(int32_t valor) {
    constexpr int Digitos = 10;
    char digitos[Digitos];
    const auto fim = std::to_chars(digitos, digitos + Digitos, static_cast<uint32_t>(valor)).ptr;
    // The digits at the right of ten zeros, in the one text returned.
    QByteArray texto(Digitos, '0');
    std::copy(digitos, fim, texto.end() - (fim - digitos));
    return texto;
}

QByteArray NumeroRecibo(const QByteArray &cnpj, const QByteArray &controle,
                        const MomentoRecepcao &momento) {
    const auto digitos = [](int32_t n, int largura) {
        return QByteArray::number(n).rightJustified(largura, '0');
    };
    const QByteArray dados = "RECIBO" + cnpj + controle + digitos(momento.dia, 2) +
                             digitos(momento.mes, 2) + digitos(momento.ano, 4) +
                             digitos(momento.hora, 2) + digitos(momento.minuto, 2) +
                             digitos(momento.segundo, 2);
    return Crc32Texto(Crc32(dados, 0));
}

int32_t VA5(const QByteArray &numeroRecibo, const QByteArray &cnpj, const QByteArray &controle,
            const MomentoRecepcao &momento) {
    return numeroRecibo == NumeroRecibo(cnpj, controle, momento) ? 1 : 0;
}

} // namespace zovi
