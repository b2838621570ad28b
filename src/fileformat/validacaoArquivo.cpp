/*
 * Decides whether a file on disk is an intact declaration, going from the cheapest test to the
 * dearest. The name is matched first, then the bytes are read under a size cap, split into lines
 * and checked, and the header's year comes last. The content check is a single pass in file order,
 * because one running value is threaded through the lines and skipping or reordering any would
 * change the later results.
 */
#include "fileformat/validacaoArquivo.h"

#include "fileformat/valoresControle.h"
#include "platform/bibliotecaVerificacao.h"
#include "store/estadoPrograma.h"

#include <QFile>
#include <QFileInfo>
#include <QList>
#include <QRegularExpression>

namespace zovi {

namespace {
// Columns 102-111 of the header: the running value after the trailer.
constexpr int InicioValorDeclarado = 101;
// The header starts with "ZOVI", four blanks and the year.
constexpr qsizetype TamanhoInicioHeader = 12;
// The receipt records start with "ZOVI" and the year.
constexpr qsizetype TamanhoInicioRecibo = 8;

bool NomeDeDeclaracao(const QString &caminho) {
    // The name is upper-cased before matching, so ".dec" passes too; the part after the last
    // hyphen needs at least five characters.
    static const QRegularExpression padrao("^\\d{14}-ZOVI-2005-\\d{4}-.{5}.*\\.DEC$",
                                           QRegularExpression::DotMatchesEverythingOption);
    return padrao.match(QFileInfo(caminho).fileName().toUpper()).hasMatch();
}

// The line's last 10 characters are the check value of the rest, carrying the running value.
bool LinhaConfere(QByteArrayView linha, int32_t &acumulado) {
    // The running value moves on even when the line fails, so the caller must stop at the first
    // False.
    const qsizetype corpo = linha.size() - TamanhoValorControle;
    return corpo >= 0 &&
           QByteArrayView(CalcHash10(linha.first(corpo), acumulado)) == linha.sliced(corpo);
}

// The file's lines without their CR LF; none when a line lacks its CR or text follows the last.
QList<QByteArrayView> LinhasDoArquivo(const QByteArray &conteudo) {
    QList<QByteArrayView> linhas;
    for (qsizetype inicio = 0; inicio < conteudo.size();) {
        const qsizetype fim = conteudo.indexOf('\n', inicio);
        // Covers both a missing LF (-1) and an LF opening a line, before the byte ahead of it is
        // read.
        if (fim <= inicio || conteudo[fim - 1] != '\r')
            return {};
        // These are views into conteudo, which must outlive the list. For "AB\r\n" fim is 3, so
        // two bytes are kept.
        linhas.append(QByteArrayView(conteudo).sliced(inicio, fim - 1 - inicio));
        inicio = fim + 1;
    }
    return linhas;
}
} // namespace

bool ConfereConteudoDeclaracao(const QByteArray &conteudo) {
    const QList<QByteArrayView> linhas = LinhasDoArquivo(conteudo);
    if (linhas.size() < 2)
        return false;

    const QByteArrayView header = linhas.first();
    const qsizetype corpoHeader = header.size() - TamanhoValorControle;
    if (corpoHeader < InicioValorDeclarado + TamanhoValorControle ||
        QByteArrayView(CalcHash10Header(header.sliced(21, 8).toByteArray(),
                                        header.first(corpoHeader).toByteArray())) !=
            header.sliced(corpoHeader))
        return false;
    const QByteArrayView declarado = header.sliced(InicioValorDeclarado, TamanhoValorControle);
    const QByteArray inicioRecibo = "ZOVI" + AnoExercicio.toLatin1();

    // The chain starts at the second line; the header stays out of it because it declares the
    // chain's result.
    int32_t acumulado = 0;
    QByteArray valorRecibo(TamanhoValorControle, ' ');
    for (qsizetype i = 1; i < linhas.size(); ++i) {
        const QByteArrayView linha = linhas[i];
        if (i == linhas.size() - 1)
            return QByteArrayView(valorRecibo) == declarado && LinhaConfere(linha, acumulado);
        if (linha.size() <= 2 || !LinhaConfere(linha, acumulado))
            return false;
        const QByteArrayView seguinte = linhas[i + 1];
        // Looks one line ahead, since the value wanted is the one before the receipt's first
        // record; a later match would overwrite it.
        if (seguinte.size() >= TamanhoInicioRecibo &&
            seguinte.first(TamanhoInicioRecibo).compare(inicioRecibo, Qt::CaseInsensitive) == 0)
            valorRecibo = Crc32Texto(acumulado);
    }
    return false;
}

std::optional<QByteArray> LeArquivoDeclaracao(const QString &caminho) {
    QFile arquivo(caminho);
    if (!arquivo.open(QIODevice::ReadOnly) || arquivo.size() > TamanhoMaximoArquivoDeclaracao)
        return std::nullopt;
    QByteArray conteudo = arquivo.readAll();
    // The size is tested again because the file may have grown since it was opened.
    if (arquivo.error() != QFileDevice::NoError || conteudo.size() > TamanhoMaximoArquivoDeclaracao)
        return std::nullopt;
    return conteudo;
}

bool ValidaArquivoDeclaracao(const QString &caminho) {
    if (!NomeDeDeclaracao(caminho))
        return false;
    const std::optional<QByteArray> conteudo = LeArquivoDeclaracao(caminho);
    // The content check must come first: it guarantees a header long enough for first().
    return conteudo && ConfereConteudoDeclaracao(*conteudo) &&
           conteudo->first(TamanhoInicioHeader).toUpper() == "ZOVI    " + AnoExercicio.toLatin1();
}

} // namespace zovi
