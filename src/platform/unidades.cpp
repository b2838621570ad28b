/*
 * Maps drive letters to folders and tells what kind of volume a folder is on. UnidadesDisquete
 * joins the two: it takes the folders from PastasRemoviveis, which by default picks mounted
 * volumes through TipoDaUnidade, and stores them in the table that PastaDaUnidade reads. A letter
 * not yet stored there gives an empty folder.
 */
#include "platform/unidades.h"

#include <QFile>
#include <QHash>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStorageInfo>

namespace zovi {

namespace {
QHash<QString, QString> PastasUnidades;
std::function<QStringList()> BuscaPastasRemoviveis;
const QStringList LetrasDisquete = {"A:", "B:"};

const QStringList SistemasOpticos = {"iso9660", "udf"};
const QStringList SistemasRemotos = {"nfs",        "nfs4", "cifs", "smb3", "smbfs",
                                     "fuse.sshfs", "9p",   "afs",  "ceph", "glusterfs"};

// The block device's "removable" flag, read for the whole disk of a partition.
bool DispositivoRemovivel(const QString &dispositivo) {
    // The match stops before the partition, since the flag belongs to the disk: /dev/sdb1 gives
    // sdb and /dev/nvme0n1p2 gives nvme0n1. A device of another form counts as not removable.
    static const QRegularExpression disco("^/dev/((?:sd|hd|vd)[a-z]+|mmcblk\\d+|nvme\\d+n\\d+)");
    const QRegularExpressionMatch m = disco.match(dispositivo);
    if (!m.hasMatch())
        return false;
    QFile arquivo("/sys/block/" + m.captured(1) + "/removable");
    return arquivo.open(QIODevice::ReadOnly) && arquivo.readAll().trimmed() == "1";
}
} // namespace

QString TipoDaUnidade(const QString &pasta) {
    if (!QFileInfo(pasta).isDir())
        return QString::number(TipoUnidade::SemRaiz);
    const QStorageInfo volume(pasta);
    if (!volume.isValid())
        return QString::number(TipoUnidade::Desconhecida);
    const QString sistema = QString::fromLatin1(volume.fileSystemType()).toLower();
    // The file system is judged before the device flag, so an iso9660 volume on a removable device
    // is CDROM, not Removivel.
    if (SistemasOpticos.contains(sistema))
        return QString::number(TipoUnidade::CDROM);
    if (SistemasRemotos.contains(sistema))
        return QString::number(TipoUnidade::Remota);
    if (DispositivoRemovivel(QString::fromLatin1(volume.device())))
        return QString::number(TipoUnidade::Removivel);
    return QString::number(TipoUnidade::Fixa);
}

bool EntradaDoSistema(const QString &nome) {
    return nome.startsWith('.') || nome == "lost+found" || nome == "System Volume Information";
}

QString PastaDaUnidade(const QString &unidade) {
    return PastasUnidades.value(unidade.trimmed().toUpper());
}

void DefinePastaDaUnidade(const QString &unidade, const QString &pasta) {
    // The key must be normalized as in PastaDaUnidade, or the entry would not be found.
    PastasUnidades.insert(unidade.trimmed().toUpper(), pasta);
}

QStringList PastasRemoviveis() {
    // A search that was set replaces the scan of mounted volumes; setting an empty one brings the
    // scan back.
    if (BuscaPastasRemoviveis)
        return BuscaPastasRemoviveis();
    QStringList pastas;
    for (const QStorageInfo &volume : QStorageInfo::mountedVolumes())
        if (volume.isValid() && volume.isReady() &&
            TipoDaUnidade(volume.rootPath()) == QString::number(TipoUnidade::Removivel))
            pastas.append(volume.rootPath());
    return pastas;
}

void DefineBuscaPastasRemoviveis(std::function<QStringList()> busca) {
    BuscaPastasRemoviveis = std::move(busca);
}

QStringList UnidadesDisquete() {
    const QStringList pastas = PastasRemoviveis();
    QStringList unidades;
    for (qsizetype i = 0; i < LetrasDisquete.size(); ++i) {
        // Both letters are rewritten on each call, so a letter whose folder is gone doesn't keep
        // the old one. With one folder found, A: gets it, B: gets an empty string and only A: is
        // returned; a third folder gets no letter.
        DefinePastaDaUnidade(LetrasDisquete[i], i < pastas.size() ? pastas[i] : QString());
        if (i < pastas.size())
            unidades.append(LetrasDisquete[i]);
    }
    return unidades;
}

} // namespace zovi
