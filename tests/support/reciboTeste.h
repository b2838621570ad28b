#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>

namespace zovi::teste {

// The receiving agent's coding of the first 64 characters of a receipt-complement line: the
// inverse of the receipt-conversion component's reading (each character from blank to "~" at
// position i moved forward 7 * i + 13 places in that range, wrapping round).
QString CodificaTrechoRecibo(const QString &texto);

// The current declaration written by the real writer into its own folder under "Declaracoes
// Gravadas" of the program folder; the path of its .dec file.
QString GravaDeclaracaoRecibo();

// A line as the receipt files carry it: the text, its check value, CR LF.
QByteArray LinhaRecibo(const QByteArray &texto, int tamanho);

// The transmission's .rec receipt of the written file, authentic for the moment: `situacao` is
// the indicator, code and subcode of the reception (6 characters), `ni` the signer's NI.
QByteArray ReciboTransmissao(const QString &arquivoDeclaracao, const QDateTime &momento,
                             const QByteArray &situacao = "1     ", const QByteArray &ni = {});

// The receiving agent's .bin complement of the written file: agent, batch, the moment, the
// control number and the receipt number, the first 64 characters coded.
QByteArray ComplementoRecibo(const QString &arquivoDeclaracao, const QDateTime &momento,
                             const QByteArray &controle = {});

// The header line of a written declaration file.
QByteArray HeaderDeclaracao(const QString &arquivoDeclaracao);

} // namespace zovi::teste
