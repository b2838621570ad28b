#include "store/controleDados.h"

#include "store/consulta.h"
#include "store/erros.h"

#include <QSqlError>
#include <QSqlQuery>

namespace zovi {

void ControleDados::DefineFonte(const QString &sql, const QVariantList &valoresFonte) {
    fonte = sql;
    valores = valoresFonte;
}

void ControleDados::Atualiza() {
    QSqlQuery consulta(BaseDados);
    if (!consulta.prepare(fonte))
        LancaErroBanco(consulta.lastError(), fonte);
    for (const auto &v : valores)
        consulta.addBindValue(v);
    if (!consulta.exec())
        LancaErroBanco(consulta.lastError(), fonte);
    setQuery(std::move(consulta));
    while (canFetchMore())
        fetchMore();
}

std::optional<QSqlRecord> ControleDados::BuscaPrimeiro(const QString &coluna,
                                                       const QString &valor) const {
    for (int linha = 0; linha < rowCount(); ++linha) {
        const QSqlRecord r = record(linha);
        if (r.indexOf(coluna) >= 0 && r.value(coluna).toString() == valor)
            return r;
    }
    return std::nullopt;
}

} // namespace zovi
