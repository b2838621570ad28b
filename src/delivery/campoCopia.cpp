/*
 * Turns column values into the fixed-width text fields of a backup line and back. The CampoCopia
 * constructor settles a column's type and width from its schema entry; EscreveCampoCopia then
 * picks the text, logical or number path by that type, and DecodificaCampoCopia reverses it.
 * Writing reports a value that does not fit by throwing with the column's name, while reading
 * answers nullopt, so a caller handles the two directions differently.
 */
#include "delivery/campoCopia.h"

#include <charconv>
#include <algorithm>
#include <cmath>

namespace zovi {

namespace {
constexpr char Ctrl_Z = 26;
constexpr qint64 EscalaNumeros = 10000;
using Tipo = CampoCopia::Tipo;

// Leading zeros to the width; a negative value gives up one digit to its "-".
void EscreveNumero(char *campo, qint64 valor, const CampoCopia &coluna) {
    char digitos[24];
    // Adding 1 before negating and 1 after keeps the lowest qint64 from overflowing, which a plain
    // -valor would do.
    const quint64 absoluto = valor < 0 ? quint64(-(valor + 1)) + 1 : quint64(valor);
    const auto fim = std::to_chars(digitos, digitos + sizeof digitos, absoluto).ptr;
    const int quantos = int(fim - digitos);
    const int espaco = valor < 0 ? coluna.largura - 1 : coluna.largura;
    // Width 5 and -123 leave four places for digits, so the field is "-0123"; -12345 needs five
    // and throws rather than lose a digit.
    if (quantos > espaco)
        throw ValorForaDoCampo(coluna.nome);
    if (valor < 0)
        *campo++ = '-';
    campo = std::fill_n(campo, espaco - quantos, '0');
    std::copy(digitos, fim, campo);
}

qint64 VezesEscala(const QVariant &valor, const CampoCopia &campo) {
    const double d = valor.toDouble() * EscalaNumeros;
    // The limit of 9e18 lies just under the qint64 maximum of about 9.22e18, so neither the
    // product nor llround below can overflow.
    if (!std::isfinite(d) || std::fabs(d) > 9e18)
        throw ValorForaDoCampo(campo.nome);
    return campo.tipo == Tipo::Inteiro ? valor.toLongLong() * EscalaNumeros
                                       : qint64(std::llround(d));
}

void EscreveTexto(char *campo, const CampoCopia &coluna, const QVariant &valor) {
    const QString texto = valor.isNull() ? QString() : valor.toString();
    if (texto.size() > coluna.largura)
        throw ValorForaDoCampo(coluna.nome);
    for (const QChar c : texto) {
        // CR and LF would break the line in two and chr 26 would end the file for LinhasCopia, so
        // a text holding one is refused, not altered.
        if (c.unicode() > 0xFF || c == '\r' || c == '\n' || c == QChar(Ctrl_Z))
            throw ValorForaDoCampo(coluna.nome);
        *campo++ = char(c.unicode());
    }
    std::fill_n(campo, coluna.largura - texto.size(), ' ');
}

std::optional<qint64> LeNumero(QByteArrayView campo) {
    const bool negativo = campo.startsWith('-');
    const QByteArrayView digitos = negativo ? campo.sliced(1) : campo;
    if (digitos.isEmpty())
        return std::nullopt;
    // toLongLong alone would let blanks around the number and a second sign through; the digit
    // test leaves it only overflow to report.
    for (char c : digitos)
        if (c < '0' || c > '9')
            return std::nullopt;
    bool ok = false;
    const qint64 n = digitos.toLongLong(&ok);
    if (!ok)
        return std::nullopt;
    return negativo ? -n : n;
}
} // namespace

CampoCopia::CampoCopia(const ColunaEsquema &coluna) : nome(coluna.nome) {
    const QString &t = coluna.tipo;
    const struct {
        const char *nome;
        Tipo tipo;
        int largura;
    } tipos[] = {{"Boolean", Tipo::Logico, 1},  {"Byte", Tipo::Byte, 3},
                 {"Integer", Tipo::Inteiro, 9}, {"Long", Tipo::Longo, 10},
                 {"Single", Tipo::Simples, 14}, {"Double", Tipo::Duplo, 18},
                 {"Currency", Tipo::Moeda, 18}, {"Text", Tipo::Texto, coluna.tamanho}};
    for (const auto &candidato : tipos)
        if (t == QLatin1String(candidato.nome)) {
            tipo = candidato.tipo;
            largura = candidato.largura;
        }
    // A type not in the list and a Text without a size end here alike: with no width they have no
    // place in a line.
    if (largura <= 0)
        tipo = Tipo::SemCodificacao;
}

void EscreveCampoCopia(char *campo, const CampoCopia &coluna, const QVariant &valor) {
    switch (coluna.tipo) {
    case Tipo::SemCodificacao:
        throw ValorForaDoCampo(coluna.nome);
    case Tipo::Texto:
        EscreveTexto(campo, coluna, valor);
        return;
    case Tipo::Logico:
        *campo = valor.toBool() ? '1' : '0';
        return;
    default:
        break;
    }
    if (valor.isNull()) {
        // Null is not kept apart: these zeros read back as the number 0.
        std::fill_n(campo, coluna.largura, '0');
        return;
    }
    switch (coluna.tipo) {
    case Tipo::Byte:
    case Tipo::Longo: {
        const qint64 n = valor.toLongLong();
        // A Long holds the 64-bit keys as far as its ten characters go.
        if (coluna.tipo == Tipo::Byte && (n < 0 || n > 255))
            throw ValorForaDoCampo(coluna.nome);
        EscreveNumero(campo, n, coluna);
        return;
    }
    case Tipo::Moeda:
        EscreveNumero(campo, valor.toLongLong(), coluna);
        return;
    default:
        // Integer, Single and Double: 12.5 in a Single becomes 125000 and is written as
        // "00000000125000", which DecodificaCampoCopia divides back to 12.5.
        EscreveNumero(campo, VezesEscala(valor, coluna), coluna);
    }
}

QByteArray CodificaCampoCopia(const CampoCopia &coluna, const QVariant &valor) {
    QByteArray campo(qMax(coluna.largura, 0), ' ');
    EscreveCampoCopia(campo.data(), coluna, valor);
    return campo;
}

std::optional<QVariant> DecodificaCampoCopia(const CampoCopia &campo, QByteArrayView texto) {
    if (campo.tipo == Tipo::SemCodificacao || texto.size() != campo.largura)
        return std::nullopt;
    if (campo.tipo == Tipo::Texto)
        return QVariant(QString::fromLatin1(texto).trimmed());
    if (campo.tipo == Tipo::Logico) {
        if (texto != "0" && texto != "1")
            return std::nullopt;
        return QVariant(texto == "1" ? 1 : 0);
    }
    const std::optional<qint64> n = LeNumero(texto);
    if (!n)
        return std::nullopt;
    switch (campo.tipo) {
    case Tipo::Byte:
        if (*n < 0 || *n > 255)
            return std::nullopt;
        return QVariant(*n);
    case Tipo::Longo:
    case Tipo::Moeda:
        return QVariant(*n);
    case Tipo::Inteiro:
        return QVariant(qint64(std::llround(double(*n) / EscalaNumeros)));
    default:
        return QVariant(double(*n) / EscalaNumeros);
    }
}

} // namespace zovi
