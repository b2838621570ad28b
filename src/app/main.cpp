/*
 * Starts the program, runs the event loop behind the splash window and closes down in a fixed
 * order: splash window, main window, database.
 */
#include "app/alocador.h"
#include "app/composicao.h"
#include "app/frmAbertura.h"
#include "app/frmMDIZovi.h"
#include "app/qtLancadorPrograma.h"
#include "declarations/windows/frmResumo.h"
#include "shell/windows/aplicacaoProtegida.h"
#include "store/bancoDados.h"
#include "widgets/qtCaixaMensagem.h"

#include <QIcon>
#include <QLocale>

int main(int argc, char **argv) {
    zovi::ReservaMemoriaAlocador();
    zovi::AplicacaoProtegida app(argc, argv);
    QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
    app.setApplicationName("zovi2005");
    app.setWindowIcon(zovi::IconePrograma());
    zovi::InstalaSubsistemas();

    // The box, the launcher and the comparison are handed out by address, so they live in main's
    // scope and outlast the main window.
    zovi::QtCaixaMensagem caixa;
    zovi::DefineCaixa(&caixa);
    zovi::LancadorPrograma lancador;
    zovi::DefineLancador(&lancador);
    zovi::ComparacaoResumo comparacao;
    zovi::DefineJanelaComparacao(&comparacao);
    int codigo = 0;
    {
        zovi::frmAbertura abertura;
        abertura.show();
        codigo = app.exec();
    }
    // The window goes before the database it may still use; deleting null does nothing.
    delete zovi::JanelaPrincipal();
    zovi::FechaBancoPrincipal();
    return codigo;
}
