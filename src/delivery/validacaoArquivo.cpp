#include "delivery/validacaoArquivo.h"

#include "delivery/valoresControle.h"
#include "store/estadoPrograma.h"

#include <QFile>
#include <QFileInfo>
#include <QList>
#include <QRegularExpression>

namespace zovi {

namespace {
// Columns 102-111 of the header: the running value after the trailer.
constexpr int InicioValorDeclarado = 101;

bool NomeDeDeclaracao(const QString &caminho) {
    static const QRegularExpression padrao("^\\d{14}-ZOVI-2005-\\d{4}-.{5}.*\\.DEC$",
                                           QRegularExpression::DotMatchesEverythingOption);
    return padrao.match(QFileInfo(caminho).fileName().toUpper()).hasMatch();
}

// The line's last 10 characters are the check value of the rest, carrying the running value.
bool LinhaConfere(const QByteArray &linha, int32_t &acumulado, QByteArray &acumuladoTexto) {
    const qsizetype corpo = linha.size() - TamanhoValorControle;
    return corpo >= 0 &&
           CalcHash10(linha.left(corpo), acumulado, acumuladoTexto) == linha.mid(corpo);
}
} // namespace

bool ValidaArquivoDeclaracao(const QString &caminho) {
    if (!NomeDeDeclaracao(caminho))
        return false;
    QFile arquivo(caminho);
    if (!arquivo.open(QIODevice::ReadOnly))
        return false;
    QList<QByteArray> linhas = arquivo.readAll().split('\n');
    arquivo.close();
    // Lines end in CR LF: a line without its CR, or text after the last one, is no line.
    if (linhas.takeLast().size() != 0)
        return false;
    for (QByteArray &linha : linhas) {
        if (!linha.endsWith('\r'))
            return false;
        linha.chop(1);
    }
    if (linhas.size() < 2)
        return false;

    const QByteArray &header = linhas.first();
    const qsizetype corpoHeader = header.size() - TamanhoValorControle;
    if (corpoHeader < InicioValorDeclarado + TamanhoValorControle ||
        CalcHash10Header(header.mid(21, 8), header.left(corpoHeader)) != header.mid(corpoHeader) ||
        header.left(12).toUpper() != "ZOVI    " + AnoExercicio.toLatin1())
        return false;
    const QByteArray declarado = header.mid(InicioValorDeclarado, TamanhoValorControle);
    const QByteArray inicioRecibo = "ZOVI" + AnoExercicio.toLatin1();

    int32_t acumulado = 0;
    QByteArray acumuladoTexto;
    QByteArray valorRecibo(TamanhoValorControle, ' ');
    for (qsizetype i = 1; i < linhas.size(); ++i) {
        const QByteArray &linha = linhas[i];
        if (i == linhas.size() - 1)
            return valorRecibo == declarado && LinhaConfere(linha, acumulado, acumuladoTexto);
        if (linha.size() <= 2 || !LinhaConfere(linha, acumulado, acumuladoTexto))
            return false;
        if (linhas[i + 1].left(8).toUpper() == inicioRecibo)
            valorRecibo = acumuladoTexto;
    }
    return false;
}

} // namespace zovi
