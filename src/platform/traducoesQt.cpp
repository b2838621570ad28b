/*
 * Loads Qt's Brazilian Portuguese texts and hands them to the application object, which must exist
 * before the call.
 */
#include "platform/traducoesQt.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace zovi {

QTranslator *InstalaTraducoesQt() {
    auto *traducao = new QTranslator(QCoreApplication::instance());
    // Looks for qtbase_pt_BR first, then for shorter names such as qtbase_pt.
    if (!traducao->load(QLocale(QLocale::Portuguese, QLocale::Brazil), "qtbase", "_",
                        QLibraryInfo::path(QLibraryInfo::TranslationsPath)) ||
        !QCoreApplication::installTranslator(traducao)) {
        delete traducao;
        return nullptr;
    }
    return traducao;
}

} // namespace zovi
