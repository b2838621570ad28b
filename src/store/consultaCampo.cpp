#include "store/consultaCampo.h"

#include "platform/unidades.h"
#include "store/consulta.h"
#include "store/erros.h"
#include "store/textos.h"

#include <QDir>
#include <QFileInfo>
#include <QStringList>

namespace zovi {

QString FiltroCondicao(const QString &tabela, const CondicaoCampos &condicao,
                       QVariantList &valores) {
    QStringList filtros;
    for (const auto &c : condicao) {
        filtros.append(NomeColuna(tabela, c.coluna) + " = ?");
        valores.append(c.valor);
    }
    return filtros.isEmpty() ? QString() : " WHERE " + filtros.join(" AND ");
}

QString BuscaCampoTabela(const QString &tabela, const CondicaoCampos &condicao,
                         const QString &campo) {
    QVariantList valores;
    const QString sql = "SELECT " + NomeColuna(tabela, campo) + " FROM " + NomeTabela(tabela) +
                        FiltroCondicao(tabela, condicao, valores) + " LIMIT 1";
    const QVariant valor = ValorUnico(sql, valores);
    return valor.isNull() ? QString() : AparaBrancos(valor.toString());
}

qint16 ContaArquivosDiretorio(const QString &caminho, qint16 &quantidade) {
    const QFileInfo pasta(caminho);
    if (caminho.isEmpty() || !pasta.isDir())
        return static_cast<qint16>(Erro::CaminhoNaoEncontrado);
    if (!pasta.isReadable() || !pasta.isExecutable())
        return static_cast<qint16>(Erro::PermissaoNegada);
    QStringList nomes = QDir(caminho).entryList(QDir::AllEntries | QDir::Hidden | QDir::System |
                                                QDir::NoDotAndDotDot);
    nomes.removeIf(EntradaDoSistema);
    const qsizetype entradas = nomes.size();
    quantidade = static_cast<qint16>(entradas);
    return entradas > 0 ? 1 : 0;
}

} // namespace zovi
