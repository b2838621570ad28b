#include "platform/pastaPrograma.h"

#include "platform/grupoTrabalho.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>

namespace zovi {

namespace {
bool TemBanco(const QString &pasta) {
    return QFile::exists(pasta + "/" + ArquivoBanco);
}

bool TemBancoOuCopia(const QString &pasta) {
    return TemBanco(pasta) || QFile::exists(pasta + "/" + ArquivoBancoCompactado);
}

// Copies the shipped files into an empty program folder; existing files are left alone.
void PreencheDeCopiasInstaladas(const QString &pasta, const QString &pastaExecutavel) {
    const QStringList origens = {pastaExecutavel, pastaExecutavel + "/../share/zovi2005",
                                 "/usr/share/zovi2005", "/usr/local/share/zovi2005"};
    for (const auto &origem : origens) {
        if (!TemBanco(origem))
            continue;
        QDir().mkpath(pasta);
        for (const char *nome : {ArquivoBanco, ArquivoGrupoTrabalho, ArquivoConfiguracao}) {
            const QString destino = pasta + "/" + nome;
            if (!QFile::exists(destino))
                QFile::copy(origem + "/" + nome, destino);
        }
        const QDir ajuda(origem + "/ajuda");
        if (ajuda.exists()) {
            QDir().mkpath(pasta + "/ajuda");
            for (const auto &arquivo : ajuda.entryList(QDir::Files))
                QFile::copy(ajuda.filePath(arquivo), pasta + "/ajuda/" + arquivo);
        }
        return;
    }
}
} // namespace

QString ResolvePastaPrograma(const QString &pastaExecutavel) {
    QString pasta = qEnvironmentVariable("ZOVI2005_DIR");
    if (pasta.isEmpty()) {
        if (TemBancoOuCopia(pastaExecutavel))
            return QDir::cleanPath(pastaExecutavel);
        pasta = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
        if (pasta.isEmpty())
            pasta = QDir::homePath() + "/.local/share/zovi2005";
    }
    pasta = QDir::cleanPath(pasta);
    if (!TemBancoOuCopia(pasta))
        PreencheDeCopiasInstaladas(pasta, pastaExecutavel);
    return pasta;
}

} // namespace zovi
