#pragma once

#include "montabase/montabase.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

namespace zovi::teste {

// A copy of data/ that a test can spoil, and an empty folder of sources.
class CopiaDados : public ::testing::Test {
protected:
    void SetUp() override {
        QDirIterator it(ZOVI_DATA_DIR, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString origem = it.next();
            const QString destino = dados.filePath(QDir(ZOVI_DATA_DIR).relativeFilePath(origem));
            QDir().mkpath(QFileInfo(destino).path());
            QFile::copy(origem, destino);
            QFile(destino).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
        }
    }
    void Escreve(const QString &relativo, const QByteArray &conteudo, bool anexa = false) {
        QFile f(dados.filePath(relativo));
        QDir().mkpath(QFileInfo(f).path());
        ASSERT_TRUE(f.open(anexa ? QIODevice::Append : QIODevice::WriteOnly));
        f.write(conteudo);
    }
    // Writes the repository's data file with the first occurrence of a text replaced.
    void Troca(const QString &relativo, const QByteArray &de, const QByteArray &para) {
        QFile f(QDir(ZOVI_DATA_DIR).filePath(relativo));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        QByteArray conteudo = f.readAll();
        const auto i = conteudo.indexOf(de);
        ASSERT_GE(i, 0) << de.data();
        conteudo.replace(i, de.size(), para);
        Escreve(relativo, conteudo);
    }
    // The repository's data file again.
    void Restaura(const QString &relativo) {
        QFile f(QDir(ZOVI_DATA_DIR).filePath(relativo));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        Escreve(relativo, f.readAll());
    }
    // Drops from a data file every line that begins with the given text.
    void RemoveLinhas(const QString &relativo, const QByteArray &inicio) {
        QFile f(dados.filePath(relativo));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        QByteArray resto;
        for (const QByteArray &linha : f.readAll().split('\n'))
            if (!linha.isEmpty() && !linha.startsWith(inicio))
                resto += linha + '\n';
        f.close();
        Escreve(relativo, resto);
    }
    // The builder's message, or "" when the build succeeded.
    std::string Monta(const QString &fontes = {}) {
        try {
            montagem::MontaBase({dados.path(), fontes, saida.path(), "ABCDEFGH", "ABCDEFGHIJ"});
        } catch (const std::exception &e) {
            return e.what();
        }
        return "";
    }

    QTemporaryDir dados, saida, fontes;
};

} // namespace zovi::teste
