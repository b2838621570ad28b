#include "platform/escritaSegura.h"

#include <QFileInfo>
#include <QRandomGenerator>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace zovi {

namespace {
constexpr int TentativasNome = 100;

QByteArray Nativo(const QString &caminho) {
    return QFile::encodeName(caminho);
}
} // namespace

QString TextoErroSistema(int erro) {
    return QString::fromLocal8Bit(std::strerror(erro));
}

EscritaSegura::EscritaSegura(const QString &destino) : caminho(destino) {}

EscritaSegura::~EscritaSegura() {
    if (!concluido)
        Descarta();
}

bool EscritaSegura::Registra(int erro) {
    if (codigo == 0) {
        codigo = erro;
        setErrorString(TextoErroSistema(erro));
    }
    return false;
}

QString EscritaSegura::Motivo() const {
    return codigo ? TextoErroSistema(codigo) : QString();
}

bool EscritaSegura::Abre() {
    if (descritor >= 0 || concluido)
        return false;
    const QFileInfo destino(caminho);
    for (int i = 0; i < TentativasNome; ++i) {
        const QString nome =
            destino.filePath() + "." +
            QString::number(QRandomGenerator::global()->generate(), 36).rightJustified(7, '0') +
            ".tmp";
        const int fd =
            ::open(Nativo(nome).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0 && errno == EEXIST)
            continue;
        if (fd < 0)
            return Registra(errno);
        descritor = fd;
        temporario = nome;
        // The new file keeps the permissions of the one it replaces.
        struct stat antigo;
        if (::stat(Nativo(caminho).constData(), &antigo) == 0)
            ::fchmod(fd, antigo.st_mode & 07777);
        return QIODevice::open(QIODevice::WriteOnly | QIODevice::Unbuffered);
    }
    return Registra(EEXIST);
}

qint64 EscritaSegura::writeData(const char *dados, qint64 tamanho) {
    if (codigo != 0 || descritor < 0 || sincronizado)
        return -1;
    qint64 feito = 0;
    while (feito < tamanho) {
        const ssize_t n = ::write(descritor, dados + feito, size_t(tamanho - feito));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            Registra(errno);
            return -1;
        }
        if (n == 0) {
            Registra(EIO);
            return -1;
        }
        feito += n;
    }
    return feito;
}

bool EscritaSegura::Grava(QByteArrayView bytes) {
    if (!isOpen())
        return Registra(EBADF);
    return write(bytes.data(), bytes.size()) == bytes.size() && codigo == 0;
}

void EscritaSegura::Fecha() {
    if (descritor >= 0) {
        ::close(descritor);
        descritor = -1;
    }
    QIODevice::close();
}

bool EscritaSegura::Sincroniza() {
    if (sincronizado)
        return codigo == 0;
    if (descritor < 0)
        return Registra(EBADF);
    sincronizado = true;
    if (codigo == 0 && ::fsync(descritor) != 0)
        Registra(errno);
    // Some file systems only report a failed write when the file is closed.
    const int fd = descritor;
    descritor = -1;
    if (::close(fd) != 0 && errno != EINTR)
        Registra(errno);
    QIODevice::close();
    if (codigo != 0) {
        Descarta();
        return false;
    }
    return true;
}

bool EscritaSegura::Conclui() {
    if (concluido)
        return codigo == 0;
    if (!Sincroniza())
        return false;
    if (::rename(Nativo(temporario).constData(), Nativo(caminho).constData()) != 0) {
        Registra(errno);
        Descarta();
        return false;
    }
    concluido = true;
    QString motivo;
    if (!SincronizaPasta(QFileInfo(caminho).path(), &motivo))
        return Registra(errno);
    return true;
}

void EscritaSegura::Descarta() {
    Fecha();
    if (!temporario.isEmpty() && !concluido)
        ::unlink(Nativo(temporario).constData());
    temporario.clear();
}

bool GravaArquivoSeguro(const QString &caminho, QByteArrayView conteudo, QString *motivo) {
    EscritaSegura escrita(caminho);
    const bool gravado = escrita.Abre() && escrita.Grava(conteudo) && escrita.Conclui();
    if (!gravado && motivo)
        *motivo = escrita.Motivo();
    return gravado;
}

bool SincronizaPasta(const QString &pasta, QString *motivo) {
    const int fd = ::open(Nativo(pasta.isEmpty() ? QString(".") : pasta).constData(),
                          O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    int erro = 0;
    if (fd < 0) {
        erro = errno;
    } else {
        // A file system that cannot sync a folder says EINVAL: nothing more can be done there.
        if (::fsync(fd) != 0 && errno != EINVAL)
            erro = errno;
        ::close(fd);
    }
    if (erro != 0 && motivo)
        *motivo = TextoErroSistema(erro);
    errno = erro;
    return erro == 0;
}

} // namespace zovi
