/*
 * Turns SQLite and Qt driver failures into ErroZovi exceptions. Both throwing functions map the
 * code to a program error number and end in Lanca, which counts failures of the file itself before
 * it throws. That count only grows, so a caller can compare FalhasDoArquivo before and after its
 * work.
 */
#include "store/erros.h"

#include <QSqlError>

namespace zovi {

// The text is built from the member, since the parameter was already moved from; this relies on
// Descricao being declared before textoUtf8.
ErroZovi::ErroZovi(long numero, QString descricao)
    : Numero(numero), Descricao(std::move(descricao)),
      textoUtf8(QString("%1: %2").arg(numero).arg(Descricao).toUtf8()) {}

long NumeroErroSqlite(int codigo) {
    // The low byte of an extended code is its primary code: 2067 & 0xff is 19, hence
    // ChaveDuplicada.
    switch (codigo & 0xff) { // primary SQLite result code
    case 3:                  // SQLITE_PERM
    case 8:                  // SQLITE_READONLY
        return Erro::PermissaoNegada;
    case 5: // SQLITE_BUSY
    case 6: // SQLITE_LOCKED
        return Erro::BancoBloqueado;
    case 10: // SQLITE_IOERR
        return Erro::ErroEntradaSaida;
    case 11: // SQLITE_CORRUPT
    case 26: // SQLITE_NOTADB
        return Erro::BancoIrreconhecivel;
    case 13: // SQLITE_FULL
        return Erro::DiscoCheio;
    case 14: // SQLITE_CANTOPEN
        return Erro::ErroAcessoCaminho;
    case 18: // SQLITE_TOOBIG
        return Erro::CampoPequenoDemais;
    case 19: // SQLITE_CONSTRAINT
        return Erro::ChaveDuplicada;
    default:
        return Erro::ErroBanco;
    }
}

long NumeroErroBanco(const QSqlError &erro) {
    bool ok = false;
    const int codigo = erro.nativeErrorCode().toInt(&ok);
    // Without a numeric native code only the error's type is left to choose by.
    if (!ok)
        return erro.type() == QSqlError::ConnectionError ? Erro::BancoIrreconhecivel
                                                         : Erro::ErroBanco;
    return NumeroErroSqlite(codigo);
}

namespace {
quint64 falhasArquivo = 0;
} // namespace

quint64 FalhasDoArquivo() {
    return falhasArquivo;
}

namespace {
[[noreturn]] void Lanca(long numero, QString descricao, const QString &contexto) {
    if (numero == Erro::DiscoCheio || numero == Erro::ErroEntradaSaida ||
        numero == Erro::BancoIrreconhecivel)
        ++falhasArquivo;
    if (!contexto.isEmpty())
        descricao += " [" + contexto + "]";
    throw ErroZovi(numero, descricao);
}
} // namespace

void LancaErroBanco(const QSqlError &erro, const QString &contexto) {
    Lanca(NumeroErroBanco(erro), erro.text(), contexto);
}

void LancaErroSqlite(int codigo, const QString &mensagem, const QString &contexto) {
    Lanca(NumeroErroSqlite(codigo), mensagem, contexto);
}

} // namespace zovi
