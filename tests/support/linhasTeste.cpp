#include "support/linhasTeste.h"

#include "store/consulta.h"

#include <QSqlQuery>
#include <QStringList>

namespace zovi::teste {

qint64 InsereLinha(const QString &tabela, const QVariantMap &valores) {
    QStringList colunas;
    for (auto it = valores.begin(); it != valores.end(); ++it)
        colunas.append(NomeColuna(tabela, it.key()));
    QSqlQuery q = Executa("INSERT INTO " + NomeTabela(tabela) + " (" + colunas.join(", ") +
                              ") VALUES (" + ListaMarcadores(colunas.size()) + ")",
                          valores.values());
    return q.lastInsertId().toLongLong();
}

void EsvaziaTabela(const QString &tabela) {
    ExecutaComando("DELETE FROM " + NomeTabela(tabela));
}

} // namespace zovi::teste
