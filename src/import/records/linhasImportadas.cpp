#include "import/records/linhasImportadas.h"

#include "store/consulta.h"
#include "store/erros.h"

#include <cmath>

namespace zovi {

namespace {

// Whether writing b over a stored a leaves the row as it is: same type, and the same value or
// both Null (a Null text binds as Null, an empty one does not).
bool MesmoValor(const QVariant &a, const QVariant &b) {
    if (a.typeId() != b.typeId() || a.isNull() != b.isNull())
        return false;
    if (a.isNull())
        return true;
    if (a.typeId() == QMetaType::QString) {
        const QString &x = *static_cast<const QString *>(a.constData());
        const QString &y = *static_cast<const QString *>(b.constData());
        return x.isNull() == y.isNull() && x == y;
    }
    if (a.typeId() == QMetaType::Double) {
        const double x = a.toDouble(), y = b.toDouble();
        return x == y && std::signbit(x) == std::signbit(y);
    }
    const int tipo = a.typeId();
    return (tipo == QMetaType::LongLong || tipo == QMetaType::Int || tipo == QMetaType::Bool) &&
           a == b;
}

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
                         const RegistroTabela &lida, const RegistroTabela &linha) {
    QStringList atribuicoes;
    QVariantList valores;
    for (qsizetype i = 0; i < linha.colunas->size(); ++i) {
        const ColunaEsquema &c = linha.colunas->at(i);
        if (c.contador || MesmoValor(lida.valores.value(i), linha.valores.value(i)))
            continue;
        atribuicoes.append(NomeColuna(tabela, c.nome) + " = ?");
        valores.append(linha.valores.value(i));
    }
    if (atribuicoes.isEmpty())
        return;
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
    // Both statements stay prepared: the readers insert rows of the same few shapes.
    ExecutaComando("INSERT INTO " + NomeTabela(tabela) + " (" + colunas.join(", ") + ") VALUES (" +
                       ListaMarcadores(valores.size()) + ")",
                   valores);
    return ValorUnico("SELECT last_insert_rowid()").toLongLong();
}

} // namespace zovi
