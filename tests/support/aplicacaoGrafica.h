#pragma once

#include <QCoreApplication>
#include <QGuiApplication>

#include <memory>

namespace zovi::teste {

// The GUI application that fonts and printing need, offscreen unless a platform is set; none when
// the process already has an application.
inline std::unique_ptr<QGuiApplication> AplicacaoGraficaSeFaltar() {
    static int argc = 1;
    static char nome[] = "zovi_bench";
    static char *argv[] = {nome, nullptr};
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    return QCoreApplication::instance() ? nullptr : std::make_unique<QGuiApplication>(argc, argv);
}

} // namespace zovi::teste
