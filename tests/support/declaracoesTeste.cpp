/*
 * Small database helpers for tests that need bare declaration rows rather than filled ones: they
 * insert keyed rows, move the key sequence on, dump a table as text and find which tables still
 * mention a declaration. The insertion and the search share one list of work tables, so a table
 * added there is covered by both.
 */
#include "support/declaracoesTeste.h"

#include "store/consulta.h"
#include "store/tabelasDeclaracao.h"

#include <QSqlRecord>

#include <algorithm>

namespace zovi::teste {

qint64 InsereDeclaracao(int operacao, qint64 excluida, const QString &cnpj) {
    QSqlQuery q = Executa("INSERT INTO DECLARACAO (In_Operacao, In_Decla_Excluida, Nu_CNPJ) "
                          "VALUES (?, ?, ?)",
                          {operacao, excluida, cnpj});
    return q.lastInsertId().toLongLong();
}

qint64 InsereDeclaracaoComRepresentante(const QString &cnpj) {
    const qint64 chave = InsereDeclaracao(0, 0, cnpj);
    Executa("INSERT INTO REPRESENTANTE_RESPONSAVEL (In_Declaracao) VALUES (?)", {chave});
    return chave;
}

void ProximaChaveDeclaracaoApos(qint64 ultima) {
    // With ultima 100 the next declaration gets key 101. The value must be above the keys used so
    // far, as a lower one does not move the sequence back.
    Executa("INSERT INTO DECLARACAO (In_Declaracao, Nu_CNPJ) VALUES (?, '')", {ultima});
    Executa("DELETE FROM DECLARACAO WHERE In_Declaracao = ?", {ultima});
}

QStringList DespejaTabela(const QString &tabela, const QStringList &colunas) {
    const QString lista = colunas.isEmpty() ? QString("*") : colunas.join(", ");
    QSqlQuery q = Executa("SELECT " + lista + " FROM " + NomeTabela(tabela));
    QStringList linhas;
    while (q.next()) {
        QStringList valores;
        // A null stays distinct from an empty text: the values 2, null and "" give "2|NULL|".
        for (int i = 0; i < q.record().count(); ++i)
            valores.append(q.value(i).isNull() ? QString("NULL") : q.value(i).toString());
        linhas.append(valores.join('|'));
    }
    // The query sets no order, so sorting is what makes two dumps comparable.
    std::sort(linhas.begin(), linhas.end());
    return linhas;
}

namespace {
const QStringList TabelasTrabalho = {"ERRO_PENDENCIA", "PARAMETROS_FISCAIS", "Chaves_TXT"};
} // namespace

QStringList TabelasComLinhasDaDeclaracao(qint64 chave) {
    QStringList tabelas;
    ListaTabelasDeclaracao(tabelas);
    // The list's first entry is dropped before the names are looked up as tables; DECLARACAO and
    // the work tables are then added by name.
    tabelas.removeFirst();
    tabelas << "DECLARACAO" << TabelasTrabalho;
    QStringList comLinhas;
    for (const QString &tabela : tabelas) {
        if (!NomesColunas(tabela).contains("In_Declaracao", Qt::CaseInsensitive))
            continue;
        if (ValorUnico("SELECT count(*) FROM " + NomeTabela(tabela) + " WHERE In_Declaracao = ?",
                       {chave})
                .toInt() > 0)
            comLinhas.append(tabela);
    }
    return comLinhas;
}

void InsereLinhasDeTrabalho(qint64 chave) {
    for (const QString &tabela : TabelasTrabalho)
        Executa("INSERT INTO " + NomeTabela(tabela) + " (In_Declaracao) VALUES (?)", {chave});
}

void GaranteTabela(const QString &nome, const QString &definicao) {
    // A table that already exists stays as it is, even if its columns differ from definicao.
    Executa("CREATE TABLE IF NOT EXISTS " + nome + " (" + definicao + ")");
}

} // namespace zovi::teste
