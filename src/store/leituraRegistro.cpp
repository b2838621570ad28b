#include "store/leituraRegistro.h"

#include "store/erros.h"

namespace zovi {

QVariant ValorColuna(const QSqlRecord &registro, const QString &coluna) {
    const int i = registro.indexOf(coluna);
    if (i < 0)
        throw ErroZovi(Erro::CampoNaoEncontrado, "Item não encontrado nesta coleção: " + coluna);
    return registro.value(i);
}

qint64 LeInteiroColuna(const QVariant &valor, const QString &coluna, qint64 minimo, qint64 maximo) {
    if (valor.isNull())
        throw ErroZovi(Erro::UsoInvalidoDeNull, "Uso inválido de Null: " + coluna);
    bool ok = false;
    const qint64 numero = valor.toString().trimmed().toLongLong(&ok);
    if (!ok)
        throw ErroZovi(Erro::TiposIncompativeis, "Tipos incompatíveis: " + coluna);
    if (numero < minimo || numero > maximo)
        throw ErroZovi(Erro::Estouro, "Estouro: " + coluna);
    return numero;
}

} // namespace zovi
