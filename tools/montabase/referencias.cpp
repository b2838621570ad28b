#include "montabase/referencias.h"

#include <QDir>
#include <QFile>

namespace zovi::montagem {

namespace {
constexpr int CamposFormula = 4;    // kind, code, items, value column
constexpr int CamposTransporte = 5; // and the sheets read
} // namespace

QList<LinhaReferencia> LeReferencia(const ContextoMontagem &ctx, const QString &nome) {
    const QString caminho = QDir(ctx.opcoes.pastaDados).filePath("reference/" + nome);
    QFile arquivo(caminho);
    if (!arquivo.open(QIODevice::ReadOnly))
        throw ErroDados(caminho, 0, "não foi possível ler o arquivo");
    QList<LinhaReferencia> linhas;
    const QStringList texto = QString::fromUtf8(arquivo.readAll()).split('\n');
    for (int i = 0; i < texto.size(); ++i) {
        QString linha = texto[i];
        if (linha.endsWith('\r'))
            linha.chop(1);
        if (linha.trimmed().isEmpty() || linha.startsWith('#'))
            continue;
        linhas.append({linha.split('\t'), QString("%1:%2").arg(caminho).arg(i + 1)});
    }
    return linhas;
}

bool ItemNaLista(const QString &lista, int item) {
    if (lista.trimmed() == "*")
        return true;
    for (const QString &parte : lista.split(',')) {
        const QStringList limites = parte.split('-');
        bool ok1 = false, ok2 = true;
        const int de = limites.value(0).toInt(&ok1);
        const int ate = limites.size() > 1 ? limites[1].toInt(&ok2) : de;
        if (ok1 && ok2 && de <= item && item <= ate)
            return true;
    }
    return false;
}

RegrasCodificadas::RegrasCodificadas(const ContextoMontagem &ctx)
    : regras(LeReferencia(ctx, "regras_codificadas.txt")) {
    for (const auto &r : regras) {
        const QString &tipo = r.campos[0];
        if ((tipo != "formula" || r.campos.size() != CamposFormula) &&
            (tipo != "transporte" || r.campos.size() != CamposTransporte ||
             r.campos[4].trimmed().isEmpty()))
            throw ErroDados(r.origem + ": esperados tipo (formula ou transporte), código, itens "
                                       "e coluna, e num transporte as fichas lidas");
    }
}

bool RegrasCodificadas::Existe(const QString &tipo, const QString &codigo, int item,
                               int coluna) const {
    for (const auto &r : regras)
        if (r.campos[0] == tipo && r.campos[1] == codigo && ItemNaLista(r.campos[2], item) &&
            (r.campos[3] == "*" || r.campos[3].toInt() == coluna))
            return true;
    return false;
}

QList<QStringList> RegrasCodificadas::FichasLidas(const QString &codigo, int item,
                                                  int coluna) const {
    for (const auto &r : regras)
        if (r.campos[0] == "transporte" && r.campos[1] == codigo &&
            ItemNaLista(r.campos[2], item) &&
            (r.campos[3] == "*" || r.campos[3].toInt() == coluna)) {
            QList<QStringList> grupos;
            for (const QString &grupo : r.campos[4].split(' ', Qt::SkipEmptyParts))
                grupos.append(grupo.split('|'));
            return grupos;
        }
    return {};
}

} // namespace zovi::montagem
