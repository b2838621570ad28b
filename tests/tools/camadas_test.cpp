// The source folders keep the layers written in src/README.md: every include points at the
// file's own folder or one listed before it, and headless code includes no window.
#include "support/arquivosTeste.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QStringList>

namespace {

const QString Fontes = QString(ZOVI_SRC_DIR);

// The folders of src/README.md in their order, lowest first.
QStringList Camadas() {
    QStringList camadas;
    static const QRegularExpression item(R"(^\d+\. `([a-z/]+)`)",
                                         QRegularExpression::MultilineOption);
    for (auto it = item.globalMatch(zovi::teste::LeTexto(Fontes + "/README.md")); it.hasNext();)
        camadas << it.next().captured(1);
    return camadas;
}

// The layer of a path under src/: the longest listed folder it lies in; -1 when none.
int Camada(const QStringList &camadas, const QString &caminho) {
    int achada = -1;
    for (int i = 0; i < camadas.size(); ++i)
        if (caminho.startsWith(camadas[i] + '/') &&
            (achada < 0 || camadas[i].size() > camadas[achada].size()))
            achada = i;
    return achada;
}

bool DeJanela(const QString &caminho) {
    return caminho.startsWith("widgets/") || caminho.startsWith("app/") ||
           caminho.contains("/windows/");
}

TEST(Camadas, IncludesApontamParaAPropriaPastaOuAbaixoEONucleoNaoIncluiJanelas) {
    const QStringList camadas = Camadas();
    ASSERT_GE(camadas.size(), 10);
    const QDir raiz(Fontes);
    static const QRegularExpression include(R"re(^#include "([^"]+)")re",
                                            QRegularExpression::MultilineOption);
    int arquivos = 0;
    for (QDirIterator it(Fontes, {"*.h", "*.cpp"}, QDir::Files, QDirIterator::Subdirectories);
         it.hasNext();) {
        const QString caminho = raiz.relativeFilePath(it.next());
        ++arquivos;
        const int camada = Camada(camadas, caminho);
        ASSERT_GE(camada, 0) << caminho.toStdString() << " lies in no listed folder";
        for (auto m = include.globalMatch(zovi::teste::LeTexto(it.filePath())); m.hasNext();) {
            const QString incluido = m.next().captured(1);
            if (!QFile::exists(raiz.filePath(incluido)))
                continue;
            EXPECT_LE(Camada(camadas, incluido), camada)
                << caminho.toStdString() << " includes " << incluido.toStdString();
            if (!DeJanela(caminho))
                EXPECT_FALSE(DeJanela(incluido))
                    << caminho.toStdString() << " includes " << incluido.toStdString();
        }
    }
    EXPECT_GT(arquivos, 100);
}

} // namespace
