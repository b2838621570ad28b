#include "store/textoErro.h"

#include "store/erros.h"
#include "store/mensagens.h"

namespace zovi {

namespace {
// A database that another program holds; one that cannot be written (error 70 away from the
// diskette drives).
const QString CodigoBancoEmUso = CodigoMensagem("993260");
const QString CodigoSemGravacao = CodigoMensagem("991070");
} // namespace

QString TextoDoErro(long numero, const QString &descricao) {
    if (numero == Erro::BancoBloqueado)
        return MontaTextoMensagem(TextoMensagem(CodigoBancoEmUso), descricao);
    if (numero == Erro::PermissaoNegada)
        return MontaTextoMensagem(TextoMensagem(CodigoSemGravacao)) + "\r\n\r\n" + descricao;
    return descricao;
}

QString TextoDoErroEm(const QString &onde, long numero, const QString &descricao) {
    return "Erro em " + onde + "\rErro numero: " + QString::number(numero) + "\r" +
           TextoDoErro(numero, descricao);
}

} // namespace zovi
