#include "platform/conversorRecibo.h"

namespace zovi {

namespace {
constexpr int Primeiro = 32, Quantidade = 95;

int Deslocamento(qsizetype posicao) {
    return int((7 * posicao + 13) % Quantidade);
}
} // namespace

QString ConversorRecibo::Converte(const QString &texto) const {
    QString resultado = texto;
    for (qsizetype i = 0; i < resultado.size(); ++i) {
        const int c = resultado[i].unicode();
        if (c >= Primeiro && c < Primeiro + Quantidade)
            resultado[i] =
                QChar(Primeiro + (c - Primeiro - Deslocamento(i) + Quantidade) % Quantidade);
    }
    return resultado;
}

} // namespace zovi
