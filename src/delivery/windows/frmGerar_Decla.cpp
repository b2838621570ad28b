#include "delivery/windows/frmGerar_Decla.h"

#include "declarations/exclusaoDeclaracoes.h"
#include "delivery/windows/frmConfirmaGerar.h"
#include "delivery/windows/qtSelecaoOrdenada.h"
#include "platform/caixaMensagem.h"
#include "platform/ponteiro.h"
#include "shell/estadoComandos.h"
#include "store/controleDados.h"
#include "store/declaracaoCorrente.h"
#include "store/erros.h"
#include "store/estadoPrograma.h"
#include "store/textoErro.h"

#include <QPushButton>
#include <QTableView>
#include <QTimer>

namespace zovi {

frmGerar_Decla::frmGerar_Decla(QWidget *parent)
    : DialogoListaDeclaracoes(
          parent, "frmGerar_Decla", QString::fromUtf8("Gravar Declaração para Entrega à OVN"),
          QString::fromUtf8("Selecionar as declarações a serem gravadas:"), "dataOVN", "grdOVN",
          AjudaGravarDeclaracao, 4800, {"&Ok", "&Todas", "&Cancelar", "&Ajuda"}) {
    grade->setSelectionMode(QAbstractItemView::MultiSelection);
    Botao("&Todas")->setObjectName("cmdTodas");
    connect(Botao("&Todas"), &QPushButton::clicked, this, [this] { cmdTodas_Click(); });
    connect(grade, &QTableView::doubleClicked, this, [this] {
        if (cmdOk->isEnabled())
            cmdOk->click();
    });
    selecao = new SelecaoOrdenada(grade);
    connect(selecao, &SelecaoOrdenada::Mudou, this, &frmGerar_Decla::AtualizaBotoes);
    AtualizaBotoes();
}

void frmGerar_Decla::showEvent(QShowEvent *evento) {
    DialogoListaDeclaracoes::showEvent(evento);
    if (!ativado) {
        ativado = true;
        QTimer::singleShot(0, this, &frmGerar_Decla::Form_Activate);
    }
}

void frmGerar_Decla::Form_Activate() {
    if (!GravarPelaBarra)
        return;
    const int linha =
        dados->ProcuraLinha("In_Declaracao", QString::number(RegDeclaracao.In_Declaracao));
    if (linha < 0)
        return;
    grade->selectRow(linha);
    QtdSelecionadas = qint16(selecao->Linhas().size());
    hide();
    MostraPortao({RegDeclaracao.In_Declaracao});
    done(Accepted);
}

void frmGerar_Decla::AtualizaBotoes() {
    const bool alguma = !selecao->Linhas().isEmpty();
    cmdOk->setEnabled(alguma);
    cmdOk->setDefault(alguma);
    cmdCancelar->setDefault(!alguma);
}

// Two or more chosen: none; otherwise all.
void frmGerar_Decla::cmdTodas_Click() {
    if (selecao->Linhas().size() >= 2)
        grade->clearSelection();
    else
        grade->selectAll();
    grade->setFocus();
}

void frmGerar_Decla::MostraPortao(const QList<qint64> &declaracoes) {
    PonteiroAmpulheta();
    frmConfirmaGerar portao(declaracoes, this);
    PonteiroPadrao();
    portao.exec();
}

void frmGerar_Decla::cmdOk_Click() {
    try {
        QList<qint64> declaracoes;
        for (int linha : selecao->Linhas())
            declaracoes.append(ChaveDaLinha(linha));
        QtdSelecionadas = qint16(declaracoes.size());
        MostraPortao(declaracoes);
        grade->clearSelection();
    } catch (const ErroZovi &erro) {
        MostraCaixa(TextoDoErroEm("Gravar a Declaração", erro.Numero, erro.Descricao),
                    Caixa::Critico, TituloAplicacao);
    }
}

void frmGerar_Decla::cmdCancelar_Click() {
    AbrirConfirmado = false;
    done(Rejected);
}

} // namespace zovi
