#pragma once

#include <QByteArray>
#include <QString>

#include <memory>

class QSettings;

namespace zovi {

// A file the program reads whole, read as a small file: only a regular file (a link to one
// counts) is opened, without waiting (a pipe or a device never holds the opening), and no more
// than the bound is read.
struct ArquivoLimitado {
    enum class Estado {
        Lido,
        Ausente,      // nothing under the name
        NaoRegular,   // a folder, a device, a pipe: not read
        GrandeDemais, // more bytes than the bound: not read
        Ilegivel,     // could not be opened or read (motivo)
    };
    Estado estado = Estado::Ausente;
    QByteArray conteudo; // only when Lido
    qint64 tamanho = 0;  // the file's size, once weighed
    qint64 limite = 0;
    QString motivo; // the system's reason of Ilegivel
};

ArquivoLimitado LeArquivoLimitado(const QString &caminho, qint64 limite);

// Why the file was not read, in a sentence that names it ("" when it was read).
QString TextoArquivoNaoLido(const QString &caminho, const ArquivoLimitado &arquivo);

// The bound of the setting files (INI) and of the workgroup file.
constexpr qint64 LimiteArquivoConfiguracao = 64 * 1024;

// A setting file (INI) opened by QSettings once it has been read as a small file (a missing
// one gives empty values); none when it is there but was not read, the sentence that names it
// in motivo (when given).
std::unique_ptr<QSettings> AbreConfiguracao(const QString &caminho, QString *motivo = nullptr);

} // namespace zovi
