#include "delivery/campoCopia.h"

#include <cmath>
#include <limits>

namespace zovi {

namespace {
constexpr char Ctrl_Z = 26;
constexpr qint64 EscalaNumeros = 10000;

// Leading zeros to the width; a negative value gives up one digit to its "-".
QByteArray NumeroAlinhado(qint64 valor, int largura, const ColunaEsquema &coluna) {
    QByteArray digitos = QByteArray::number(valor < 0 ? -(valor + 1) + 1ULL : quint64(valor));
    const int espaco = valor < 0 ? largura - 1 : largura;
    if (digitos.size() > espaco)
        throw ValorForaDoCampo(coluna.nome);
    digitos = digitos.rightJustified(espaco, '0');
    return valor < 0 ? "-" + digitos : digitos;
}

qint64 VezesEscala(const QVariant &valor, const ColunaEsquema &coluna, bool inteiro) {
    const double d = valor.toDouble() * EscalaNumeros;
    if (!std::isfinite(d) || std::fabs(d) > 9e18)
        throw ValorForaDoCampo(coluna.nome);
    return inteiro ? valor.toLongLong() * EscalaNumeros : qint64(std::llround(d));
}

std::optional<qint64> LeNumero(QByteArrayView campo) {
    const bool negativo = campo.startsWith('-');
    const QByteArrayView digitos = negativo ? campo.sliced(1) : campo;
    if (digitos.isEmpty())
        return std::nullopt;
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

int LarguraCampoCopia(const ColunaEsquema &coluna) {
    const QString &t = coluna.tipo;
    if (t == "Boolean")
        return 1;
    if (t == "Byte")
        return 3;
    if (t == "Integer")
        return 9;
    if (t == "Long")
        return 10;
    if (t == "Single")
        return 14;
    if (t == "Double" || t == "Currency")
        return 18;
    if (t == "Text")
        return coluna.tamanho;
    return 0;
}

QByteArray CodificaCampoCopia(const ColunaEsquema &coluna, const QVariant &valor) {
    const int largura = LarguraCampoCopia(coluna);
    const QString &t = coluna.tipo;
    if (largura <= 0)
        throw ValorForaDoCampo(coluna.nome);
    if (t == "Text") {
        const QString texto = valor.isNull() ? QString() : valor.toString();
        if (texto.size() > largura)
            throw ValorForaDoCampo(coluna.nome);
        for (const QChar c : texto)
            if (c.unicode() > 0xFF || c == '\r' || c == '\n' || c == QChar(Ctrl_Z))
                throw ValorForaDoCampo(coluna.nome);
        return texto.toLatin1().leftJustified(largura, ' ');
    }
    if (t == "Boolean")
        return valor.toBool() ? "1" : "0";
    if (valor.isNull())
        return QByteArray(largura, '0');
    if (t == "Byte") {
        const qint64 n = valor.toLongLong();
        if (n < 0 || n > 255)
            throw ValorForaDoCampo(coluna.nome);
        return NumeroAlinhado(n, largura, coluna);
    }
    if (t == "Long") {
        const qint64 n = valor.toLongLong();
        if (n < std::numeric_limits<qint32>::min() || n > std::numeric_limits<qint32>::max())
            throw ValorForaDoCampo(coluna.nome);
        return NumeroAlinhado(n, largura, coluna);
    }
    if (t == "Currency")
        return NumeroAlinhado(valor.toLongLong(), largura, coluna);
    return NumeroAlinhado(VezesEscala(valor, coluna, t == "Integer"), largura, coluna);
}

std::optional<QVariant> DecodificaCampoCopia(const ColunaEsquema &coluna, QByteArrayView campo) {
    const int largura = LarguraCampoCopia(coluna);
    if (largura <= 0 || campo.size() != largura)
        return std::nullopt;
    const QString &t = coluna.tipo;
    if (t == "Text")
        return QVariant(QString::fromLatin1(campo).trimmed());
    if (t == "Boolean") {
        if (campo != "0" && campo != "1")
            return std::nullopt;
        return QVariant(campo == "1" ? 1 : 0);
    }
    const std::optional<qint64> n = LeNumero(campo);
    if (!n)
        return std::nullopt;
    if (t == "Byte") {
        if (*n < 0 || *n > 255)
            return std::nullopt;
        return QVariant(*n);
    }
    if (t == "Long") {
        if (*n < std::numeric_limits<qint32>::min() || *n > std::numeric_limits<qint32>::max())
            return std::nullopt;
        return QVariant(*n);
    }
    if (t == "Currency")
        return QVariant(*n);
    if (t == "Integer")
        return QVariant(qint64(std::llround(double(*n) / EscalaNumeros)));
    return QVariant(double(*n) / EscalaNumeros);
}

} // namespace zovi
