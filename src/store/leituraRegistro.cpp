#include "store/leituraRegistro.h"

#include "store/erros.h"

#include <QSqlField>

namespace zovi {

namespace {
[[noreturn]] void ColunaAusente(const QString &coluna) {
    throw ErroZovi(Erro::CampoNaoEncontrado, "Item não encontrado nesta coleção: " + coluna);
}
} // namespace

QVariant ValorColuna(const QSqlRecord &registro, const QString &coluna) {
    const int i = registro.indexOf(coluna);
    if (i < 0)
        ColunaAusente(coluna);
    return registro.value(i);
}

ColunasLidas::ColunasLidas(QStringList nomesLidos) : nomes(std::move(nomesLidos)) {
    for (qsizetype i = 0; i < nomes.size(); ++i) {
        Q_ASSERT(!nomes[i].contains(u'.'));
        porNome.insert(nomes[i], int(i));
    }
}

qsizetype ColunasLidas::Indice(const QString &nome) const {
    // A name spelled as the loader spells it is the only one of the list that it can be; another
    // spelling is compared as the row's own search compares (names of another length are told
    // apart first).
    const qsizetype exato = porNome.value(nome, -1);
    if (exato >= 0)
        return exato;
    for (qsizetype k = 0; k < nomes.size(); ++k)
        if (nomes[k].size() == nome.size() && nomes[k].compare(nome, Qt::CaseInsensitive) == 0)
            return k;
    return -1;
}

ColunasLidas::Linha ColunasLidas::Le(const QSqlRecord &registro) {
    Linha linha;
    linha.colunas = this;
    linha.posicoes.fill(-1, nomes.size());
    linha.valores.resize(nomes.size());
    qsizetype faltam = nomes.size();
    for (int i = 0, n = registro.count(); i < n && faltam > 0; ++i) {
        // One copy of the field gives both its name and its value.
        const QSqlField campo = registro.field(i);
        const QString nome = campo.name();
        if (i == vistos.size())
            vistos.append({nome, Indice(nome)});
        else if (vistos[i].nome != nome)
            vistos[i] = {nome, Indice(nome)};
        const qsizetype lido = vistos[i].indice;
        if (lido >= 0 && linha.posicoes[lido] < 0) {
            linha.posicoes[lido] = i;
            linha.valores[lido] = campo.value();
            --faltam;
        }
    }
    return linha;
}

QVariant ColunasLidas::Linha::Valor(qsizetype i) const {
    if (posicoes[i] < 0)
        ColunaAusente(colunas->Nome(i));
    return valores[i];
}

qint64 LeInteiroColuna(const QVariant &valor, const QString &coluna, qint64 minimo, qint64 maximo) {
    if (valor.isNull())
        throw ErroZovi(Erro::UsoInvalidoDeNull, "Uso inválido de Null: " + coluna);
    bool ok = false;
    const qint64 numero = valor.toString().trimmed().toLongLong(&ok);
    if (!ok)
        throw ErroZovi(Erro::TiposIncompativeis, "Tipos incompatíveis: " + coluna);
    if (numero < minimo || numero > maximo)
        throw ErroZovi(Erro::Estouro, "Estouro: " + coluna);
    return numero;
}

} // namespace zovi
