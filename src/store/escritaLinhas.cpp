#include "store/escritaLinhas.h"

#include <QStringList>
#include <QVarLengthArray>

#include <algorithm>

namespace zovi {

TextosEscrita::TextosEscrita(const QString &tabela, const QList<ColunaEsquema> &colunas,
                             const QString &filtro) {
    QStringList inseridas;
    for (const ColunaEsquema &coluna : colunas)
        if (!coluna.contador)
            inseridas.append(coluna.nome);
    exclusao = "DELETE FROM " + tabela + filtro;
    insercao = "INSERT INTO " + tabela + " (" + inseridas.join(", ") + ") VALUES (" +
               ListaMarcadores(inseridas.size()) + ")";
    atualizacao = "UPDATE " + tabela + " SET ";
    exclusaoLinha = "DELETE FROM " + tabela + " WHERE rowid = ?";
}

namespace {

using Ligados = QVarLengthArray<const ValorSqlite *, 64>;

ValoresTipados Tipados(const Ligados &ligados) {
    return {ligados.constData(), size_t(ligados.size())};
}

// Adds a row with every column's value but a counter's; its rowid.
qint64 Insere(const TextosEscrita &textos, const QList<ColunaEsquema> &colunas,
              std::span<const ValorSqlite> valores) {
    Ligados ligados;
    for (qsizetype c = 0; c < colunas.size(); ++c)
        if (!colunas[c].contador)
            ligados.append(&valores[size_t(c)]);
    return ExecutaInsercao(textos.insercao, Tipados(ligados));
}

// "UPDATE tabela SET a = ?, b = ? WHERE rowid = ?" over the changed columns, written in place
// from their names: a row of a sheet often changes many columns at once.
QString TextoAtualizacao(const TextosEscrita &textos, const QList<ColunaEsquema> &colunas,
                         std::span<const int> mudadas) {
    constexpr QStringView Fim = u" WHERE rowid = ?";
    constexpr QStringView Virgula = u", ";
    constexpr QStringView Marcador = u" = ?";
    qsizetype tamanho = textos.atualizacao.size() + Fim.size() - Virgula.size();
    for (const int c : mudadas)
        tamanho += Virgula.size() + colunas[c].nome.size() + Marcador.size();
    QString texto(tamanho, Qt::Uninitialized);
    QChar *fim = texto.data();
    const auto escreve = [&fim](QStringView parte) {
        fim = std::copy(parte.begin(), parte.end(), fim);
    };
    escreve(textos.atualizacao);
    for (size_t k = 0; k < mudadas.size(); ++k) {
        if (k > 0)
            escreve(Virgula);
        escreve(colunas[mudadas[k]].nome);
        escreve(Marcador);
    }
    escreve(Fim);
    Q_ASSERT(fim == texto.constData() + texto.size());
    return texto;
}

// Rewrites the changed columns of a kept row in one statement; a row no longer there is added
// again. Its rowid.
qint64 Atualiza(const TextosEscrita &textos, const QList<ColunaEsquema> &colunas,
                const LinhaEscrita &linha) {
    const ValorSqlite rowid = linha.rowid;
    Ligados ligados;
    for (const int c : linha.mudadas)
        ligados.append(&linha.valores[size_t(c)]);
    ligados.append(&rowid);
    if (ExecutaComando(TextoAtualizacao(textos, colunas, linha.mudadas), Tipados(ligados)) == 0)
        return Insere(textos, colunas, linha.valores);
    return linha.rowid;
}

} // namespace

QList<qint64> EscreveLinhas(const TextosEscrita &textos, const QList<ColunaEsquema> &colunas,
                            const QVariantList *selecao, std::span<const LinhaEscrita> linhas,
                            std::span<const qint64> sobrando) {
    if (selecao)
        ExecutaComando(textos.exclusao, *selecao);
    QList<qint64> rowids;
    rowids.reserve(qsizetype(linhas.size()));
    for (const LinhaEscrita &linha : linhas) {
        if (linha.rowid == 0)
            rowids.append(Insere(textos, colunas, linha.valores));
        else if (linha.mudadas.empty())
            rowids.append(linha.rowid);
        else
            rowids.append(Atualiza(textos, colunas, linha));
    }
    for (const qint64 rowid : sobrando)
        ExecutaComando(textos.exclusaoLinha, {rowid});
    return rowids;
}

} // namespace zovi
