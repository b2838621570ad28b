/*
 * Writes a declaration as sorted lines of text that do not contain its generated keys, so that two
 * copies stored under different keys can be compared. DespejoDeclaracao visits the declaration's
 * tables in list order and keeps the lines of each parent table, and a child's line then quotes
 * its parent's line where the key would have been. This needs parents to be listed ahead of their
 * children. DiferencasDespejo compares two such dumps and relies on their being sorted.
 */
#include "support/despejoDeclaracao.h"

#include "store/consulta.h"
#include "store/moeda.h"
#include "store/tabelasDeclaracao.h"

#include <QHash>
#include <QSet>
#include <QSqlQuery>
#include <QSqlRecord>

#include <algorithm>

namespace zovi::teste {

namespace {
// The column that ties a child table's rows to their parent, and the parent.
struct Vinculo {
    const char *coluna;
    const char *pai;
};
// An entry here has three effects: its column is left out of the dumps, the parent's lines are
// kept by that column, and child tables without In_Declaracao are selected through it.
const Vinculo Vinculos[] = {
    {"In_Seq_Estabelecimento", "IPI_ESTABELECIMENTOS"},
    {"In_Seq_Ent_Sai", "TC_ENTRADAS_SAIDAS_EXTERIOR"},
    {"In_Seq_Empresa", "LE_LUCROS_EXTERIOR"},
};

bool Omitida(const QString &tabela, const ColunaEsquema &c, const QSet<QString> &semColunas) {
    // Entries are written "table.column" and must match the case of both names.
    if (semColunas.contains(tabela + "." + c.nome))
        return true;
    static const QSet<QString> nomes = {"In_Declaracao", "N", "In_Importacao", "In_Operacao",
                                        "In_Decla_Excluida"};
    // Keys and counters are assigned on insertion, so they would differ between equal
    // declarations.
    if (c.chave || c.contador || nomes.contains(c.nome))
        return true;
    return std::any_of(std::begin(Vinculos), std::end(Vinculos),
                       [&](const Vinculo &v) { return c.nome == v.coluna; });
}

QString TextoColuna(const ColunaEsquema &c, const QVariant &valor) {
    // Texts compare trimmed, a Null one as empty: the file pads them with blanks.
    if (c.tipo == "Text" || c.tipo == "Memo")
        return valor.toString().trimmed();
    // A mark of its own keeps a null number or date apart from a zero or an empty value.
    if (valor.isNull())
        return "~";
    if (c.tipo == "Currency")
        return Moeda::DeVariant(valor).TextoPonto();
    return valor.toString();
}

// Lines of a table's rows selected by the filter, keyed by the row's own key.
QMultiHash<qint64, QString> Linhas(const QString &tabela, const QString &filtro,
                                   const QVariantList &valores, const QString &colunaChave,
                                   const QString &colunaPai,
                                   const QMultiHash<qint64, QString> &pais,
                                   const QSet<QString> &semColunas) {
    const QList<ColunaEsquema> colunas = ColunasTabela(tabela);
    QSqlQuery q = Executa("SELECT * FROM " + NomeTabela(tabela) + " WHERE " + filtro, valores);
    QMultiHash<qint64, QString> linhas;
    qint64 ordem = 0;
    while (q.next()) {
        const QSqlRecord r = q.record();
        QStringList campos;
        for (const ColunaEsquema &c : colunas)
            if (!Omitida(tabela, c, semColunas))
                campos.append(c.nome + "=" + TextoColuna(c, r.value(c.nome)));
        QString linha = tabela;
        // A child's line reads table{parent's line}fields, so the same child under a different
        // parent shows as a difference. A parent that was not kept leaves the braces empty.
        if (!colunaPai.isEmpty())
            linha += "{" + pais.value(r.value(colunaPai).toLongLong()) + "}";
        linha += campos.join('|');
        // Rows that nobody refers to get -1, -2 and so on, merely to have a key; a parent's rows
        // use the real one, by which its children find them.
        linhas.insert(colunaChave.isEmpty() ? --ordem : r.value(colunaChave).toLongLong(), linha);
    }
    return linhas;
}
} // namespace

QStringList DespejoDeclaracao(qint64 declaracao, const QSet<QString> &semColunas) {
    QStringList tabelas;
    ListaTabelasDeclaracao(tabelas);
    QHash<QString, QMultiHash<qint64, QString>> pais;
    QStringList linhas;
    for (int i = PrimeiraTabelaDeclaracao; i <= UltimaTabelaDeclaracao; ++i) {
        const QString &tabela = tabelas[i];
        const QStringList nomes = NomesColunas(tabela);
        QString colunaChave;
        for (const Vinculo &v : Vinculos)
            if (tabela == v.pai)
                colunaChave = v.coluna;
        QMultiHash<qint64, QString> deTabela;
        if (nomes.contains("In_Declaracao")) {
            deTabela =
                Linhas(tabela, "In_Declaracao = ?", {declaracao}, colunaChave, {}, {}, semColunas);
        } else {
            // A table without In_Declaracao is reached through its parent's rows. The first link
            // whose column it has is the one used, and a table with none adds no lines.
            for (const Vinculo &v : Vinculos)
                if (nomes.contains(v.coluna) && tabela != v.pai) {
                    const QString pai = v.pai;
                    deTabela = Linhas(tabela,
                                      QString(v.coluna) + " IN (SELECT " + v.coluna + " FROM " +
                                          NomeTabela(pai) + " WHERE In_Declaracao = ?)",
                                      {declaracao}, {}, v.coluna, pais.value(pai), semColunas);
                    break;
                }
        }
        // Stored for the tables still to come; a child visited before this point would find no
        // parent line.
        if (!colunaChave.isEmpty())
            pais.insert(tabela, deTabela);
        linhas.append(deTabela.values());
    }
    // The hashes return their lines in no fixed order, and the comparison below depends on sorted
    // lists.
    std::sort(linhas.begin(), linhas.end());
    return linhas;
}

QStringList DiferencasDespejo(const QStringList &antes, const QStringList &depois) {
    QStringList diferencas;
    qsizetype i = 0, j = 0;
    // Merges the two sorted lists: {A, C} against {A, B, C} gives "+ B". Duplicates are paired one
    // by one, so {A, A} against {A} gives "- A". The end of each list is tested before its element
    // is read.
    while (i < antes.size() || j < depois.size()) {
        if (j == depois.size() || (i < antes.size() && antes[i] < depois[j]))
            diferencas.append("- " + antes[i++]);
        else if (i == antes.size() || depois[j] < antes[i])
            diferencas.append("+ " + depois[j++]);
        else
            ++i, ++j;
    }
    return diferencas;
}

// Rows stay in the order of the query, so the SQL needs an ORDER BY where order matters. Unlike in
// the dump above, a null reads as empty text.
QStringList LinhasConsulta(const QString &sql) {
    QStringList linhas;
    QSqlQuery q = Executa(sql);
    while (q.next()) {
        QStringList campos;
        for (int i = 0; i < q.record().count(); ++i)
            campos.append(q.value(i).toString());
        linhas.append(campos.join('|'));
    }
    return linhas;
}

} // namespace zovi::teste
