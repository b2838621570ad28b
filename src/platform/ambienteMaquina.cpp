/*
 * Answers questions about the machine: regional formats, fonts, screen width, network volumes,
 * opening a file or address, and whether another instance holds a folder. Callers go through
 * AmbienteAtual, which returns the installed replacement or else one shared AmbienteSistema. The
 * lock taken by ReservaInstancia is kept in that object, so it outlives the call.
 */
#include "platform/ambienteMaquina.h"

#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QFont>
#include <QFontInfo>
#include <QGuiApplication>
#include <QLocale>
#include <QLockFile>
#include <QScreen>
#include <QStorageInfo>
#include <QUrl>

#include <memory>

namespace zovi {

namespace {
AmbienteMaquina *ambienteInstalado = nullptr;

// Families accepted in place of a font the program names: metric-compatible substitutes.
QStringList FamiliasAceitas(const QString &nome) {
    if (nome == "Arial")
        return {"Arial", "Liberation Sans", "Arimo"};
    if (nome == "MS Sans Serif")
        return {"MS Sans Serif", "Microsoft Sans Serif", "Liberation Sans"};
    return {nome};
}

// Entries must be in lower case, because PastaEmRede lowers the volume's type before looking it
// up.
const QStringList SistemasArquivosRede = {"nfs",  "nfs4",  "cifs",       "smbfs",
                                          "smb3", "ncpfs", "fuse.sshfs", "afs"};
} // namespace

AmbienteMaquina &AmbienteAtual() {
    static AmbienteSistema sistema;
    return ambienteInstalado ? *ambienteInstalado : sistema;
}

// Ownership stays with the caller: the object must live until another one, or nullptr, is
// installed. nullptr brings back the system's own.
void DefineAmbienteMaquina(AmbienteMaquina *ambiente) {
    ambienteInstalado = ambiente;
}

void RegistraSubstitutosFontes() {
    if (!QFont::substitutes("MS Sans Serif").contains("Liberation Sans"))
        QFont::insertSubstitution("MS Sans Serif", "Liberation Sans");
}

// Empty until a reservation succeeds. Destroying the QLockFile releases the lock.
struct AmbienteSistema::Trava {
    std::unique_ptr<QLockFile> arquivo;
};

AmbienteSistema::AmbienteSistema() : trava(new Trava) {}

AmbienteSistema::~AmbienteSistema() {
    delete trava;
}

QString AmbienteSistema::InfoLocal(int item) {
    const QLocale local;
    const QString formatoData = local.dateFormat(QLocale::ShortFormat);
    switch (item) {
    case ItemLocal::DecimalNumero:
    case ItemLocal::DecimalMoeda:
        return local.decimalPoint();
    case ItemLocal::MilharNumero:
    case ItemLocal::MilharMoeda:
        return local.groupSeparator();
    case ItemLocal::AgrupamentoNumero:
    case ItemLocal::AgrupamentoMoeda:
        return "3;0";
    case ItemLocal::DigitosNumero:
    case ItemLocal::DigitosMoeda:
        return "2";
    case ItemLocal::SeparadorData:
        // The separator is the first character of the short date format that is not a letter:
        // dd/MM/yyyy skips both d's and gives "/". A format of letters alone gives an empty
        // string.
        for (const QChar c : formatoData)
            if (!c.isLetter())
                return QString(c);
        return {};
    case ItemLocal::FormatoDataCurta:
        return formatoData;
    default:
        return {};
    }
}

bool AmbienteSistema::FonteInstalada(const QString &nome) {
    RegistraSubstitutosFontes();
    QFont fonte(nome);
    fonte.setStyleStrategy(QFont::NoFontMerging);
    // QFontInfo reports the family really matched, not the one asked for. Arial resolved to
    // Liberation Sans counts as installed; resolved to a family outside the accepted list, it does
    // not.
    return FamiliasAceitas(nome).contains(QFontInfo(fonte).family());
}

double AmbienteSistema::LarguraTela() {
    const QScreen *tela = QGuiApplication::primaryScreen();
    // Without a primary screen the width is 0, which callers must allow for.
    return tela ? tela->size().width() : 0;
}

Reserva AmbienteSistema::ReservaInstancia(const QString &pasta) {
    const QString caminho = QDir(pasta).filePath(ArquivoTrava);
    // A lock left behind is a run that did not end cleanly; once its process is gone the lock
    // is taken over.
    const bool deixada = QFileInfo::exists(caminho);
    auto arquivo = std::make_unique<QLockFile>(caminho);
    // Zero turns off expiry by age, so an instance that has been running for hours keeps its lock.
    arquivo->setStaleLockTime(0);
    // Does not wait. LockFailedError means that another holder exists; other errors are reported
    // as a folder that cannot be written.
    if (!arquivo->tryLock(0))
        return arquivo->error() == QLockFile::LockFailedError ? Reserva::OutraInstancia
                                                              : Reserva::PastaSemGravacao;
    // Left in the local pointer, the lock would be released on return.
    trava->arquivo = std::move(arquivo);
    return deixada ? Reserva::ReservadaAposQueda : Reserva::Reservada;
}

bool AmbienteSistema::PastaEmRede(const QString &pasta) {
    const QStorageInfo volume(pasta);
    // A path whose volume cannot be determined counts as not being on a network.
    return volume.isValid() &&
           SistemasArquivosRede.contains(QString::fromLatin1(volume.fileSystemType()).toLower());
}

bool AmbienteSistema::AbreNoSistema(const QString &texto) {
    // Only text containing "://" is taken as an address; the rest is treated as a local path.
    const QUrl endereco = texto.contains("://") ? QUrl(texto) : QUrl::fromLocalFile(texto);
    return QDesktopServices::openUrl(endereco);
}

} // namespace zovi
