#pragma once

#include <QApplication>

namespace zovi {

// The program's Qt application, where every event reaches its handler: no exception leaves a
// handler. An error no handler took is named in a last-resort box and the program goes on; an
// end of the program goes on to the command that ends it.
class AplicacaoProtegida : public QApplication {
public:
    AplicacaoProtegida(int &argc, char **argv) : QApplication(argc, argv) {}
    bool notify(QObject *destino, QEvent *evento) override;
};

} // namespace zovi
