#include "shell/ajuda.h"

#include "platform/ambienteMaquina.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QTextStream>

namespace zovi {

namespace {
struct IndiceAjuda {
    QString arquivo;
    QDateTime alterado;
    QHash<int, QString> paginas;
};

const IndiceAjuda &Indice() {
    static IndiceAjuda indice;
    const QFileInfo info(ArquivoAjuda);
    if (indice.arquivo == ArquivoAjuda && indice.alterado == info.lastModified())
        return indice;
    indice = {ArquivoAjuda, info.lastModified(), {}};
    QFile arquivo(ArquivoAjuda);
    if (!arquivo.open(QIODevice::ReadOnly | QIODevice::Text))
        return indice;
    QTextStream entrada(&arquivo);
    while (!entrada.atEnd()) {
        const QString linha = entrada.readLine().trimmed();
        if (linha.isEmpty() || linha.startsWith('#'))
            continue;
        const QStringList campos = linha.split('\t', Qt::SkipEmptyParts);
        bool numero = false;
        const int contexto = campos.value(0).toInt(&numero);
        if (numero && campos.size() >= 2)
            indice.paginas.insert(contexto, campos[1].trimmed());
    }
    return indice;
}
} // namespace

QString CaminhoAjuda(const QString &pastaPrograma) {
    return QDir(pastaPrograma).filePath(QString(PastaAjuda) + "/" + ArquivoIndiceAjuda);
}

QUrl EnderecoAjuda(int contexto) {
    const QString pagina = Indice().paginas.value(contexto);
    if (pagina.isEmpty())
        return {};
    const QString arquivo = pagina.section('#', 0, 0);
    const QString ancora = pagina.section('#', 1);
    QUrl endereco = QUrl::fromLocalFile(QFileInfo(ArquivoAjuda).dir().filePath(arquivo));
    if (!ancora.isEmpty())
        endereco.setFragment(ancora);
    return endereco;
}

bool AbreDocumento(const QString &texto) {
    return AmbienteAtual().AbreNoSistema(texto);
}

} // namespace zovi
