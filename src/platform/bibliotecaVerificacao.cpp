#include "platform/bibliotecaVerificacao.h"

#include <QHash>

#include <zlib.h>

#include <algorithm>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

namespace zovi {

namespace {
#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#define ZOVI_CRC_DOBRADO 1
// One fold: the 128 bits carried on by the distance the constants k give, onto what joins them.
__attribute__((target("pclmul,sse4.1"), always_inline)) inline __m128i Dobra(__m128i x, __m128i k,
                                                                             __m128i junto) {
    return _mm_xor_si128(_mm_xor_si128(_mm_clmulepi64_si128(x, k, 0x11), junto),
                         _mm_clmulepi64_si128(x, k, 0x00));
}

// The check of whole blocks of 16 bytes (at least 64) folded by carry-less products, as the
// processor's PCLMULQDQ gives them: the same value as the table-driven one, some ten times
// faster. The state goes in and out inverted, as zlib keeps it inside.
__attribute__((target("pclmul,sse4.1"))) uint32_t Crc32Dobrado(const unsigned char *p, qsizetype n,
                                                               uint32_t estado) {
    alignas(16) static const uint64_t k1k2[] = {0x0154442bd4, 0x01c6e41596};
    alignas(16) static const uint64_t k3k4[] = {0x01751997d0, 0x00ccaa009e};
    alignas(16) static const uint64_t k5k0[] = {0x0163cd6124, 0x0000000000};
    alignas(16) static const uint64_t polinomio[] = {0x01db710641, 0x01f7011641};
    const auto le = [](const unsigned char *q) {
        return _mm_loadu_si128(reinterpret_cast<const __m128i *>(q));
    };
    __m128i x1 = _mm_xor_si128(le(p), _mm_cvtsi32_si128(int(estado)));
    __m128i x2 = le(p + 16), x3 = le(p + 32), x4 = le(p + 48);
    p += 64;
    n -= 64;
    __m128i k = _mm_load_si128(reinterpret_cast<const __m128i *>(k1k2));
    for (; n >= 64; p += 64, n -= 64) {
        x1 = Dobra(x1, k, le(p));
        x2 = Dobra(x2, k, le(p + 16));
        x3 = Dobra(x3, k, le(p + 32));
        x4 = Dobra(x4, k, le(p + 48));
    }
    k = _mm_load_si128(reinterpret_cast<const __m128i *>(k3k4));
    x1 = Dobra(x1, k, x2);
    x1 = Dobra(x1, k, x3);
    x1 = Dobra(x1, k, x4);
    for (; n >= 16; p += 16, n -= 16)
        x1 = Dobra(x1, k, le(p));
    // 128 bits to 64, then Barrett's reduction to 32.
    const __m128i mascara = _mm_setr_epi32(~0, 0, ~0, 0);
    x2 = _mm_clmulepi64_si128(x1, k, 0x10);
    x1 = _mm_xor_si128(_mm_srli_si128(x1, 8), x2);
    k = _mm_loadl_epi64(reinterpret_cast<const __m128i *>(k5k0));
    x2 = _mm_srli_si128(x1, 4);
    x1 = _mm_xor_si128(_mm_clmulepi64_si128(_mm_and_si128(x1, mascara), k, 0x00), x2);
    k = _mm_load_si128(reinterpret_cast<const __m128i *>(polinomio));
    x2 = _mm_clmulepi64_si128(_mm_and_si128(x1, mascara), k, 0x10);
    x2 = _mm_clmulepi64_si128(_mm_and_si128(x2, mascara), k, 0x00);
    return uint32_t(_mm_extract_epi32(_mm_xor_si128(x1, x2), 1));
}

bool ComDobra() {
    static const bool com = __builtin_cpu_supports("pclmul") && __builtin_cpu_supports("sse4.1");
    return com;
}
#endif
} // namespace

int32_t Crc32(const char *texto, qsizetype tamanho, int32_t semente) {
    uLong crc = static_cast<uint32_t>(semente);
#ifdef ZOVI_CRC_DOBRADO
    if (tamanho >= 64 && ComDobra()) {
        const qsizetype blocos = tamanho & ~qsizetype(15);
        crc = ~Crc32Dobrado(reinterpret_cast<const unsigned char *>(texto), blocos,
                            ~static_cast<uint32_t>(crc));
        texto += blocos;
        tamanho -= blocos;
    }
#endif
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
    constexpr int Digitos = 10;
    // Written through the one pointer: indexing a QByteArray asks at every byte whether it is
    // shared.
    QByteArray texto(Digitos, Qt::Uninitialized);
    char *digito = texto.data() + Digitos;
    for (uint32_t n = static_cast<uint32_t>(valor); digito != texto.constData(); n /= 10)
        *--digito = char('0' + n % 10);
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
