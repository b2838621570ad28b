#include "platform/escritaSegura.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QRandomGenerator>
#include <QRegularExpression>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace zovi {

namespace {
constexpr int TentativasNome = 100;
// A temporary file is named after its destination, with a random 32-bit number in base 36.
constexpr int TamanhoSufixo = 7;
const QString ExtensaoTemporario = ".tmp";

std::function<int(const QString &)> falhaSincronizacao;

QByteArray Nativo(const QString &caminho) {
    return QFile::encodeName(caminho);
}

// Syncs the file systems that hold the folders, each one once; the error number, 0 for none.
int SincronizaSistemasArquivos(const QStringList &pastas) {
    QSet<dev_t> feitos;
    for (const QString &pasta : pastas) {
        const int fd = ::open(Nativo(pasta.isEmpty() ? QString(".") : pasta).constData(),
                              O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (fd < 0)
            return errno;
        struct stat info;
        int erro = ::fstat(fd, &info) != 0 ? errno : 0;
        if (erro == 0 && !feitos.contains(info.st_dev)) {
            feitos.insert(info.st_dev);
            if (::syncfs(fd) != 0)
                erro = errno;
        }
        ::close(fd);
        if (erro != 0)
            return erro;
    }
    return 0;
}

// The part of a temporary file's name before its suffix: the destination's name, or, where the
// suffix would take the name past the longest one a folder holds, its start with "~" and eight
// hex digits of a hash of the whole name (two long names that share their start keep apart).
QString BaseTemporario(const QString &nomeDestino) {
    const qsizetype sufixo = 1 + TamanhoSufixo + ExtensaoTemporario.size();
    if (Nativo(nomeDestino).size() + sufixo <= NAME_MAX)
        return nomeDestino;
    const QString marca =
        "~" +
        QCryptographicHash::hash(nomeDestino.toUtf8(), QCryptographicHash::Sha256).toHex().left(8);
    QString inicio = nomeDestino;
    while (!inicio.isEmpty() && (Nativo(inicio).size() + marca.size() + sufixo > NAME_MAX ||
                                 inicio.back().isHighSurrogate()))
        inicio.chop(1);
    return inicio + marca;
}

// The names of the temporary files of the destinations that padraoDestino matches.
QRegularExpression PadraoTemporario(const QString &padraoDestino) {
    return QRegularExpression(QRegularExpression::anchoredPattern(
        padraoDestino + QString("\\.[0-9a-z]{%1}").arg(TamanhoSufixo) +
        QRegularExpression::escape(ExtensaoTemporario)));
}
} // namespace

void DefineFalhaSincronizacaoPasta(std::function<int(const QString &pasta)> falha) {
    falhaSincronizacao = std::move(falha);
}

QStringList TemporariosDeixados(const QString &caminho) {
    const QFileInfo destino(caminho);
    return TemporariosDeixados(destino.dir(),
                               QRegularExpression::escape(BaseTemporario(destino.fileName())));
}

QStringList TemporariosDeixados(const QDir &pasta, const QString &padraoDestino) {
    const QRegularExpression padrao = PadraoTemporario(padraoDestino);
    QStringList deixados;
    for (const QString &nome : pasta.entryList(QDir::Files | QDir::Hidden | QDir::System))
        if (padrao.match(nome).hasMatch())
            deixados.append(pasta.filePath(nome));
    return deixados;
}

bool NomeTemporarioEscrita(const QString &nome) {
    static const QRegularExpression padrao = PadraoTemporario(".+");
    return padrao.match(nome).hasMatch();
}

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
    // Left by a run that died before its rename: nothing else will ever remove them.
    for (const QString &deixado : TemporariosDeixados(caminho))
        ::unlink(Nativo(deixado).constData());
    const QString nomeDestino = QFileInfo(caminho).fileName();
    const QString base = caminho.chopped(nomeDestino.size()) + BaseTemporario(nomeDestino);
    for (int i = 0; i < TentativasNome; ++i) {
        const QString nome = base + "." +
                             QString::number(QRandomGenerator::global()->generate(), 36)
                                 .rightJustified(TamanhoSufixo, '0') +
                             ExtensaoTemporario;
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
    Termina();
    if (codigo != 0) {
        Descarta();
        return false;
    }
    return true;
}

bool EscritaSegura::Termina() {
    if (descritor < 0)
        return Registra(EBADF);
    const int fd = descritor;
    descritor = -1;
    if (::close(fd) != 0 && errno != EINTR)
        Registra(errno);
    QIODevice::close();
    return codigo == 0;
}

bool EscritaSegura::Renomeia() {
    if (::rename(Nativo(temporario).constData(), Nativo(caminho).constData()) != 0) {
        Registra(errno);
        Descarta();
        return false;
    }
    concluido = true;
    return true;
}

EscritaSegura::Conclusao EscritaSegura::Conclui() {
    if (concluido)
        return codigo == 0 ? Conclusao::Concluida : Conclusao::EmLugarSemSincronizar;
    if (!Sincroniza() || !Renomeia())
        return Conclusao::Falhou;
    if (!SincronizaPasta(QFileInfo(caminho).path())) {
        Registra(errno);
        return Conclusao::EmLugarSemSincronizar;
    }
    return Conclusao::Concluida;
}

void EscritaSegura::Descarta() {
    Fecha();
    if (!temporario.isEmpty() && !concluido)
        ::unlink(Nativo(temporario).constData());
    temporario.clear();
}

void EscritaSegura::Conserva() {
    if (!sincronizado || codigo != 0 || concluido) {
        Descarta();
        return;
    }
    temporario.clear();
}

bool GravaArquivoSeguro(const QString &caminho, QByteArrayView conteudo, QString *motivo) {
    EscritaSegura escrita(caminho);
    const bool gravado = escrita.Abre() && escrita.Grava(conteudo) &&
                         escrita.Conclui() == EscritaSegura::Conclusao::Concluida;
    if (!gravado && motivo)
        *motivo = escrita.Motivo();
    return gravado;
}

bool LoteEscritaSegura::Grava(const QString &caminho, QByteArrayView conteudo, QString *motivo) {
    // Its temporary file goes when the new one is opened.
    std::erase_if(escritas, [&](const auto &e) { return e->Caminho() == caminho; });
    auto escrita = std::make_unique<EscritaSegura>(caminho);
    if (!(escrita->Abre() && escrita->Grava(conteudo) && escrita->Termina())) {
        if (motivo)
            *motivo = escrita->Motivo();
        return false;
    }
    escritas.push_back(std::move(escrita));
    pastas.insert(QFileInfo(caminho).absolutePath());
    return true;
}

bool LoteEscritaSegura::PendenteNaPasta(const QString &pasta) const {
    return pastas.contains(QDir::cleanPath(QFileInfo(pasta).absoluteFilePath()));
}

QList<LoteEscritaSegura::Resultado>
LoteEscritaSegura::Conclui(const std::function<void(qsizetype feitos, qsizetype total)> &avanca) {
    const qsizetype passos = qsizetype(escritas.size()) + 2;
    qsizetype feitos = 0;
    const auto passo = [&] {
        if (avanca)
            avanca(++feitos, passos);
    };
    QStringList pastasEscritas;
    for (const auto &e : escritas)
        pastasEscritas.append(QFileInfo(e->Caminho()).path());
    pastasEscritas.removeDuplicates();
    // The data first: no file is renamed before every one is on the disk.
    const int erroDados = SincronizaSistemasArquivos(pastasEscritas);
    passo();
    QList<Resultado> resultados;
    QStringList renomeadas;
    for (const auto &e : escritas) {
        if (erroDados != 0) {
            e->Registra(erroDados);
            e->Descarta();
        }
        const bool emLugar = erroDados == 0 && e->Renomeia();
        if (emLugar)
            renomeadas.append(QFileInfo(e->Caminho()).path());
        resultados.append(
            {e->Caminho(),
             emLugar ? EscritaSegura::Conclusao::Concluida : EscritaSegura::Conclusao::Falhou,
             e->Motivo()});
        passo();
    }
    renomeadas.removeDuplicates();
    // Then the renames, once for every folder.
    QHash<QString, int> falhas;
    for (const QString &pasta : renomeadas)
        if (const int erro = falhaSincronizacao ? falhaSincronizacao(pasta) : 0)
            falhas.insert(pasta, erro);
    const int erroPastas = SincronizaSistemasArquivos(renomeadas);
    passo();
    for (Resultado &r : resultados) {
        if (r.conclusao != EscritaSegura::Conclusao::Concluida)
            continue;
        const int erro = falhas.value(QFileInfo(r.caminho).path(), erroPastas);
        if (erro != 0) {
            r.conclusao = EscritaSegura::Conclusao::EmLugarSemSincronizar;
            r.motivo = TextoErroSistema(erro);
        }
    }
    escritas.clear();
    pastas.clear();
    return resultados;
}

bool SincronizaPasta(const QString &pasta, QString *motivo) {
    int erro = falhaSincronizacao ? falhaSincronizacao(pasta) : 0;
    if (erro == 0) {
        const int fd = ::open(Nativo(pasta.isEmpty() ? QString(".") : pasta).constData(),
                              O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (fd < 0) {
            erro = errno;
        } else {
            // A file system that cannot sync a folder says EINVAL: nothing more can be done there.
            if (::fsync(fd) != 0 && errno != EINVAL)
                erro = errno;
            ::close(fd);
        }
    }
    if (erro != 0 && motivo)
        *motivo = TextoErroSistema(erro);
    errno = erro;
    return erro == 0;
}

} // namespace zovi
