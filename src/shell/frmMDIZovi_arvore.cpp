// Opening the window of the sheet chosen in a folder tree, and the double click on a node.
#include "shell/frmMDIZovi.h"

#include "platform/caixaMensagem.h"
#include "shell/arvoreFichas.h"
#include "shell/despachoFichas.h"
#include "shell/lancadorDialogos.h"
#include "shell/qtJanelasFichas.h"
#include "shell/regrasPastas.h"
#include "store/erros.h"
#include "store/estabelecimentoCorrente.h"
#include "store/estadoPrograma.h"
#include "store/mensagens.h"

#include <QTreeWidget>

namespace zovi {

namespace {

const QString TabelaOperacoes = "TC_ENTRADAS_SAIDAS_EXTERIOR";
const QString TabelaEmpresas = "LE_LUCROS_EXTERIOR";
const QString TabelaEstabelecimentos = "IPI_ESTABELECIMENTOS";

// The error handler of the tree: the error's number and description; the caller goes on.
void MostraErroArvore(const ErroZovi &erro) {
    MostraCaixa(QString::number(erro.Numero) + "\r\n" + erro.Descricao, Caixa::Ok | Caixa::Critico,
                TituloAplicacao);
}

template <typename Passo> void Protegido(Passo &&passo) {
    try {
        passo();
    } catch (const ErroZovi &erro) {
        MostraErroArvore(erro);
    }
}

bool PastaComGrupos(int pasta) {
    return aPastas[pasta].Legenda == PastaInformacoes || aPastas[pasta].Legenda == PastaIPI;
}

} // namespace

void MDIZovi::RegistraCliqueNo(int pasta, QTreeWidgetItem *no) {
    if (MensagemAberta) {
        // The box is up: the click leaves the selection where it was.
        arvores[pasta]->setCurrentItem(No(pasta, NoPastaCorrente));
        return;
    }
    NoPastaCorrente = IndiceDoNo(pasta, no);
    CliqueNoPendente = true;
}

void MDIZovi::AbreFichaSelecionada(int pasta) {
    if (MensagemAberta || pasta < 0 || pasta >= QtdPastas)
        return;
    PastaCorrente = pasta;
    CliqueNoPendente = false;
    NoAnterior = NoPastaCorrente;
    if (PastaComGrupos(pasta))
        PreparaGrupo(pasta);

    const int entrada = EntradaDoNo(pasta, NoPastaCorrente);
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

// Groups: fetch what the group's windows show, expand the group and move from a group node
// down to the first sheet below it.
void MDIZovi::PreparaGrupo(int pasta) {
    const TypeNoPasta &entradas = aNosPasta[pasta];
    const int entrada = EntradaDoNo(pasta, NoPastaCorrente);
    if (entrada == 0)
        return;
    const QString grupo = entradas.Titulo[GrupoDaEntrada(pasta, entrada)];
    bool expande = true;
    Protegido([&] {
        if (grupo == GrupoPrecosTransferencia) {
            if (SeqEntSai39 == 0)
                SeqEntSai39 = PrimeiroRegistroFicha("39", TabelaOperacoes);
            if (SeqEntSai41 == 0)
                SeqEntSai41 = PrimeiroRegistroFicha("41", TabelaOperacoes);
        } else if (grupo == GrupoParticipacoesExterior) {
            if (SeqEmpresaCorrente == 0)
                SeqEmpresaCorrente = PrimeiroRegistroFicha("43", TabelaEmpresas);
        } else if (grupo == GrupoEstabelecimentos) {
            expande = ContaRegistrosDeclaracao(TabelaEstabelecimentos) > 0 &&
                      RegEstabelecimento.In_Seq_Estabelecimento != 0;
        }
    });
    if (!GrupoExpandido.isEmpty() && GrupoExpandido != grupo)
        if (QTreeWidgetItem *anterior = NoDaEntrada(pasta, EntradaDoTitulo(pasta, GrupoExpandido)))
            anterior->setExpanded(false);
    GrupoExpandido = grupo;
    if (expande) {
        for (QTreeWidgetItem *no : nos[pasta]) {
            if (no->text(0) == grupo) {
                no->setExpanded(true);
                break;
            }
        }
        ExpandeGrupoPasta(grupo, pasta);
        if (entradas.Ficha[entrada].isEmpty()) {
            ++NoPastaCorrente;
            cmdTreeView_GotFocus();
        }
    }
    // Down through the sub-groups to the first sheet.
    for (int e = EntradaDoNo(pasta, NoPastaCorrente); e != 0 && entradas.Ficha[e].isEmpty();
         e = EntradaDoNo(pasta, NoPastaCorrente)) {
        No(pasta, NoPastaCorrente)->setExpanded(true);
        ++NoPastaCorrente;
        cmdTreeView_GotFocus();
    }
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

// The sheet that stays open keeps its node selected.
void MDIZovi::VoltaAoNoDaFichaAberta(int pasta) {
    for (int i = 1; i <= nos[pasta].size(); ++i) {
        if (aNosPasta[pasta].Ficha[EntradaDoNo(pasta, i)] == FichaCorrente) {
            NoPastaCorrente = i;
            arvores[pasta]->setCurrentItem(No(pasta, i));
            return;
        }
    }
}

void MDIZovi::TrataDuploCliqueNo(int pasta) {
    if (MensagemAberta)
        return;
    QTreeWidgetItem *selecionado = arvores[pasta]->currentItem();
    const int indice = IndiceDoNo(pasta, selecionado);
    const int entrada = EntradaDoNo(pasta, indice);
    if (entrada == 0)
        return;
    const TypeNoPasta &entradas = aNosPasta[pasta];
    bool expande = PastaComGrupos(pasta);
    if (expande && entradas.Titulo[GrupoDaEntrada(pasta, entrada)] == GrupoEstabelecimentos)
        Protegido([&] { expande = ContaRegistrosDeclaracao(TabelaEstabelecimentos) > 0; });
    if (!expande) {
        selecionado->setExpanded(false);
        return;
    }
    if (entradas.TemFilhos[entrada] == "1")
        selecionado->setExpanded(true);
    if (entradas.Filho[entrada] == "1") {
        QTreeWidgetItem *anterior = No(pasta, indice - 1);
        if (anterior && entradas.TemFilhos[EntradaDoNo(pasta, indice - 1)] == "1") {
            anterior->setExpanded(true);
            PastaCorrente = pasta;
            cmdTreeView_GotFocus();
        }
    } else {
        selecionado->setExpanded(true);
    }
    if (QWidget *janela = JanelaFicha())
        janela->setFocus();
}

} // namespace zovi
