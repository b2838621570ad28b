#include "fileformat/valoresControle.h"

#include "platform/bibliotecaVerificacao.h"
#include "store/criticas.h"

#include <algorithm>
#include <array>

namespace zovi {

namespace {
const QString Acentuadas = QString::fromUtf8("ÀÁÂÃÄÇÈÉÊËÌÍÎÏÑÒÓÔÕÖÙÚÛÜÝàáâãäçèéêëìíîïñòóôõöùúûüýÿ");
const QString SemAcento = QStringLiteral("AAAAACEEEEIIIINOOOOOUUUUYaaaaaceeeeiiiinooooouuuuyy");

// 32, 37 to 41, 43 to 90 and 94 to 122.
bool AceitoNaGravacao(char16_t c) {
    return c == 32 || (c >= 37 && c <= 41) || (c >= 43 && c <= 90) || (c >= 94 && c <= 122);
}
} // namespace

QByteArray CalcHash10(QByteArrayView texto, int32_t &acumulado) {
    const QByteArray valor = Crc32Texto(Crc32(texto.data(), texto.size(), 0));
    // The chain runs over the text and its value.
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

namespace {
// Mode 1's folding of texto into saida, a character for each (the same room, or bytes); False
// when a character is rejected.
template <typename Letra> bool Dobra(QStringView texto, Letra *saida) {
    // Each Latin-1 character folded to plain ASCII and a-z raised, with the bit 0x8000 set
    // when what it then is is rejected; told once.
    static const std::array<char16_t, 256> dobra = [] {
        std::array<char16_t, 256> letras{};
        for (char16_t c = 0; c < 256; ++c)
            letras[c] = c;
        for (qsizetype j = 0; j < Acentuadas.size(); ++j)
            letras[Acentuadas[j].unicode()] = SemAcento[j].unicode();
        std::array<char16_t, 256> tabela{};
        for (char16_t c = 0; c < 256; ++c) {
            char16_t d = letras[c];
            if (d >= u'a' && d <= u'z')
                d = char16_t(d - u'a' + u'A');
            tabela[c] = char16_t(d | (AceitoNaGravacao(d) ? 0 : 0x8000));
        }
        return tabela;
    }();
    char16_t recusado = 0;
    for (const QChar c : texto) {
        const char16_t u = c.unicode();
        if (u >= 256) {
            recusado = 0x8000;
            *saida++ = Letra(u);
            continue;
        }
        const char16_t d = dobra[u];
        recusado |= d;
        *saida++ = Letra(char16_t(d & 0xFF));
    }
    return !(recusado & 0x8000);
}
} // namespace

bool DobraParaGravacao(QStringView texto, char *bytes) {
    return Dobra(texto, bytes);
}

bool TestaCaracterValido(QString &texto, int modo) {
    if (modo == 1) {
        QChar *const letras = texto.data();
        if (Dobra(QStringView(letras, texto.size()), letras))
            return true;
        // A text with anything but ASCII after the folding (never an accepted one) is then
        // raised whole.
        if (std::any_of(texto.cbegin(), texto.cend(), [](QChar c) { return c.unicode() >= 128; }))
            texto = texto.toUpper();
        return false;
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
        return std::all_of(texto.cbegin(), texto.cend(),
                           [](QChar c) { return c.unicode() < 256 && aceita[c.unicode()]; });
    }
    return false;
}

QString NumeroReciboDeclaracao(const QString &valorControle) {
    const QString d1 = CalculaDigitoModulo11(valorControle, 11, 9).trimmed();
    const QString d2 = CalculaDigitoModulo11(valorControle + d1, 12, 9).trimmed();
    return valorControle + d1 + d2;
}

} // namespace zovi
