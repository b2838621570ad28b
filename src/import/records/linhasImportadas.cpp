#include "import/records/linhasImportadas.h"

#include "store/consulta.h"
#include "store/erros.h"

#include <QSqlQuery>

namespace zovi {

namespace {

QString Condicao(const QString &tabela, const CondicaoCampos &chave, QVariantList &valores) {
    QStringList partes;
    for (const CondicaoCampo &c : chave) {
        partes.append(NomeColuna(tabela, c.coluna) + " = ?");
        valores.append(c.valor);
    }
    return partes.join(" AND ");
}

} // namespace

RegistroTabela AbreLinhaImportada(const QString &tabela, const CondicaoCampos &chave) {
    QVariantList valores;
    const QString condicao = Condicao(tabela, chave, valores);
    QList<RegistroTabela> linhas = LeRegistros(tabela, condicao, valores);
    if (linhas.size() != 1)
        throw ErroZovi(
            Erro::SemRegistroCorrente,
            QString("%1: %2 linhas com a chave da ficha").arg(tabela).arg(linhas.size()));
    return linhas.takeFirst();
}

void GravaLinhaImportada(const QString &tabela, const CondicaoCampos &chave,
                         const RegistroTabela &linha) {
    QStringList atribuicoes;
    QVariantList valores;
    for (qsizetype i = 0; i < linha.colunas->size(); ++i) {
        const ColunaEsquema &c = linha.colunas->at(i);
        if (c.contador)
            continue;
        atribuicoes.append(NomeColuna(tabela, c.nome) + " = ?");
        valores.append(linha.valores.value(i));
    }
    const QString condicao = Condicao(tabela, chave, valores);
    ExecutaComando("UPDATE " + NomeTabela(tabela) + " SET " + atribuicoes.join(", ") + " WHERE " +
                       condicao,
                   valores);
}

qint64 InsereLinhaImportada(const QString &tabela, const RegistroTabela &linha) {
    QStringList colunas;
    QVariantList valores;
    for (qsizetype i = 0; i < linha.colunas->size(); ++i) {
        const ColunaEsquema &c = linha.colunas->at(i);
        if (c.contador || linha.valores.value(i).isNull())
            continue;
        colunas.append(NomeColuna(tabela, c.nome));
        valores.append(linha.valores.value(i));
    }
    QSqlQuery q = Executa("INSERT INTO " + NomeTabela(tabela) + " (" + colunas.join(", ") +
                              ") VALUES (" + ListaMarcadores(valores.size()) + ")",
                          valores);
    return q.lastInsertId().toLongLong();
}

} // namespace zovi
