#include "printkit/trabalhosImpressao.h"

#include <QHash>

#include <utility>

namespace zovi {

namespace {
QHash<int, TrabalhoImpressao> &Trabalhos() {
    static QHash<int, TrabalhoImpressao> trabalhos;
    return trabalhos;
}
} // namespace

TrabalhoImpressao RegistraTrabalhoImpressao(int tipo, TrabalhoImpressao trabalho) {
    TrabalhoImpressao anterior = Trabalhos().take(tipo);
    if (trabalho)
        Trabalhos().insert(tipo, std::move(trabalho));
    return anterior;
}

void ExecutaTrabalhoImpressao(int tipo, QPagedPaintDevice *dispositivo) {
    const auto trabalho = Trabalhos().constFind(tipo);
    if (trabalho != Trabalhos().cend())
        (*trabalho)(dispositivo);
}

QString AvisoImpressao(const QString &documento, const QStringList &destinos) {
    return QString::fromUtf8("Impressão concluída: ") + documento +
           (destinos.isEmpty() ? QString() : " em " + destinos.join(", "));
}

} // namespace zovi
