#include "support/reciboTeste.h"

namespace zovi::teste {

QString CodificaTrechoRecibo(const QString &texto) {
    constexpr int primeiro = 32, quantidade = 95;
    QString resultado = texto;
    for (qsizetype i = 0; i < resultado.size(); ++i) {
        const int c = resultado[i].unicode();
        if (c >= primeiro && c < primeiro + quantidade)
            resultado[i] =
                QChar(primeiro + (c - primeiro + int((7 * i + 13) % quantidade)) % quantidade);
    }
    return resultado;
}

} // namespace zovi::teste
