/*
 * Hands receipt texts to two platform components, the check library and the receipt converter, and
 * passes back what they give.
 */
#include "fileformat/autenticacaoRecibo.h"

#include "platform/bibliotecaVerificacao.h"
#include "platform/conversorRecibo.h"

namespace zovi {

bool ValidaReciboTransmissao(QString &numeroRecibo, QString &cnpj, QString &controle, int32_t dia,
                             int32_t mes, int32_t ano, int32_t hora, int32_t minuto,
                             int32_t segundo) {
    QByteArray numero = numeroRecibo.toLatin1();
    QByteArray cnpjTexto = cnpj.toLatin1();
    QByteArray controleTexto = controle.toLatin1();
    const int32_t resposta =
        VA5(numero, cnpjTexto, controleTexto, {dia, mes, ano, hora, minuto, segundo});
    // Copied back before the answer is tested, so the caller's three texts are overwritten even
    // when the result is False.
    numeroRecibo = QString::fromLatin1(numero);
    cnpj = QString::fromLatin1(cnpjTexto);
    controle = QString::fromLatin1(controleTexto);
    // Only 1 counts as valid: 0, 2 or a negative answer all give False alike.
    return resposta == 1;
}

QString ConverteTrechoRecibo(QString &texto) {
    const ConversorRecibo conversor;
    return conversor.Converte(texto);
}

} // namespace zovi
