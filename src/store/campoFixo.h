#pragma once

#include <QString>
#include <QVariant>

#include <algorithm>

namespace zovi {

// A fixed-width text field: assignment pads on the right with blanks or cuts to the width;
// a Null value loads as blanks.
template <int N> class CampoFixo {
public:
    static constexpr int Largura = N;

    CampoFixo() : valor(N, QLatin1Char(' ')) {}
    CampoFixo(const QString &texto) { *this = texto; }
    CampoFixo(const char *texto) { *this = QString::fromUtf8(texto); }

    CampoFixo &operator=(const QString &texto) {
        valor = texto.left(N).leftJustified(N, QLatin1Char(' '));
        return *this;
    }
    CampoFixo &operator=(const char *texto) { return *this = QString::fromUtf8(texto); }
    CampoFixo &operator=(const QVariant &v) {
        return *this = v.isNull() ? QString() : v.toString();
    }

    const QString &texto() const { return valor; }
    QString semBrancos() const { return valor.trimmed(); }
    operator const QString &() const { return valor; }
    QChar operator[](int i) const { return valor[i]; }
    void defineCaracter(int i, QChar c) { valor[i] = c; }

    bool operator==(const CampoFixo &o) const { return valor == o.valor; }
    // Compares as the original's fixed strings did: the other side padded or cut to the width.
    bool operator==(const QString &o) const { return Igual(o); }
    bool operator==(const char *o) const {
        // ASCII, as the program's own codes are, is compared byte by byte.
        const char *c = o;
        for (int i = 0; i < N; ++i) {
            const char ch = *c ? *c++ : ' ';
            if (uchar(ch) >= 0x80)
                return Igual(QString::fromUtf8(o));
            if (valor[i] != QLatin1Char(ch))
                return false;
        }
        return true;
    }

private:
    bool Igual(QStringView o) const {
        const qsizetype comum = std::min<qsizetype>(N, o.size());
        return QStringView(valor).first(comum) == o.first(comum) &&
               SoBrancos(QStringView(valor).sliced(comum));
    }
    static bool SoBrancos(QStringView texto) {
        for (const QChar c : texto)
            if (c != QLatin1Char(' '))
                return false;
        return true;
    }

    QString valor;
};

} // namespace zovi
