#pragma once

#include <gtest/gtest.h>

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>

namespace zovi::teste {

// A file's bytes; empty when it cannot be read.
inline QByteArray LeArquivo(const QString &caminho) {
    QFile arquivo(caminho);
    return arquivo.open(QIODevice::ReadOnly) ? arquivo.readAll() : QByteArray();
}

// A UTF-8 text file's text; empty when it cannot be read.
inline QString LeTexto(const QString &caminho) {
    return QString::fromUtf8(LeArquivo(caminho));
}

// Writes `bytes` to `caminho`, making its folder.
inline void EscreveArquivo(const QString &caminho, const QByteArray &bytes) {
    QDir().mkpath(QFileInfo(caminho).path());
    QFile arquivo(caminho);
    ASSERT_TRUE(arquivo.open(QIODevice::WriteOnly)) << caminho.toStdString();
    arquivo.write(bytes);
}

} // namespace zovi::teste
