#include "support/declaracoesTeste.h"

#include "store/consulta.h"

#include <QSqlRecord>

#include <algorithm>

namespace zovi::teste {

qint32 InsereDeclaracao(int operacao, qint32 excluida, const QString &cnpj) {
    QSqlQuery q = Executa("INSERT INTO DECLARACAO (In_Operacao, In_Decla_Excluida, Nu_CNPJ) "
                          "VALUES (?, ?, ?)",
                          {operacao, excluida, cnpj});
    return q.lastInsertId().toInt();
}

QStringList DespejaTabela(const QString &tabela, const QStringList &colunas) {
    const QString lista = colunas.isEmpty() ? QString("*") : colunas.join(", ");
    QSqlQuery q = Executa("SELECT " + lista + " FROM " + NomeTabela(tabela));
    QStringList linhas;
    while (q.next()) {
        QStringList valores;
        for (int i = 0; i < q.record().count(); ++i)
            valores.append(q.value(i).isNull() ? QString("NULL") : q.value(i).toString());
        linhas.append(valores.join('|'));
    }
    std::sort(linhas.begin(), linhas.end());
    return linhas;
}

void GaranteTabela(const QString &nome, const QString &definicao) {
    Executa("CREATE TABLE IF NOT EXISTS " + nome + " (" + definicao + ")");
    EsqueceEsquema();
}

} // namespace zovi::teste
