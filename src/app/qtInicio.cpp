#include "app/qtInicio.h"

#include "app/frmAbertura.h"
#include "app/frmMDIZovi.h"
#include "platform/caixaMensagem.h"
#include "platform/ponteiro.h"
#include "shell/arvoreFichas.h"
#include "shell/inicio.h"
#include "store/alteracaoCaracteristicas.h"
#include "store/declaracaoCorrente.h"
#include "store/erros.h"
#include "store/estadoPrograma.h"
#include "store/fimPrograma.h"

#include <QApplication>

#include <memory>

namespace zovi {

void IniciaPrograma(frmAbertura *abertura) {
    PonteiroAmpulheta();
    DefineMontagemIndiceFichas(MontaArvoreFichas);
    PreparaPrograma(QCoreApplication::applicationDirPath(), abertura);
    QCoreApplication::processEvents();
    if (abertura)
        abertura->AnimaAbertura();
    LimpaDeclaracaoCorrente();
    // The load unloads the splash window before the main window shows: no window is up for a
    // moment, and that must not end the program.
    const bool encerraSemJanelas = QGuiApplication::quitOnLastWindowClosed();
    QGuiApplication::setQuitOnLastWindowClosed(false);
    auto janela = std::make_unique<MDIZovi>();
    janela->Form_Load(abertura);
    janela->MostraNaTela();
    janela.release(); // deletes itself when closed
    QGuiApplication::setQuitOnLastWindowClosed(encerraSemJanelas);
    PonteiroPadrao();
}

} // namespace zovi
