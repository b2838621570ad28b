#include "store/exclusaoDeclaracao.h"

#include "store/consulta.h"

#include <QSqlQuery>

namespace zovi {

namespace {
// Work tables keyed by the declaration without a relation to DECLARACAO.
const char *const TabelasTrabalho[] = {"ERRO_PENDENCIA", "PARAMETROS_FISCAIS", "Chaves_TXT"};
// Deeper than the schema's relations go: a circle of references stops here.
constexpr int MaximoNiveisReferencias = 8;

// A column that references a key of another table.
struct ColunaReferente {
    QString chave; // the referenced column
    QString tabela, coluna;
};

// Deletes the rows of the declaration from every table that depends on DECLARACAO, the deepest
// first: each row then goes at once, where the cascade from DECLARACAO would first count a
// parent's rows in every table below it and look the parent up again for each of them. One
// statement per relation, the declaration bound: the rows of a table below another are those
// whose parent row is the declaration's.
QStringList ComandosDependentes() {
    QHash<QString, QList<ColunaReferente>> referentes; // by the referenced table, upper case
    QSqlQuery q = Executa("SELECT No_Tabela, No_Coluna, No_Referencia FROM ESQUEMA_COLUNAS "
                          "WHERE No_Referencia <> '' ORDER BY No_Tabela, Nu_Posicao");
    while (q.next()) {
        const QString referencia = q.value(2).toString();
        referentes[referencia.section('.', 0, 0).toUpper()].append(
            {referencia.section('.', 1), q.value(0).toString(), q.value(1).toString()});
    }
    QStringList comandos;
    // The rows below `pai` whose parent is one of the rows that `linhasPai` selects (the
    // declaration's own at the top).
    const std::function<void(const QString &, const QString &, int)> desce =
        [&](const QString &pai, const QString &linhasPai, int nivel) {
            if (nivel > MaximoNiveisReferencias)
                return;
            for (const ColunaReferente &r : referentes.value(pai.toUpper())) {
                const QString tabela = NomeTabela(r.tabela);
                const QString condicao =
                    NomeColuna(tabela, r.coluna) +
                    (linhasPai.isEmpty() ? " = ?"
                                         : " IN (SELECT " + NomeColuna(pai, r.chave) + " FROM " +
                                               pai + " WHERE " + linhasPai + ")");
                desce(tabela, condicao, nivel + 1);
                comandos.append("DELETE FROM " + tabela + " WHERE " + condicao);
            }
        };
    desce("DECLARACAO", QString(), 1);
    return comandos;
}

GuardadosDoEsquema<int, QStringList> comandosGuardados;
} // namespace

void ExcluiDeclaracao(qint32 In_Declaracao) {
    auto &guardados = comandosGuardados.Itens();
    if (!guardados.contains(0))
        guardados.insert(0, ComandosDependentes());
    const QStringList comandos = guardados.value(0);
    Transacao transacao;
    for (const char *tabela : TabelasTrabalho)
        ExecutaComando("DELETE FROM " + NomeTabela(tabela) + " WHERE In_Declaracao = ?",
                       {In_Declaracao});
    for (const QString &comando : comandos)
        ExecutaComando(comando, {In_Declaracao});
    ExecutaComando("DELETE FROM DECLARACAO WHERE In_Declaracao = ?", {In_Declaracao});
    transacao.Confirma();
}

} // namespace zovi
