#include "fileformat/valoresControle.h"

#include "platform/bibliotecaVerificacao.h"
#include "store/criticas.h"

#include <algorithm>
#include <array>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace zovi {

namespace {
const QString Acentuadas = QString::fromUtf8("ÀÁÂÃÄÇÈÉÊËÌÍÎÏÑÒÓÔÕÖÙÚÛÜÝàáâãäçèéêëìíîïñòóôõöùúûüýÿ");
const QString SemAcento = QStringLiteral("AAAAACEEEEIIIINOOOOOUUUUYaaaaaceeeeiiiinooooouuuuyy");

// 32, 37 to 41, 43 to 90 and 94 to 122.
bool AceitoNaGravacao(char16_t c) {
    return c == 32 || (c >= 37 && c <= 41) || (c >= 43 && c <= 90) || (c >= 94 && c <= 122);
}
// Skips, sixteen at a time, the characters accepted as they stand (blank, 37 to 41, 43 to 90
// and 94 to ultimo: letters, digits and the accepted signs); the rest goes one by one. With
// saida, the characters skipped are written there as Latin-1 bytes.
template <short ultimo>
const QChar *PassaProprios(const QChar *c, const QChar *fim, char *saida = nullptr) {
#if defined(__SSE2__)
    const auto entre = [](__m128i x, char de, char ate) {
        const __m128i deslocado = _mm_sub_epi8(x, _mm_set1_epi8(de));
        return _mm_cmpeq_epi8(_mm_subs_epu8(deslocado, _mm_set1_epi8(char(ate - de))),
                              _mm_setzero_si128());
    };
    for (; fim - c >= 16; c += 16) {
        const __m128i *p = reinterpret_cast<const __m128i *>(c);
        // Characters past Latin-1 become bytes that are never accepted (0 or 255).
        const __m128i x = _mm_packus_epi16(_mm_loadu_si128(p), _mm_loadu_si128(p + 1));
        const __m128i aceitos = _mm_or_si128(_mm_or_si128(entre(x, 32, 32), entre(x, 37, 41)),
                                             _mm_or_si128(entre(x, 43, 90), entre(x, 94, ultimo)));
        if (_mm_movemask_epi8(aceitos) != 0xFFFF)
            break;
        if (saida) {
            _mm_storeu_si128(reinterpret_cast<__m128i *>(saida), x);
            saida += 16;
        }
    }
#else
    Q_UNUSED(fim);
    Q_UNUSED(saida);
#endif
    return c;
}

// Accepted as it stands and left so by the writing's folding.
bool Proprio(char16_t c) {
    return c == 32 || (c >= 37 && c <= 41) || (c >= 43 && c <= 90) || (c >= 94 && c <= 96);
}
} // namespace

QByteArray CalcHash10(QByteArrayView texto, int32_t &acumulado) {
    const QByteArray valor = Crc32Texto(Crc32(texto.data(), texto.size(), 0));
    // The chain runs over the text and its value. A record is short: running the chain over it
    // again costs less than joining the chain and the record's own check.
    acumulado = Crc32(valor, Crc32(texto.data(), texto.size(), acumulado));
    return valor;
}

QByteArray CalcHash10(QByteArrayView texto, int32_t &acumulado, QByteArray &acumuladoTexto) {
    QByteArray valor = CalcHash10(texto, acumulado);
    acumuladoTexto = Crc32Texto(acumulado);
    return valor;
}

QByteArray CalcHash10Header(const QByteArray &prefixo, const QByteArray &header) {
    int32_t acumulado = 0;
    QByteArray acumuladoTexto;
    return CalcHash10((prefixo.left(8) + TagHeader).toUpper() + header, acumulado, acumuladoTexto);
}

bool EscreveLatin1Proprio(QStringView texto, char *saida) {
    const QChar *const inicio = texto.data(), *const fim = inicio + texto.size();
    const QChar *c = PassaProprios<96>(inicio, fim, saida);
    for (saida += c - inicio; c != fim; ++c, ++saida) {
        if (!Proprio(c->unicode()))
            return false;
        *saida = char(c->unicode());
    }
    return true;
}

bool TestaCaracterValido(QString &texto, int modo) {
    if (modo == 1) {
        // Each Latin-1 character folded to plain ASCII and a-z raised, and what it then is,
        // told once.
        struct Dobrado {
            char16_t letra;
            bool aceito;
            bool ascii;
            bool proprio; // accepted and folded to itself
        };
        static const std::array<Dobrado, 256> dobra = [] {
            std::array<char16_t, 256> letras{};
            for (char16_t c = 0; c < 256; ++c)
                letras[c] = c;
            for (qsizetype j = 0; j < Acentuadas.size(); ++j)
                letras[Acentuadas[j].unicode()] = SemAcento[j].unicode();
            std::array<Dobrado, 256> tabela{};
            for (char16_t c = 0; c < 256; ++c) {
                char16_t d = letras[c];
                if (d >= u'a' && d <= u'z')
                    d = char16_t(d - u'a' + u'A');
                tabela[c] = {d, AceitoNaGravacao(d), d < 128, d == c && AceitoNaGravacao(d)};
            }
            return tabela;
        }();
        // Records are mostly made of characters that stay as they are: the text is then left
        // untouched.
        const QChar *lido = PassaProprios<96>(texto.constData(), texto.constData() + texto.size());
        const QChar *const fimLido = texto.constData() + texto.size();
        while (lido != fimLido && lido->unicode() < 256 && dobra[lido->unicode()].proprio)
            ++lido;
        if (lido == fimLido)
            return true;
        // A text with anything but ASCII after the folding is then raised whole.
        bool valido = true;
        bool ascii = true;
        QChar *c = texto.data();
        for (const QChar *fim = c + texto.size(); c != fim; ++c) {
            const char16_t u = c->unicode();
            if (u >= 256) {
                ascii = valido = false;
                continue;
            }
            const Dobrado &d = dobra[u];
            ascii &= d.ascii;
            valido &= d.aceito;
            *c = QChar(d.letra);
        }
        if (!ascii)
            texto = texto.toUpper();
        return valido;
    }
    if (modo == 2) {
        // Accepted as written or as an accented letter, told once for each Latin-1 character;
        // nothing beyond Latin-1 is accepted.
        static const std::array<bool, 256> aceita = [] {
            std::array<bool, 256> tabela{};
            for (char16_t c = 0; c < 256; ++c)
                tabela[c] = AceitoNaGravacao(c) || Acentuadas.contains(QChar(c));
            return tabela;
        }();
        const QChar *const fim = texto.constData() + texto.size();
        for (const QChar *c = PassaProprios<122>(texto.constData(), fim); c != fim; ++c)
            if (c->unicode() >= 256 || !aceita[c->unicode()])
                return false;
        return true;
    }
    return false;
}

QString NumeroReciboDeclaracao(const QString &valorControle) {
    const QString d1 = CalculaDigitoModulo11(valorControle, 11, 9).trimmed();
    const QString d2 = CalculaDigitoModulo11(valorControle + d1, 12, 9).trimmed();
    return valorControle + d1 + d2;
}

} // namespace zovi
