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

bool TestaCaracterValido(QString &texto, int modo) {
    if (modo == 1) {
        // Each Latin-1 character folded to plain ASCII and a-z raised, and what it then is,
        // told once.
        struct Dobrado {
            char16_t letra;
            bool aceito;
            bool ascii;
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
                tabela[c] = {d, AceitoNaGravacao(d), d < 128};
            }
            return tabela;
        }();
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
