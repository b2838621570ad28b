#pragma once

#include "shell/windows/qtImpressora.h"

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QTemporaryDir>
#include <QtGlobal>

namespace zovi::teste {

// An empty home folder for the object's life, removed with what was written in it; the home
// before it comes back at the end. The program's printer, which without a printer writes a PDF
// file in the home folder it found when first used, follows both.
class CasaTemporaria {
public:
    CasaTemporaria() : antes(qgetenv("HOME")) {
        qputenv("HOME", QFile::encodeName(casa.path()));
        RestauraImpressoraPrograma();
    }
    ~CasaTemporaria() {
        qputenv("HOME", antes);
        RestauraImpressoraPrograma();
    }
    CasaTemporaria(const CasaTemporaria &) = delete;
    CasaTemporaria &operator=(const CasaTemporaria &) = delete;

    QString Caminho() const { return casa.path(); }
    QString Arquivo(const QString &nome) const { return casa.filePath(nome); }

private:
    QByteArray antes;
    QTemporaryDir casa;
};

} // namespace zovi::teste
