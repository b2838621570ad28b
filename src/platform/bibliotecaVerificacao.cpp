#include "platform/bibliotecaVerificacao.h"

#include <QHash>

#include <zlib.h>

#include <algorithm>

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

int32_t Crc32Junta(int32_t primeiro, int32_t segundo, qsizetype tamanhoSegundo) {
    // Building the operator of a length is the costly part, and a file's records come in a
    // few lengths: keep the operators met.
    constexpr qsizetype MaximoOperadores = 1024;
    static QHash<qsizetype, uLong> operadores;
    auto operador = operadores.constFind(tamanhoSegundo);
    if (operador == operadores.constEnd()) {
        if (operadores.size() >= MaximoOperadores)
            operadores.clear();
        operador = operadores.insert(tamanhoSegundo, crc32_combine_gen64(tamanhoSegundo));
    }
    return static_cast<int32_t>(static_cast<uint32_t>(crc32_combine_op(
        static_cast<uint32_t>(primeiro), static_cast<uint32_t>(segundo), *operador)));
}

QByteArray Crc32Texto(int32_t valor) {
    QByteArray texto(10, '0');
    for (uint32_t n = static_cast<uint32_t>(valor), i = 10; n != 0; n /= 10)
        texto[--i] = char('0' + n % 10);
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
