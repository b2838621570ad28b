#include "app/alocador.h"
#include "app/composicao.h"
#include "app/frmAbertura.h"
#include "app/frmMDIZovi.h"
#include "app/qtLancadorPrograma.h"
#include "declarations/windows/frmResumo.h"
#include "store/bancoDados.h"
#include "widgets/qtCaixaMensagem.h"

#include <QApplication>
#include <QIcon>
#include <QLocale>

int main(int argc, char **argv) {
    zovi::ReservaMemoriaAlocador();
    QApplication app(argc, argv);
    QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
    app.setApplicationName("zovi2005");
    app.setWindowIcon(zovi::IconePrograma());
    zovi::InstalaSubsistemas();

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
    delete zovi::JanelaPrincipal();
    zovi::FechaBancoPrincipal();
    return codigo;
}
