/*
 * Chooses the folder the program works in and, when needed, fills it from the first source that
 * has the database. ResolvePastaPrograma returns a path even when no source was found or a copy
 * failed, so its result is no proof that the database is there.
 */
#include "platform/pastaPrograma.h"

#include "platform/grupoTrabalho.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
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
        // A compacted copy alone doesn't make a source. The first folder with the database
        // supplies everything, and later ones are not mixed in.
        if (!TemBanco(origem))
            continue;
        QDir().mkpath(pasta);
        for (const char *nome : {ArquivoBanco, ArquivoGrupoTrabalho, ArquivoConfiguracao}) {
            const QString destino = pasta + "/" + nome;
            if (!QFile::exists(destino))
                QFile::copy(origem + "/" + nome, destino);
        }
        // The help folder whole, with its folder of sheet pages.
        const QDir ajuda(origem + "/ajuda");
        QDirIterator arquivos(ajuda.path(), QDir::Files, QDirIterator::Subdirectories);
        while (arquivos.hasNext()) {
            const QString arquivo = arquivos.next();
            const QString destino = pasta + "/ajuda/" + ajuda.relativeFilePath(arquivo);
            // The copy needs its parent folder to exist: ajuda/x/y.htm in the source needs ajuda/x
            // under pasta. QFile::copy doesn't overwrite, so pages already there stay as they are.
            QDir().mkpath(QFileInfo(destino).path());
            QFile::copy(arquivo, destino);
        }
        return;
    }
}
} // namespace

QString ResolvePastaPrograma(const QString &pastaExecutavel) {
    QString pasta = qEnvironmentVariable("ZOVI2005_DIR");
    // A variable set to an empty value counts as unset.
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
