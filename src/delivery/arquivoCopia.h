#pragma once

#include <QByteArray>
#include <QString>

namespace zovi {

// A file under a backup's name as the restore reads it: the whole backup, or why it is none.
struct ArquivoCopia {
    enum class Recusa {
        Nenhuma,
        NaoRegular,   // a folder, a device, a pipe: not opened
        Vazio,        // 0 bytes
        GrandeDemais, // larger than any backup (TamanhoMaximoCopia): not read
        SemCabecalho, // its first bytes are not a backup's header: not read further
        Danificada,   // read whole, but not a whole backup (ConfereCadeiaCopia)
        Ilegivel,     // could not be opened or read (motivo)
    };
    Recusa recusa = Recusa::Nenhuma;
    QByteArray conteudo; // only when not refused
    qint64 tamanho = 0;  // the file's size, once opened
    QString motivo;      // the system's reason of Ilegivel
};

// True when the bytes are a whole backup: header first, end line and chr 26 last, and the
// check value of the header equal to the chain over every line.
bool ConfereCadeiaCopia(const QByteArray &conteudo);

// Reads the file at the path as a backup, no further than a backup can reach: only a regular
// file (a link to one counts) is opened, its size is weighed and its header read before the
// rest. Shows nothing.
ArquivoCopia LeArquivoCopia(const QString &caminho);

// Why the file at the path is not a backup, in a sentence that names it ("" when it is one).
QString TextoRecusaCopia(const QString &caminho, const ArquivoCopia &arquivo);

} // namespace zovi
