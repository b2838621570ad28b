#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

namespace zovi {

// The transmission receipt (.rec) that the transmission leaves beside a declaration file: three
// lines of 26, 131 and 58 characters, each ended by the check value of its text.
struct ArquivoReciboTransmissao {
    enum class Estado {
        Lido,      // three sound lines
        SemDados,  // a first line that is empty: no reception data
        Danificado // unreadable, or a line of the wrong size or check value
    };
    Estado estado = Estado::Danificado;
    // Fields of line 2.
    QString dataRecepcao; // DDMMAAAA
    QString horaRecepcao; // HHMMSS
    QString numero;       // the receipt number, 10 characters
    QString indicador, codigo, subcodigo;
    QString niAssinante;
};

ArquivoReciboTransmissao LeReciboTransmissao(const QString &caminho);

// The lines of a file whose lines end in CR LF (the declaration and receipt files), as Latin-1
// bytes without their line ends; lido is false when the file cannot be read.
QList<QByteArray> LinhasArquivoRecibo(const QString &caminho, bool &lido);

// A line of a receipt file checked on its own: its size, and its last 10 characters the check
// value of the rest.
bool ConfereLinhaRecibo(const QByteArray &linha, int tamanho);

// True when the receipt's number is the one the transmission gave the declaration of that CNPJ
// and control value (header columns 22-35 and 102-111) at the receipt's moment.
bool ReciboConfere(const ArquivoReciboTransmissao &recibo, const QString &cnpj,
                   const QString &controle);

} // namespace zovi
