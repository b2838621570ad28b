/*
 * Builds a declaration with rows in the whole range of declaration tables and turns a
 * declaration's rows into sorted text, so that a copy can be compared with its source.
 * MontaDeclaracaoCopia starts from MontaDeclaracaoArquivo and fills the empty tables through
 * InsereLinhaCompleta, which makes up a value for each column of the schema. ConteudoDeclaracao
 * walks the same numbered list of tables and relies on child tables following their parent in it.
 */
#include "support/declaracaoCopiaTeste.h"

#include "delivery/copiaSeguranca.h"
#include "store/consulta.h"
#include "store/tabelasDeclaracao.h"
#include "support/declaracaoArquivoTeste.h"
#include "support/linhasTeste.h"

#include <QSqlQuery>

#include <algorithm>

namespace zovi::teste {

namespace {
const QString TextoAcentuado = QString::fromUtf8("Ação Pão Ç É ü ô à ");

// The seed keeps numbers of one row apart, so that swapped columns show up: a Long column with
// seed 2 gets 4323. A type not listed gives an invalid variant.
QVariant ValorGenerico(const ColunaEsquema &c, int semente) {
    if (c.tipo == "Text") {
        QString texto;
        while (texto.size() < c.tamanho)
            texto += TextoAcentuado;
        // Trimmed after the cut, because the cut may end in a space: size 5 gives "Ação", not
        // "Ação ".
        return texto.left(c.tamanho).trimmed();
    }
    if (c.tipo == "Boolean")
        return 1;
    if (c.tipo == "Integer")
        return 7 + semente;
    if (c.tipo == "Long")
        return 4321 + semente;
    if (c.tipo == "Currency")
        return -1234567890123LL - semente;
    return {};
}

// Values are read by position, so the query must select the columns in the order of the list, as
// Colunas writes them.
QString TextoLinha(const QList<ColunaEsquema> &colunas, const QSqlQuery &q,
                   const QStringList &fora) {
    QStringList valores;
    for (int i = 0; i < colunas.size(); ++i) {
        const ColunaEsquema &c = colunas[i];
        if (c.contador || fora.contains(c.nome, Qt::CaseInsensitive))
            continue;
        const QVariant v = q.value(i);
        valores.append(c.nome + "=" +
                       (c.tipo == "Text" ? v.toString().trimmed()
                                         : (v.isNull() ? QString("0") : v.toString())));
    }
    return valores.join('|');
}

QString Colunas(const QList<ColunaEsquema> &colunas) {
    QStringList nomes;
    for (const auto &c : colunas)
        nomes.append(c.nome);
    return nomes.join(", ");
}
} // namespace

qint64 InsereLinhaCompleta(const QString &tabela, const QVariantMap &valores) {
    QVariantMap linha;
    int semente = 0;
    for (const ColunaEsquema &c : ColunasTabela(tabela))
        if (!c.contador)
            linha.insert(c.nome, ValorGenerico(c, semente++));
    // Insertion replaces the generic value only under the same key, so names must be spelled as in
    // the schema.
    for (auto it = valores.begin(); it != valores.end(); ++it)
        linha.insert(it.key(), it.value());
    return InsereLinha(tabela, linha);
}

qint64 MontaDeclaracaoCopia() {
    const qint64 d = MontaDeclaracaoArquivo(QString::fromUtf8("Comércio Exemplo Ação Ltda"));
    const qint64 estabelecimento = InsereLinhaCompleta(
        "IPI_ESTABELECIMENTOS", {{"In_Declaracao", d}, {"Nu_CNPJ_Estabelecimento", "000343"}});
    // Child tables are filled here by hand, since the loop below passes over tables that have a
    // parent.
    InsereLinhaCompleta("IPI_APURACAO_SALDO", {{"In_Seq_Estabelecimento", estabelecimento}});
    InsereLinhaCompleta("IPI_CREDITOS_DEBITOS", {{"In_Seq_Estabelecimento", estabelecimento}});
    InsereLinhaCompleta("IPI_REMETENTE_DESTINATARIO_MERC_INS",
                        {{"In_Seq_Estabelecimento", estabelecimento}, {"In_Ficha", "34"}});
    InsereLinhaCompleta("IPI_ENTRADAS_SAIDAS_MERC_INS",
                        {{"In_Seq_Estabelecimento", estabelecimento}, {"In_Ficha", "35"}});
    QStringList tabelas;
    ListaTabelasDeclaracao(tabelas);
    // Starts after the first table and adds a row only where the declaration has none, leaving the
    // rows already made as they are.
    for (int n = PrimeiraTabelaDeclaracao + 1; n <= UltimaTabelaDeclaracao; ++n) {
        if (TabelaPaiCopia(n) != 0 ||
            ValorUnico("SELECT count(*) FROM " + tabelas[n] + " WHERE In_Declaracao = ?", {d})
                    .toInt() > 0)
            continue;
        InsereLinhaCompleta(tabelas[n], {{"In_Declaracao", d}});
    }
    return d;
}

QStringList ConteudoDeclaracao(qint64 In_Declaracao) {
    QStringList tabelas;
    ListaTabelasDeclaracao(tabelas);
    QStringList linhas;
    for (int n = PrimeiraTabelaDeclaracao; n <= UltimaTabelaDeclaracao; ++n) {
        if (TabelaPaiCopia(n) != 0)
            continue;
        const QList<ColunaEsquema> colunas = ColunasTabela(tabelas[n]);
        QSqlQuery q = Executa("SELECT " + Colunas(colunas) + " FROM " + tabelas[n] +
                                  " WHERE In_Declaracao = ?",
                              {In_Declaracao});
        while (q.next()) {
            const QString pai =
                tabelas[n] + ": " +
                TextoLinha(colunas, q, {"In_Declaracao", "In_Operacao", "In_Decla_Excluida"});
            linhas.append(pai);
            // Stops at the first table with another parent, so children must be numbered right
            // after theirs.
            for (int f = n + 1; f <= UltimaTabelaDeclaracao && TabelaPaiCopia(f) == n; ++f) {
                const QList<ColunaEsquema> filhas = ColunasTabela(tabelas[f]);
                // The parent's second column is taken as the key that its children repeat; it is
                // left out of their text because it differs between copies.
                const QString chave = colunas[1].nome;
                QSqlQuery qf = Executa("SELECT " + Colunas(filhas) + " FROM " + tabelas[f] +
                                           " WHERE " + chave + " = ?",
                                       {q.value(1)});
                while (qf.next())
                    linhas.append(pai + " > " + tabelas[f] + ": " +
                                  TextoLinha(filhas, qf, {chave}));
            }
        }
    }
    // The queries set no order, so sorting makes the lists comparable; repeated rows stay.
    std::sort(linhas.begin(), linhas.end());
    return linhas;
}

QList<int> ContagemTabelas() {
    QStringList tabelas;
    ListaTabelasDeclaracao(tabelas);
    QList<int> contagem;
    for (int n = PrimeiraTabelaDeclaracao; n <= UltimaTabelaDeclaracao; ++n)
        contagem.append(ValorUnico("SELECT count(*) FROM " + tabelas[n]).toInt());
    return contagem;
}

} // namespace zovi::teste
