#include "store/exclusaoDeclaracao.h"

#include "store/avisosMudanca.h"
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
// whose parent row is the declaration's. A statement costs even when it finds nothing, so one
// query first tells which tables right below DECLARACAO hold rows of the declaration; the
// statements that reach no rows of those (theirs and those of the tables below them) are left
// out, as a deletion never adds rows.
struct Exclusao {
    QStringList comandos;
    QList<qsizetype> origens; // of each statement: its table right below DECLARACAO, in sonda
    QString sonda;            // one row: whether each of those tables holds rows of the declaration
    qsizetype tabelasSondadas = 0;
};

Exclusao ComandosDependentes() {
    QHash<QString, QList<ColunaReferente>> referentes; // by the referenced table, upper case
    QSqlQuery q = Executa("SELECT No_Tabela, No_Coluna, No_Referencia FROM ESQUEMA_COLUNAS "
                          "WHERE No_Referencia <> '' ORDER BY No_Tabela, Nu_Posicao");
    while (q.next()) {
        const QString referencia = q.value(2).toString();
        referentes[referencia.section('.', 0, 0).toUpper()].append(
            {referencia.section('.', 1), q.value(0).toString(), q.value(1).toString()});
    }
    Exclusao exclusao;
    QStringList existencias;
    // The rows below `pai` whose parent is one of the rows that `linhasPai` selects (the
    // declaration's own at the top), reached from the table `origem` right below DECLARACAO.
    const std::function<void(const QString &, const QString &, int, qsizetype)> desce =
        [&](const QString &pai, const QString &linhasPai, int nivel, qsizetype origem) {
            if (nivel > MaximoNiveisReferencias)
                return;
            for (const ColunaReferente &r : referentes.value(pai.toUpper())) {
                const QString tabela = NomeTabela(r.tabela);
                const QString coluna = NomeColuna(tabela, r.coluna);
                qsizetype origemLinhas = origem;
                if (linhasPai.isEmpty()) {
                    origemLinhas = existencias.size();
                    existencias.append("EXISTS (SELECT 1 FROM " + tabela + " WHERE " + coluna +
                                       " = ?)");
                }
                const QString condicao =
                    coluna + (linhasPai.isEmpty()
                                  ? " = ?"
                                  : " IN (SELECT " + NomeColuna(pai, r.chave) + " FROM " + pai +
                                        " WHERE " + linhasPai + ")");
                desce(tabela, condicao, nivel + 1, origemLinhas);
                exclusao.comandos.append("DELETE FROM " + tabela + " WHERE " + condicao);
                exclusao.origens.append(origemLinhas);
            }
        };
    desce("DECLARACAO", QString(), 1, -1);
    exclusao.tabelasSondadas = existencias.size();
    if (!existencias.isEmpty())
        exclusao.sonda = "SELECT " + existencias.join(", ");
    return exclusao;
}

Guardados<int, Exclusao> comandosGuardados{TabelasLidas::Nenhuma()};
} // namespace

void ExcluiDeclaracao(qint64 In_Declaracao,
                      const std::function<void(qsizetype feitos, qsizetype total)> &avanca) {
    auto &guardados = comandosGuardados.Itens();
    if (!guardados.contains(0))
        guardados.insert(0, ComandosDependentes());
    const Exclusao exclusao = guardados.value(0);
    Transacao transacao;
    for (const char *tabela : TabelasTrabalho)
        ExecutaComando("DELETE FROM " + NomeTabela(tabela) + " WHERE In_Declaracao = ?",
                       {In_Declaracao});
    // A value that does not read as a count leaves its statements to run.
    QList<bool> comLinhas(exclusao.tabelasSondadas, true);
    if (!exclusao.sonda.isEmpty())
        PercorreConsulta(exclusao.sonda, QVariantList(comLinhas.size(), In_Declaracao),
                         [&](const LinhaConsulta &linha) {
                             for (qsizetype i = 0; i < comLinhas.size(); ++i) {
                                 const QVariant valor = linha.value(int(i));
                                 comLinhas[i] = valor.typeId() != QMetaType::LongLong ||
                                                valor.toLongLong() != 0;
                             }
                         });
    QList<qsizetype> aExecutar;
    for (qsizetype i = 0; i < exclusao.comandos.size(); ++i)
        if (comLinhas.value(exclusao.origens[i], true))
            aExecutar.append(i);
    const qsizetype total = aExecutar.size() + 1;
    for (qsizetype feitos = 0; feitos < aExecutar.size(); ++feitos) {
        ExecutaComando(exclusao.comandos[aExecutar[feitos]], {In_Declaracao});
        if (avanca)
            avanca(feitos + 1, total);
    }
    ExecutaComando("DELETE FROM DECLARACAO WHERE In_Declaracao = ?", {In_Declaracao});
    if (avanca)
        avanca(total, total);
    transacao.Confirma();
}

} // namespace zovi
