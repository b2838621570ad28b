// Opening the window of the sheet chosen in a folder tree, and the double click on a node.
#include "app/frmMDIZovi.h"

#include "platform/caixaMensagem.h"
#include "shell/despachoFichas.h"
#include "shell/execucaoProtegida.h"
#include "shell/lancadorDialogos.h"
#include "shell/windows/qtJanelasFichas.h"
#include "store/erros.h"
#include "store/estabelecimentoCorrente.h"
#include "store/estadoPrograma.h"
#include "store/mensagens.h"
#include "store/textoErro.h"

#include <QTreeWidget>

namespace zovi {

namespace {

// The error handler of the tree: the error's number and description (a database in use or a
// full disk in the program's words); the caller goes on.
void MostraErroArvore(const ErroZovi &erro) {
    MostraCaixa(QString::number(erro.Numero) + "\r\n" + TextoDoErro(erro.Numero, erro.Descricao),
                Caixa::Ok | Caixa::Critico, TituloAplicacao);
}

template <typename Passo> void Protegido(Passo &&passo) {
    try {
        passo();
    } catch (const ErroZovi &erro) {
        MostraErroArvore(erro);
    }
}

} // namespace

void MDIZovi::RegistraCliqueNo(int pasta, QTreeWidgetItem *no) {
    navegacao.RegistraCliqueNo(pasta, IndiceDoNo(pasta, no));
    SincronizaArvore(pasta);
}

void MDIZovi::EscolheNo(int pasta, QTreeWidgetItem *no) {
    ExecutaRetomando([this, pasta, no] {
        RegistraCliqueNo(pasta, no);
        AbreFichaSelecionada(pasta);
    });
}

void MDIZovi::AbreFichaSelecionada(int pasta) {
    if (MensagemAberta || pasta < 0 || pasta >= QtdPastas)
        return;
    navegacao.TrataErro = MostraErroArvore;
    const int entrada = navegacao.EntradaParaAbrir(pasta);
    SincronizaArvore(pasta);
    if (entrada == 0)
        return;
    const QString ficha = aNosPasta[pasta].Ficha[entrada];
    if (QWidget *aberta = JanelaFicha(); aberta && ficha == FichaCorrente) {
        aberta->setFocus();
        return;
    }
    // The closing window saves the sheet that FichaCorrente still names. When the sheet cannot
    // be saved it stays open and remains the current sheet.
    if (JanelaFicha()) {
        try {
            Lancador().Grava_Ficha_Corrente();
        } catch (const ErroZovi &erro) {
            MostraErroArvore(erro);
            VoltaAoNoDaFichaAberta(pasta);
            return;
        }
    }
    FechaFichasAbertas();
    if (JanelaFicha()) {
        VoltaAoNoDaFichaAberta(pasta);
        return;
    }
    FichaCorrente = ficha;
    Protegido([this] { MostraJanelaDaFicha(); });
    if (QWidget *janela = JanelaFicha())
        janela->setFocus();
}

void MDIZovi::MostraJanelaDaFicha() {
    const DespachoFicha despacho = JanelaDaFicha(FichaCorrente);
    if (despacho.ajuda)
        ContextoAjudaFicha = *despacho.ajuda;
    if (despacho.janela.isEmpty())
        return;
    QString janela = despacho.janela;
    if (const QString aviso = AvisoFichaImpedida(FichaCorrente); !aviso.isEmpty()) {
        TextoJanelaImpeditiva = aviso;
        janela = JanelaImpeditiva;
    }
    MostraJanelaFicha(CriaJanelaFicha(janela));
}

void MDIZovi::VoltaAoNoDaFichaAberta(int pasta) {
    navegacao.VoltaAoNoDaFicha(pasta, FichaCorrente);
    SincronizaArvore(pasta);
}

void MDIZovi::TrataDuploCliqueNo(int pasta) {
    if (MensagemAberta)
        return;
    navegacao.TrataErro = MostraErroArvore;
    navegacao.TrataDuploCliqueNo(pasta);
    SincronizaArvore(pasta);
    if (QWidget *janela = JanelaFicha())
        janela->setFocus();
}

} // namespace zovi
