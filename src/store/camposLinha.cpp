/*
 * Turns item numbers into field names and back, with one prefix shared so that both directions
 * agree.
 */
#include "store/camposLinha.h"

namespace zovi {

namespace {
constexpr QLatin1StringView PrefixoLinha("Linha_");
}

QString CampoDaLinha(int item) {
    QString numero = QString::number(item);
    if (numero.size() < 2)
        numero.prepend(u'0');
    return PrefixoLinha + numero;
}

bool CampoDeLinha(QStringView nome) {
    return nome.startsWith(PrefixoLinha, Qt::CaseInsensitive);
}

int ItemDoCampo(QStringView nome) {
    if (!CampoDeLinha(nome))
        return -1;
    const QStringView digitos = nome.mid(PrefixoLinha.size());
    // Two digits, or more without a leading zero.
    if (digitos.size() < 2 || (digitos.size() > 2 && digitos.front() == u'0') || digitos.size() > 9)
        return -1;
    // At most nine digits get this far, so the largest result, 999999999, fits an int.
    int item = 0;
    for (const QChar c : digitos) {
        // ASCII digits only: QChar::isDigit would also accept other scripts' digits, which
        // subtracting '0' would misread.
        if (c < u'0' || c > u'9')
            return -1;
        item = item * 10 + (c.unicode() - u'0');
    }
    return item;
}

} // namespace zovi
