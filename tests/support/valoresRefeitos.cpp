#include "support/valoresRefeitos.h"

#include "fileformat/valoresControle.h"
#include "platform/bibliotecaVerificacao.h"
#include "store/estadoPrograma.h"

#include <QList>

#include <algorithm>

namespace zovi::teste {

namespace {
constexpr qsizetype InicioValorDeclarado = 101; // columns 102-111 of the header
constexpr qsizetype InicioCnpjHeader = 21;      // columns 22-29: the header check's prefix
constexpr qsizetype TamanhoPrefixoHeader = 8;

struct Linha {
    qsizetype inicio, tamanho;
};
} // namespace

QByteArray RefazValoresControle(QByteArray arquivo) {
    QList<Linha> linhas;
    for (qsizetype inicio = 0;;) {
        const qsizetype fim = arquivo.indexOf("\r\n", inicio);
        if (fim < 0)
            break;
        linhas.append({inicio, fim - inicio});
        inicio = fim + 2;
    }
    if (linhas.isEmpty())
        return arquivo;

    const QByteArray inicioRecibo = "ZOVI" + AnoExercicio.toLatin1();
    const auto abreRecibo = [&](const Linha &l) {
        return QByteArrayView(arquivo)
                   .sliced(l.inicio, std::min(l.tamanho, inicioRecibo.size()))
                   .compare(inicioRecibo, Qt::CaseInsensitive) == 0;
    };
    int32_t acumulado = 0;
    QByteArray declarado(TamanhoValorControle, ' ');
    for (qsizetype n = 1; n < linhas.size(); ++n) {
        const qsizetype corpo = linhas[n].tamanho - TamanhoValorControle;
        if (corpo >= 0) {
            const QByteArray valor =
                CalcHash10(QByteArrayView(arquivo).sliced(linhas[n].inicio, corpo), acumulado);
            arquivo.replace(linhas[n].inicio + corpo, TamanhoValorControle, valor);
        }
        if (n + 1 < linhas.size() && abreRecibo(linhas[n + 1]))
            declarado = Crc32Texto(acumulado);
    }

    const qsizetype corpoHeader = linhas[0].tamanho - TamanhoValorControle;
    if (corpoHeader >= InicioValorDeclarado + TamanhoValorControle) {
        arquivo.replace(InicioValorDeclarado, TamanhoValorControle, declarado);
        arquivo.replace(corpoHeader, TamanhoValorControle,
                        CalcHash10Header(arquivo.mid(InicioCnpjHeader, TamanhoPrefixoHeader),
                                         arquivo.left(corpoHeader)));
    }
    return arquivo;
}

} // namespace zovi::teste
