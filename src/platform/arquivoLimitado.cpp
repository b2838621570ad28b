#include "platform/arquivoLimitado.h"

#include "platform/escritaSegura.h"

#include <QDir>
#include <QFile>
#include <QLocale>
#include <QSettings>

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace zovi {

ArquivoLimitado LeArquivoLimitado(const QString &caminho, qint64 limite) {
    ArquivoLimitado lido;
    lido.limite = limite;
    const auto falha = [&](ArquivoLimitado::Estado estado, int erro = 0) {
        lido.estado = estado;
        lido.conteudo.clear();
        if (erro != 0)
            lido.motivo = TextoErroSistema(erro);
        return lido;
    };
    const QByteArray nativo = QFile::encodeName(caminho);
    // A device is never opened: opening some of them does something.
    struct stat info;
    if (::stat(nativo.constData(), &info) != 0)
        return errno == ENOENT || errno == ENOTDIR
                   ? falha(ArquivoLimitado::Estado::Ausente)
                   : falha(ArquivoLimitado::Estado::Ilegivel, errno);
    if (!S_ISREG(info.st_mode))
        return falha(ArquivoLimitado::Estado::NaoRegular);
    // What is opened is weighed again: the name may have been given to another file meanwhile.
    const int fd = ::open(nativo.constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return falha(ArquivoLimitado::Estado::Ilegivel, errno);
    const auto fecha = [fd](ArquivoLimitado resultado) {
        ::close(fd);
        return resultado;
    };
    if (::fstat(fd, &info) != 0)
        return fecha(falha(ArquivoLimitado::Estado::Ilegivel, errno));
    if (!S_ISREG(info.st_mode))
        return fecha(falha(ArquivoLimitado::Estado::NaoRegular));
    lido.tamanho = info.st_size;
    if (lido.tamanho > limite)
        return fecha(falha(ArquivoLimitado::Estado::GrandeDemais));
    // Read up to one byte past the bound: a file that grew after it was weighed is still held
    // to it.
    lido.conteudo.resize(lido.tamanho + 1);
    qint64 feito = 0;
    while (true) {
        if (feito == lido.conteudo.size()) {
            if (feito > limite)
                break;
            lido.conteudo.resize(std::min<qint64>(2 * feito, limite + 1));
        }
        const ssize_t n =
            ::read(fd, lido.conteudo.data() + feito, size_t(lido.conteudo.size() - feito));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return fecha(falha(ArquivoLimitado::Estado::Ilegivel, errno));
        if (n == 0)
            break;
        feito += n;
    }
    if (feito > limite) {
        lido.tamanho = feito;
        return fecha(falha(ArquivoLimitado::Estado::GrandeDemais));
    }
    lido.conteudo.truncate(feito);
    lido.tamanho = feito;
    lido.estado = ArquivoLimitado::Estado::Lido;
    return fecha(lido);
}

QString TextoArquivoNaoLido(const QString &caminho, const ArquivoLimitado &arquivo) {
    const QString nome = QDir::toNativeSeparators(caminho);
    const QLocale local(QLocale::Portuguese, QLocale::Brazil);
    switch (arquivo.estado) {
    case ArquivoLimitado::Estado::Lido:
        return {};
    case ArquivoLimitado::Estado::Ausente:
        return "Arquivo " + nome + " não encontrado.";
    case ArquivoLimitado::Estado::NaoRegular:
        return "O arquivo " + nome +
               " não é um arquivo comum (é uma pasta, um dispositivo ou um atalho que não leva a "
               "um arquivo comum) e não foi lido.";
    case ArquivoLimitado::Estado::GrandeDemais:
        return "O arquivo " + nome + " tem " + local.toString(arquivo.tamanho) +
               " bytes, mais do que os " + local.toString(arquivo.limite) +
               " que ele pode ter, e não foi lido.";
    case ArquivoLimitado::Estado::Ilegivel:
        return "O arquivo " + nome +
               " não pôde ser lido. Motivo informado pelo sistema: " + arquivo.motivo;
    }
    return {};
}

std::unique_ptr<QSettings> AbreConfiguracao(const QString &caminho, QString *motivo) {
    const ArquivoLimitado lido = LeArquivoLimitado(caminho, LimiteArquivoConfiguracao);
    if (lido.estado != ArquivoLimitado::Estado::Lido &&
        lido.estado != ArquivoLimitado::Estado::Ausente) {
        if (motivo)
            *motivo = TextoArquivoNaoLido(caminho, lido);
        return nullptr;
    }
    return std::make_unique<QSettings>(caminho, QSettings::IniFormat);
}

} // namespace zovi
