#pragma once

#include <QStringList>

namespace zovi::teste {

// What a bar showed that went back: each value below the one before it under the same caption,
// as "before > after", from the steps it recorded in order, values as numbers and captions as
// texts. A new caption starts a bar of its own.
inline QStringList RecuosProgresso(const QStringList &passos) {
    QStringList recuos;
    int anterior = -1;
    for (const QString &passo : passos) {
        bool numero = false;
        const int valor = passo.toInt(&numero);
        if (!numero) {
            anterior = -1;
            continue;
        }
        if (valor < anterior)
            recuos.append(QString::number(anterior) + " > " + passo);
        anterior = valor;
    }
    return recuos;
}

} // namespace zovi::teste
