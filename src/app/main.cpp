#include "declarations/frmResumo.h"
#include "declarations/qtJanelasCadastro.h"
#include "platform/ambienteMaquina.h"
#include "platform/qtCaixaMensagem.h"
#include "platform/traducoesQt.h"
#include "printing/qtCaixaImpressao.h"
#include "printing/receipt/qtImpressaoRecibo.h"
#include "printing/sheets/impressorasInstaladas.h"
#include "sheets/engine/registrosFicha.h"
#include "shell/frmAbertura.h"
#include "shell/frmMDIZovi.h"
#include "shell/qtLancadorPrograma.h"
#include "sheets/records/qtJanelasRegistros.h"
#include "sheets/screens/qtJanelasTelas.h"
#include "store/bancoDados.h"

#include <QApplication>
#include <QLocale>

int main(int argc, char **argv) {
    QApplication app(argc, argv);
    QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
    app.setApplicationName("zovi2005");
    zovi::InstalaTraducoesQt();
    zovi::RegistraSubstitutosFontes();
    zovi::RegistraJanelasCadastro();
    zovi::InstalaMotorFichas();
    zovi::RegistraJanelasRegistros();
    zovi::RegistraJanelasTelas();
    zovi::InstalaImpressaoRecibo();
    zovi::InstalaImpressorasFichas();
    zovi::InstalaEscolhaArquivoPdf();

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
