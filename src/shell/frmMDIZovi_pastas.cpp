// The folder panel's part in the protocol. Until the tree of sheets fills the panel, the
// remembered selection is the open sheet and a declaration opens at sheet 01.
#include "shell/frmMDIZovi.h"

#include "shell/estadoPrograma.h"
#include "shell/lancadorDialogos.h"
#include "store/mensagens.h"

#include <QFrame>

namespace zovi {

namespace {
const QString FichaInicial = "01";
}

void MDIZovi::MontaArvoreFichas() {}

void MDIZovi::LimpaArvores() {}

void MDIZovi::OcultaPainelPastas() {
    picTreeView->hide();
    picTreeView->setEnabled(false);
}

void MDIZovi::GuardaSelecaoArvore() {
    if (JanelaFicha())
        fichaLembrada = FichaCorrente;
}

void MDIZovi::EsqueceSelecaoArvore() {
    fichaLembrada.clear();
}

void MDIZovi::HabilitaPastas(bool habilita) {
    picTreeView->setEnabled(habilita);
}

void MDIZovi::SelecionaFichaInicial(int modo) {
    if (modo == 0) {
        FichaCorrente.clear();
        fichaLembrada = FichaInicial;
    }
    picTreeView->show();
    picTreeView->setEnabled(true);
    AbreFicha(fichaLembrada.isEmpty() ? FichaInicial : fichaLembrada);
}

void MDIZovi::AbreFicha(const QString &ficha) {
    if (MensagemAberta)
        return;
    if (QWidget *aberta = JanelaFicha(); aberta && ficha == FichaCorrente) {
        aberta->setFocus();
        return;
    }
    // The closing window saves the sheet that FichaCorrente still names.
    FechaFichasAbertas();
    FichaCorrente = ficha;
    if (QWidget *janela = Lancador().AbreJanelaFicha(ficha)) {
        MostraJanelaFicha(janela);
        janela->setFocus();
    }
}

void MDIZovi::DevolveFocoPasta() {
    if (picTreeView->isVisible() && !MensagemAberta && ModoPrograma == ModoEdicao)
        picTreeView->setFocus();
}

} // namespace zovi
