#pragma once

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <sys/mount.h>
#include <unistd.h>

namespace zovi::teste {

// Makes a folder one the program cannot write in, for the object's life: its write
// permissions taken away or, for root, whom permissions do not stop, a read-only tmpfs holding
// a copy of its files mounted over it. Valida() is false where neither can be done.
class PastaSomenteLeitura {
public:
    explicit PastaSomenteLeitura(const QString &pasta) : caminho(pasta) {
        if (::geteuid() != 0) {
            permissoes = QFileInfo(pasta).permissions();
            valida = QFile::setPermissions(pasta, QFile::ReadOwner | QFile::ExeOwner |
                                                      QFile::ReadGroup | QFile::ExeGroup);
            return;
        }
        QTemporaryDir copia;
        Copia(pasta, copia.path());
        const QByteArray alvo = QFile::encodeName(pasta);
        if (::mount("tmpfs", alvo.constData(), "tmpfs", 0, "size=256m") != 0)
            return;
        montada = true;
        Copia(copia.path(), pasta);
        valida =
            ::mount("tmpfs", alvo.constData(), "tmpfs", MS_REMOUNT | MS_RDONLY, "size=256m") == 0;
    }
    ~PastaSomenteLeitura() {
        if (montada)
            ::umount2(QFile::encodeName(caminho).constData(), MNT_DETACH);
        else if (valida)
            QFile::setPermissions(caminho, permissoes);
    }
    bool Valida() const { return valida; }

private:
    static void Copia(const QString &origem, const QString &destino) {
        QDirIterator arquivos(origem, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        while (arquivos.hasNext()) {
            const QString arquivo = arquivos.next();
            const QString alvo = destino + "/" + QDir(origem).relativeFilePath(arquivo);
            QDir().mkpath(QFileInfo(alvo).path());
            QFile::copy(arquivo, alvo);
        }
    }

    QString caminho;
    QFile::Permissions permissoes;
    bool montada = false;
    bool valida = false;
};

} // namespace zovi::teste
