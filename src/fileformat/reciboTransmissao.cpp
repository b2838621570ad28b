/*
 * Reads a receipt file and checks it against a declaration. The file is split into lines, the
 * first three must pass the size and check value test, and only then are fields cut from the
 * second by position. The comparison takes a receipt so read and answers false for one in any
 * other state.
 */
#include "fileformat/reciboTransmissao.h"

#include "fileformat/autenticacaoRecibo.h"
#include "fileformat/validacaoArquivo.h"
#include "fileformat/valoresControle.h"

#include <QFile>
#include <QList>

namespace zovi {

namespace {
constexpr int TamanhosLinhas[] = {26, 131, 58};

// Text that is not a number, or a range past its end, gives 0.
int Numero(const QString &texto, int inicio, int tamanho) {
    return texto.mid(inicio, tamanho).toInt();
}
} // namespace

QList<QByteArray> LinhasArquivoRecibo(const QString &caminho, bool &lido) {
    const std::optional<QByteArray> conteudo = LeArquivoDeclaracao(caminho);
    lido = conteudo.has_value();
    if (!lido)
        return {};
    QList<QByteArray> linhas = conteudo->split('\n');
    // A closing line feed leaves an empty last piece; an empty file splits into that piece alone
    // and so yields no lines.
    if (!linhas.isEmpty() && linhas.last().isEmpty())
        linhas.removeLast();
    for (QByteArray &linha : linhas)
        if (linha.endsWith('\r'))
            linha.chop(1);
    return linhas;
}

bool ConfereLinhaRecibo(const QByteArray &linha, int tamanho) {
    int32_t acumulado = 0;
    QByteArray texto;
    // The size is compared first, so the cuts are made only on a line of the expected length.
    return linha.size() == tamanho && CalcHash10(linha.chopped(TamanhoValorControle), acumulado,
                                                 texto) == linha.right(TamanhoValorControle);
}

ArquivoReciboTransmissao LeReciboTransmissao(const QString &caminho) {
    ArquivoReciboTransmissao recibo;
    bool lido = false;
    const QList<QByteArray> linhas = LinhasArquivoRecibo(caminho, lido);
    if (!lido)
        return recibo;
    if (linhas.isEmpty() || linhas[0].isEmpty()) {
        recibo.estado = ArquivoReciboTransmissao::Estado::SemDados;
        return recibo;
    }
    // Returning here or in the loop below leaves the initial Danificado; lines past the third are
    // ignored.
    if (linhas.size() < 3)
        return recibo;
    for (int i = 0; i < 3; ++i)
        if (!ConfereLinhaRecibo(linhas[i], TamanhosLinhas[i]))
            return recibo;
    // Positions count from 0: the date takes 16 to 23, the time starts at 24. The size check keeps
    // these cuts inside the line.
    const QString l2 = QString::fromLatin1(linhas[1]);
    recibo.dataRecepcao = l2.mid(16, 8);
    recibo.horaRecepcao = l2.mid(24, 6);
    recibo.numero = l2.mid(59, 10);
    recibo.indicador = l2.mid(71, 1);
    recibo.codigo = l2.mid(72, 2);
    recibo.subcodigo = l2.mid(74, 3);
    recibo.niAssinante = l2.mid(77, 14);
    recibo.estado = ArquivoReciboTransmissao::Estado::Lido;
    return recibo;
}

bool ReciboConfere(const ArquivoReciboTransmissao &recibo, const QString &cnpj,
                   const QString &controle) {
    if (recibo.estado != ArquivoReciboTransmissao::Estado::Lido)
        return false;
    QString numero = recibo.numero;
    QString cnpjTexto = cnpj;
    QString controleTexto = controle;
    const QString &d = recibo.dataRecepcao;
    const QString &h = recibo.horaRecepcao;
    // For example, 25062014 goes in as 25, 6 and 2014, and 093005 as 9, 30 and 5.
    return ValidaReciboTransmissao(numero, cnpjTexto, controleTexto, Numero(d, 0, 2),
                                   Numero(d, 2, 2), Numero(d, 4, 4), Numero(h, 0, 2),
                                   Numero(h, 2, 2), Numero(h, 4, 2));
}

} // namespace zovi
