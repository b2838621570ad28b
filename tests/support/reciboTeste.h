#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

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

// A figure of a receipt known by hand: the element ("trimestre 6 4", "mes 1 12", "ret 2",
// "ipi", "multa"), its text in the receipt and the working beside it.
struct ElementoReciboConhecido {
    QString elemento;
    QString valor;
    QString conta;
    int linhaArquivo = 0;
};

// Texts of a printed receipt known by hand: the first, then those printed right after it; or
// a text that must not be printed.
struct TextoImpressoConhecido {
    QStringList textos;
    bool ausente = false;
    int linhaArquivo = 0;
};

// A line of a known-answer file that says something: its number, its first word, the words
// after it (as one text and one by one), and the working after a "#".
struct LinhaConhecida {
    int numero = 0;
    QString chave;
    QString resto;
    QStringList partes;
    QString conta;
};

// The lines of a known-answer file; one that cannot be read is a failure of the test, with no
// lines.
QList<LinhaConhecida> LeLinhasConhecidas(const QString &caminho);

// The receipt's lines of a known-answer file: "trimestre G Q VALOR", "mes G M VALOR",
// "ret I VALOR", "ipi VALOR", "multa VALOR", "impresso TEXTO | TEXTO ..." and "ausente TEXTO",
// each with its working after a "#". False when the line is none of these.
bool LeLinhaRecibo(const QString &chave, const QString &resto, const QString &conta, int numero,
                   QList<ElementoReciboConhecido> &elementos,
                   QList<TextoImpressoConhecido> &impressos);

// Every amount element of the receipt read last (RegReciboValores) by its name in the files.
QMap<QString, QString> ElementosRecibo();

// The figure of an element left out of the comparison: where the receipt's rules read a line
// that is not the figure the law gives, the working beside it says which and what the law's is.
inline const QString ElementoNaoConferido = QStringLiteral("?");

// Every amount element of the receipt read last against the figures known, an element not
// named being "0,00": one line for each that differs, with its working.
QStringList ConfereElementosRecibo(const QList<ElementoReciboConhecido> &elementos);

// The texts of a printed receipt against those known: one line for each that differs.
QStringList ConfereTextosImpressos(const QList<TextoImpressoConhecido> &impressos,
                                   const QStringList &textos);

} // namespace zovi::teste
