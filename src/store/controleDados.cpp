#include "store/controleDados.h"

#include "store/consulta.h"
#include "store/erros.h"
#include "store/moeda.h"

#include <QSqlError>
#include <QSqlQuery>

namespace zovi {

void ControleDados::DefineFonte(const QString &sql, const QVariantList &valoresFonte,
                                const QString &tabelaFonte) {
    fonte = sql;
    valores = valoresFonte;
    tabela = tabelaFonte;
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
    colunasMoeda.clear();
    if (tabela.isEmpty())
        return;
    const QSqlRecord campos = record();
    for (const ColunaEsquema &coluna : ColunasTabela(tabela)) {
        const int indice = campos.indexOf(coluna.nome);
        if (indice >= 0 && coluna.tipo == QLatin1String("Currency"))
            colunasMoeda.append(indice);
    }
}

int ControleDados::ProcuraLinha(const QString &coluna, const QString &valor) const {
    const int indice = record().indexOf(coluna);
    if (indice < 0)
        return -1;
    for (int linha = 0; linha < rowCount(); ++linha)
        if (record(linha).value(indice).toString() == valor)
            return linha;
    return -1;
}

std::optional<QSqlRecord> ControleDados::BuscaPrimeiro(const QString &coluna,
                                                       const QString &valor) const {
    const int linha = ProcuraLinha(coluna, valor);
    if (linha < 0)
        return std::nullopt;
    return record(linha);
}

QVariant ControleDados::data(const QModelIndex &indice, int papel) const {
    const QVariant valor = QSqlQueryModel::data(indice, papel);
    if (papel == Qt::DisplayRole && !valor.isNull() && colunasMoeda.contains(indice.column()))
        return QVariant::fromValue(Moeda::DeVariant(valor));
    return valor;
}

} // namespace zovi
