#pragma once

#include <QString>
#include <QVariant>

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
    bool operator==(const QString &o) const { return valor == CampoFixo(o).valor; }
    bool operator==(const char *o) const { return *this == QString::fromUtf8(o); }

private:
    QString valor;
};

} // namespace zovi
