#include "store/textoErro.h"

#include "store/erros.h"
#include "store/mensagens.h"

namespace zovi {

namespace {
// A database that another program holds; one that cannot be written (error 70 away from the
// diskette drives); a disk that is full or fails, by the codes the run-time errors show.
const QString CodigoBancoEmUso = CodigoMensagem("993260");
const QString CodigoSemGravacao = CodigoMensagem("991070");
const QString CodigoDiscoCheio = CodigoMensagem("990061");
const QString CodigoEntradaSaida = CodigoMensagem("990057");

// The program's message, the error's own text a blank line below it.
QString MensagemEDetalhe(const QString &codigo, const QString &descricao) {
    return MontaTextoMensagem(TextoMensagem(codigo)) + "\r\n\r\n" + descricao;
}
} // namespace

QString TextoDoErro(long numero, const QString &descricao) {
    if (numero == Erro::BancoBloqueado)
        return MontaTextoMensagem(TextoMensagem(CodigoBancoEmUso), descricao);
    if (numero == Erro::PermissaoNegada)
        return MensagemEDetalhe(CodigoSemGravacao, descricao);
    if (numero == Erro::DiscoCheio)
        return MensagemEDetalhe(CodigoDiscoCheio, descricao);
    if (numero == Erro::ErroEntradaSaida)
        return MensagemEDetalhe(CodigoEntradaSaida, descricao);
    return descricao;
}

QString TextoDoErroEm(const QString &onde, long numero, const QString &descricao) {
    return "Erro em " + onde + "\rErro numero: " + QString::number(numero) + "\r" +
           TextoDoErro(numero, descricao);
}

} // namespace zovi
