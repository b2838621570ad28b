#include "platform/pastaPrograma.h"
#include "platform/qtCaixaMensagem.h"
#include "shell/estadoPrograma.h"
#include "store/bancoDados.h"
#include "store/fimPrograma.h"

#include <QApplication>
#include <QLocale>
#include <QMainWindow>

int main(int argc, char **argv) {
    QApplication app(argc, argv);
    QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
    app.setApplicationName("zovi2005");

    zovi::QtCaixaMensagem caixa;
    zovi::DefineCaixa(&caixa);
    try {
        zovi::DiretorioPrograma = zovi::ResolvePastaPrograma(QCoreApplication::applicationDirPath());
        zovi::MontaCredenciaisBanco();
        zovi::AbreBancoPrincipal();
        QMainWindow janela;
        janela.setWindowTitle(zovi::TituloAplicacao);
        janela.resize(800, 600);
        janela.show();
        const int codigo = app.exec();
        zovi::FechaBancoPrincipal();
        return codigo;
    } catch (const zovi::FimDoPrograma &fim) {
        zovi::FechaBancoPrincipal();
        return fim.codigo;
    }
}
