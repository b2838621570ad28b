/*
 * Switches Qt's application-wide override cursor, and does nothing when the application object
 * isn't a QGuiApplication.
 */
#include "platform/ponteiro.h"

#include <QCursor>
#include <QGuiApplication>

namespace zovi {

namespace {
bool TemInterface() {
    return qobject_cast<QGuiApplication *>(QCoreApplication::instance());
}
} // namespace

void PonteiroAmpulheta() {
    // Qt stacks override cursors; this check keeps repeated calls from adding more.
    if (TemInterface() && !QGuiApplication::overrideCursor())
        QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
}

void PonteiroPadrao() {
    if (!TemInterface())
        return;
    while (QGuiApplication::overrideCursor())
        QGuiApplication::restoreOverrideCursor();
}

} // namespace zovi
