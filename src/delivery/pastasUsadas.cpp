#include "delivery/pastasUsadas.h"

#include "delivery/execucaoSeguranca.h"
#include "platform/arquivoLimitado.h"
#include "platform/grupoTrabalho.h"
#include "platform/unidades.h"
#include "store/estadoPrograma.h"

#include <QDir>
#include <QSettings>

namespace zovi {

namespace {
const QString SecaoPastas = "Pastas/";
} // namespace

QString PastaInicial(const QString &uso) {
    const auto config = AbreConfiguracao(ArquivoIniPrograma());
    const QString ultima = config ? config->value(SecaoPastas + uso).toString() : QString();
    return !ultima.isEmpty() && PastaListavel(ultima) ? ultima : QDir::homePath();
}

void GuardaUltimaPasta(const QString &uso, const QString &pasta) {
    // A setting file that cannot be read is not written over either.
    if (const auto config = AbreConfiguracao(ArquivoIniPrograma()))
        config->setValue(SecaoPastas + uso, QDir::cleanPath(pasta));
}

QStringList PastasSugeridas(const QString &atual) {
    QStringList pastas = PastasRemoviveis();
    for (const QString &pasta : {atual, QDir::homePath(), QDir::rootPath()})
        if (!pasta.isEmpty() && !pastas.contains(QDir::cleanPath(pasta)))
            pastas.append(QDir::cleanPath(pasta));
    return pastas;
}

} // namespace zovi
