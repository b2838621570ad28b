#include "store/leituraRegistro.h"

#include "store/erros.h"

namespace zovi {

QVariant ValorColuna(const QSqlRecord &registro, const QString &coluna) {
    return ValorNaPosicao(registro, registro.indexOf(coluna), coluna);
}

ColunasLidas::ColunasLidas(QStringList nomesLidos) : nomes(std::move(nomesLidos)) {
    for (qsizetype i = 0; i < nomes.size(); ++i) {
        Q_ASSERT(!nomes[i].contains(u'.'));
        porNome.insert(nomes[i], int(i));
    }
}

QList<int> ColunasLidas::Posicoes(const QSqlRecord &registro) const {
    QList<int> posicoes(nomes.size(), -1);
    qsizetype faltam = nomes.size();
    for (int i = 0, n = registro.count(); i < n && faltam > 0; ++i) {
        const QString campo = registro.fieldName(i);
        // A name spelled as the loader spells it is the only one of the list that it can be;
        // another spelling is compared as the row's own search compares (names of another
        // length are told apart first).
        qsizetype lido = porNome.value(campo, -1);
        if (lido < 0)
            for (qsizetype k = 0; k < nomes.size() && lido < 0; ++k)
                if (posicoes[k] < 0 && nomes[k].size() == campo.size() &&
                    nomes[k].compare(campo, Qt::CaseInsensitive) == 0)
                    lido = k;
        if (lido >= 0 && posicoes[lido] < 0) {
            posicoes[lido] = i;
            --faltam;
        }
    }
    return posicoes;
}

QVariant ValorNaPosicao(const QSqlRecord &registro, int posicao, const QString &coluna) {
    if (posicao < 0)
        throw ErroZovi(Erro::CampoNaoEncontrado, "Item não encontrado nesta coleção: " + coluna);
    return registro.value(posicao);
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
