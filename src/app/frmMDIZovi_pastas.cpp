// The folder panel: folder buttons, one tree of sheets per folder, opening a folder, the
// initial sheet of a declaration and the sub-entries that follow the establishments.
#include "app/frmMDIZovi.h"

#include "shell/arvoreFichas.h"
#include "shell/estadoComandos.h"
#include "shell/execucaoProtegida.h"
#include "shell/regrasPastas.h"
#include "store/estabelecimentoCorrente.h"
#include "store/estadoPrograma.h"
#include "store/mensagens.h"

#include <QApplication>
#include <QFrame>
#include <QMouseEvent>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace zovi {

namespace {
// Shows a column of folder buttons with one tree of sheets per folder, and keeps the tree controls
// equal to the model held in navegacao. Clicks and keys reach the model through AbrePasta or
// EscolheNo, and SincronizaArvore then redraws the control from it, so code that changes the model
// has to synchronise afterwards. AbrePasta does the main work: it saves and closes the open sheet,
// refills the model and opens the selected sheet. Node indexes start at 1, and 0 stands for no
// node. MontaPastas has to run first, because the other methods use its buttons, trees and layout.
constexpr int AlturaBotaoPasta = 25; // 375 twips
constexpr int ChaveNoPapel = Qt::UserRole;
const QString TabelaEstabelecimentos = "IPI_ESTABELECIMENTOS";

// A node shows its whole caption as its tooltip: a narrow panel cuts it.
QTreeWidgetItem *NovoNo(const QString &texto, const QString &chave) {
    auto *no = new QTreeWidgetItem({texto});
    no->setToolTip(0, texto);
    no->setData(0, ChaveNoPapel, chave);
    return no;
}
} // namespace

// Creates a button and a tree for each possible folder, hidden and disabled; MontaArvoreFichas
// later shows the buttons in use. Their parent, picTreeView, owns them.
void MDIZovi::MontaPastas() {
    layoutPastas = new QVBoxLayout(picTreeView);
    layoutPastas->setContentsMargins(0, 0, 0, 0);
    layoutPastas->setSpacing(0);
    for (int i = 0; i < QtdPastas; ++i) {
        auto *botao = new QPushButton(picTreeView);
        botao->setObjectName("cmdForms");
        botao->setProperty("Index", i);
        botao->setFixedHeight(AlturaBotaoPasta);
        botao->hide();
        botao->setEnabled(false);
        botao->installEventFilter(this);
        // The index is captured by value because the connection outlives the loop.
        connect(botao, &QPushButton::clicked, this,
                [this, i] { ExecutaRetomando([this, i] { AbrePasta(i); }); });
        botoesPastas[i] = botao;

        auto *arvore = new QTreeWidget(picTreeView);
        arvore->setObjectName("trvForms");
        arvore->setProperty("Index", i);
        arvore->setHeaderHidden(true);
        arvore->setFont(QFont("Arial", 8));
        // A name cut by the panel's width keeps its end, the sheet's number.
        arvore->setTextElideMode(Qt::ElideMiddle);
        // The double click goes to TrataDuploCliqueNo through the model; Qt's own expansion would
        // act on the same gesture.
        arvore->setExpandsOnDoubleClick(false);
        arvore->hide();
        arvore->setEnabled(false);
        arvore->installEventFilter(this);
        // An item view receives mouse events on its viewport and keys on itself, so both are
        // filtered.
        arvore->viewport()->installEventFilter(this);
        connect(arvore, &QTreeWidget::itemClicked, this,
                [this, i](QTreeWidgetItem *no) { EscolheNo(i, no); });
        connect(arvore, &QTreeWidget::itemDoubleClicked, this,
                [this, i] { ExecutaRetomando([this, i] { TrataDuploCliqueNo(i); }); });
        // What the user does to the control itself goes into the model.
        connect(arvore, &QTreeWidget::itemExpanded, this,
                [this, i](QTreeWidgetItem *no) { navegacao.Expande(i, IndiceDoNo(i, no), true); });
        connect(arvore, &QTreeWidget::itemCollapsed, this,
                [this, i](QTreeWidgetItem *no) { navegacao.Expande(i, IndiceDoNo(i, no), false); });
        // When the tree has no current item the pointer is null and IndiceDoNo passes 0.
        connect(arvore, &QTreeWidget::currentItemChanged, this,
                [this, i](QTreeWidgetItem *no) { navegacao.Seleciona(i, IndiceDoNo(i, no)); });
        arvores[i] = arvore;
    }
    ArrumaPastas();
}

// Returns true only for events handled here, which then go no further. The loop stops at the first
// missing button or tree, since filters are installed while MontaPastas is still filling the
// arrays.
bool MDIZovi::FiltraEventoPastas(QObject *objeto, QEvent *evento) {
    for (int i = 0; i < QtdPastas && botoesPastas[i] && arvores[i]; ++i) {
        if (objeto == botoesPastas[i]) {
            if (evento->type() == QEvent::MouseButtonPress)
                ControleMouseDown = "cmdForms";
            // A folder opens on a click, Space or Enter; the focus passing over it opens nothing.
            if (evento->type() != QEvent::KeyPress || picTreeView->isHidden())
                return false;
            const auto *tecla = static_cast<QKeyEvent *>(evento);
            // The Enter of the numeric keypad carries KeypadModifier, so that one is let through.
            if (tecla->modifiers() != Qt::NoModifier && tecla->modifiers() != Qt::KeypadModifier)
                return false;
            // Space is left to QPushButton, which turns it into a click and so reaches AbrePasta
            // by the connected signal; handling it here too would open the folder twice.
            if (tecla->key() != Qt::Key_Return && tecla->key() != Qt::Key_Enter)
                return false;
            ExecutaRetomando([this, i] { AbrePasta(i); });
            return true;
        }
        if (objeto == arvores[i]) {
            // The arrows, Home, End and the page keys move the highlight and open nothing; Enter
            // or Space opens the highlighted sheet, as a click does.
            if (evento->type() != QEvent::KeyPress)
                return false;
            const auto *tecla = static_cast<QKeyEvent *>(evento);
            if (tecla->modifiers() & ~Qt::KeypadModifier)
                return false;
            if (tecla->key() != Qt::Key_Return && tecla->key() != Qt::Key_Enter &&
                tecla->key() != Qt::Key_Space)
                return false;
            if (QTreeWidgetItem *no = arvores[i]->currentItem())
                EscolheNo(i, no);
            // Consumed even with no current node, so the tree does not react to the key as well.
            return true;
        }
        if (objeto == arvores[i]->viewport()) {
            const QEvent::Type tipo = evento->type();
            if (tipo != QEvent::MouseButtonPress && tipo != QEvent::MouseButtonRelease &&
                tipo != QEvent::MouseButtonDblClick)
                return false;
            auto *mouse = static_cast<QMouseEvent *>(evento);
            if (tipo == QEvent::MouseButtonPress)
                ControleMouseDown = "TrvForms";
            if (mouse->button() != Qt::RightButton)
                return false;
            // The right button counts as the left one.
            QMouseEvent esquerdo(tipo, mouse->position(), mouse->globalPosition(), Qt::LeftButton,
                                 tipo == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton,
                                 mouse->modifiers());
            // The copy passes through this filter again, but as a left button it returns false and
            // reaches the tree. sendEvent delivers at once, so the event can live on the stack.
            // The original right-button event is swallowed.
            QCoreApplication::sendEvent(objeto, &esquerdo);
            return true;
        }
    }
    return false;
}

void MDIZovi::MontaArvoreFichas() {
    // The qualifier picks the free function of the same name; without it the method would call
    // itself without end. It has to come before the loop, which reads UltimaPasta and aPastas.
    zovi::MontaArvoreFichas();
    for (int i = 0; i < QtdPastas; ++i) {
        // With UltimaPasta at 2, buttons 0 to 2 are shown and the later ones are blank, hidden and
        // disabled.
        const bool usada = i <= UltimaPasta;
        botoesPastas[i]->setText(usada ? aPastas[i].Legenda : QString());
        botoesPastas[i]->setVisible(usada);
        botoesPastas[i]->setEnabled(usada);
    }
    ArrumaPastas();
}

void MDIZovi::LimpaArvores() {
    navegacao.LimpaArvores();
    for (int i = 0; i < QtdPastas; ++i)
        SincronizaArvore(i);
}

void MDIZovi::OcultaPainelPastas() {
    picTreeView->hide();
    picTreeView->setEnabled(false);
}

// Stops at UltimaPasta, so the buttons of unused folders stay disabled after a release.
void MDIZovi::HabilitaPastas(bool habilita) {
    for (int i = 0; i <= UltimaPasta; ++i)
        botoesPastas[i]->setEnabled(habilita);
    picTreeView->setEnabled(habilita);
}

int MDIZovi::PastaVisivel() const {
    return navegacao.PastaAberta();
}

// Buttons up to the open folder stack from the top, its tree fills the space below them and
// the later buttons stack from the bottom.
void MDIZovi::ArrumaPastas() {
    // takeAt hands over the layout item; deleting it frees only the item, not the button or tree
    // it placed.
    while (QLayoutItem *item = layoutPastas->takeAt(0))
        delete item;
    const int aberta = PastaVisivel();
    for (int i = 0; i <= UltimaPasta; ++i) {
        if (botoesPastas[i]->isHidden())
            continue;
        layoutPastas->addWidget(botoesPastas[i]);
        // The stretch of 1 gives the tree the spare height. With folders 0 to 3 and folder 1 open,
        // the order is button 0, button 1, tree 1, button 2, button 3.
        if (i == aberta)
            layoutPastas->addWidget(arvores[i], 1);
    }
    // With no folder open the stretch takes the spare height, so the buttons stay together at the
    // top.
    if (aberta < 0)
        layoutPastas->addStretch(1);
    layoutPastas->activate();
}

// Turns the model's index into a control item: with 5 nodes, index 5 gives nos[pasta][4], while 0
// and 6 give null.
QTreeWidgetItem *MDIZovi::No(int pasta, int indice) const {
    return indice >= 1 && indice <= nos[pasta].size() ? nos[pasta][indice - 1] : nullptr;
}

// The inverse of No. For an unknown node indexOf returns -1, so the result is 0, as for null. The
// cast only matches the list's pointer type; the node is not changed.
int MDIZovi::IndiceDoNo(int pasta, const QTreeWidgetItem *no) const {
    return no ? int(nos[pasta].indexOf(const_cast<QTreeWidgetItem *>(no))) + 1 : 0;
}

// The folder's tree control shows the model: its nodes, texts, expansion and selection.
void MDIZovi::SincronizaArvore(int pasta) {
    QTreeWidget *arvore = arvores[pasta];
    // Without this, the changes below would emit the expansion and selection signals, whose
    // handlers write back into the model being read.
    const QSignalBlocker bloqueio(arvore);
    const QList<NoNavegacao> &modelo = navegacao.Nos(pasta);
    QList<QTreeWidgetItem *> &itens = nos[pasta];
    // The control is rebuilt only when the model has shrunk or has a new generation; otherwise its
    // items stay and the missing ones are added, so 4 items against 6 nodes create two. clear()
    // deletes the items, so the list of pointers must be emptied with it.
    if (modelo.size() < itens.size() || geracaoArvore[pasta] != navegacao.Geracao()) {
        arvore->clear();
        itens.clear();
        geracaoArvore[pasta] = navegacao.Geracao();
    }
    while (itens.size() < modelo.size()) {
        const NoNavegacao &no = modelo[itens.size()];
        QTreeWidgetItem *item = NovoNo(no.texto, ChaveNo(pasta, no.entrada));
        // Finds only items created so far, so the model has to list a parent before its children.
        // A pai of 0 puts the node at the top level.
        if (QTreeWidgetItem *pai = No(pasta, no.pai))
            pai->addChild(item);
        else
            arvore->addTopLevelItem(item);
        itens.append(item);
    }
    for (qsizetype i = 0; i < itens.size(); ++i) {
        if (itens[i]->text(0) != modelo[i].texto) {
            itens[i]->setText(0, modelo[i].texto);
            itens[i]->setToolTip(0, modelo[i].texto);
        }
        itens[i]->setExpanded(modelo[i].expandido);
    }
    if (QTreeWidgetItem *selecionado = No(pasta, navegacao.Selecionado(pasta)))
        arvore->setCurrentItem(selecionado);
    const bool aberta = navegacao.PastaAberta() == pasta;
    arvore->setVisible(aberta);
    arvore->setEnabled(aberta);
}

void MDIZovi::SincronizaArvores() {
    for (int i = 0; i < QtdPastas; ++i)
        SincronizaArvore(i);
}

// Switches to the folder, or, if it is already open, only lays out the panel and gives the sheet
// the focus.
void MDIZovi::AbrePasta(int pasta) {
    if (MensagemAberta || pasta < 0 || pasta > UltimaPasta)
        return;
    if (navegacao.PastaAberta() != pasta) {
        // A sheet that cannot be saved keeps its window, its folder and the edit.
        if (!GravaFichaAntesDeFechar())
            return;
        FechaFichasAbertas();
        navegacao.LimpaArvores();
        navegacao.MostraArvore(pasta);
        NoPastaCorrente = 1;
        const QString &legenda = aPastas[pasta].Legenda;
        // The child entries are settled before PreencheNosPasta builds the nodes: the
        // establishments by their stored count, the groups of PastaInformacoes with 1 each.
        if (legenda == PastaIPI) {
            HabilitaNosFilhos(PastaIPI, GrupoEstabelecimentos,
                              ContaRegistrosDeclaracao(TabelaEstabelecimentos));
        } else if (legenda == PastaInformacoes) {
            for (const QString &grupo :
                 {GrupoIncentivosFiscais, GrupoPrecosTransferencia, GrupoParticipacoesExterior,
                  GrupoDemonstracoesFinanceiras, GrupoInformacoesGerais})
                HabilitaNosFilhos(PastaInformacoes, grupo, 1);
        }
        navegacao.PreencheNosPasta(pasta);
        // Node 1 is marked whether or not the tree can take the focus (it cannot while the
        // shell is locked, as when Nova opens the new declaration).
        navegacao.Seleciona(pasta, NoPastaCorrente);
        // Every tree is synchronised, not just this one, because the model was emptied and the
        // folder left behind must hide its tree.
        SincronizaArvores();
        ArrumaPastas();
        arvores[pasta]->setFocus();
        AbreFichaSelecionada(pasta);
    } else {
        ArrumaPastas();
    }
    if (QWidget *janela = JanelaFicha())
        janela->setFocus();
}

// With modo 0 the declaration starts afresh at folder 0 and NoDadosCadastrais; other values keep
// the folder and node last remembered.
void MDIZovi::SelecionaFichaInicial(int modo) {
    if (modo == 0) {
        NoPastaCorrente = 0;
        NoLembrado = NoDadosCadastrais;
        PastaLembrada = 0;
        FichaCorrente.clear();
        SeqEntSai39 = 0;
        SeqEntSai41 = 0;
        SeqEmpresaCorrente = 0;
        // An establishment of the declaration closed is not the opened one's.
        LimpaEstabelecimentoCorrente();
    }
    HabilitaNosFilhos(PastaIPI, GrupoEstabelecimentos,
                      ContaRegistrosDeclaracao(TabelaEstabelecimentos));
    picTreeView->show();
    picTreeView->setEnabled(true);
    // A folder the rebuilt tree no longer has starts the declaration at its first sheet.
    if (PastaLembrada > UltimaPasta) {
        PastaLembrada = 0;
        NoLembrado = NoDadosCadastrais;
    }
    AbrePasta(PastaLembrada);
    // AbrePasta has already selected node 1, so there is nothing to restore. The Return goes to
    // the focused widget, or to the sheet window when nothing has the focus.
    if (NoLembrado == NoDadosCadastrais) {
        QWidget *foco = QApplication::focusWidget();
        EnviaTecla(foco ? foco : JanelaFicha(), Qt::Key_Return);
        return;
    }
    const int pasta = PastaLembrada;
    // When the earlier call opened the folder, this one only repeats the layout and the focus. The
    // local copy keeps the remaining steps on one folder even if PastaLembrada changes meanwhile.
    AbrePasta(pasta);
    const int indice = navegacao.RestauraNoLembrado(pasta);
    if (aPastas[pasta].Legenda == PastaIPI && ContaRegistrosDeclaracao(TabelaEstabelecimentos) > 0)
        navegacao.AtualizaTextoNoFilho(GrupoEstabelecimentos,
                                       RegEstabelecimento.Nu_CNPJ_Estabelecimento);
    NoPastaCorrente = indice;
    navegacao.Seleciona(pasta, indice);
    SincronizaArvore(pasta);
    arvores[pasta]->setFocus();
    AbreFichaSelecionada(pasta);
}

// Keeps the node's text, not its index, which could mean another node once the tree is rebuilt.
// Without a sheet or an open folder the earlier memory stays.
void MDIZovi::GuardaSelecaoArvore() {
    if (!JanelaFicha())
        return;
    const int pasta = PastaVisivel();
    if (pasta < 0)
        return;
    PastaLembrada = pasta;
    NoLembrado = navegacao.TextoSelecionado(pasta);
}

void MDIZovi::EsqueceSelecaoArvore() {
    NoLembrado.clear();
    PastaLembrada = 0;
}

void MDIZovi::DevolveFocoPasta() {
    const int pasta = PastaVisivel();
    if (pasta < 0)
        return;
    // Evaluated once, so both steps below follow the same answer; PastaCorrente is updated in
    // either case.
    const bool livre = !MensagemAberta && ModoPrograma == ModoEdicao;
    if (livre)
        AbrePasta(pasta);
    PastaCorrente = pasta;
    if (livre) {
        navegacao.Seleciona(pasta, NoPastaCorrente);
        SincronizaArvore(pasta);
    }
}

void MDIZovi::AtualizaNosFilhos(int pasta, int ultima, int modo) {
    navegacao.AtualizaNosFilhos(pasta, ultima, modo);
    SincronizaArvore(pasta);
}

void MDIZovi::ExpandeGrupoPasta(const QString &texto, int pasta) {
    navegacao.ExpandeGrupoPasta(texto, pasta);
    SincronizaArvore(pasta);
}

void MDIZovi::AtualizaTextoNoFilho(const QString &entrada, const QString &texto) {
    navegacao.AtualizaTextoNoFilho(entrada, texto);
    // Only the visible tree is redrawn; a hidden one catches up when AbrePasta synchronises them
    // all.
    if (PastaVisivel() >= 0)
        SincronizaArvore(PastaVisivel());
}

// Marks a node without opening its sheet. An invalid folder or node changes nothing, and the range
// is tested before the model is asked.
void MDIZovi::SelecionaNoPasta(int pasta, int no) {
    if (pasta < 0 || pasta >= QtdPastas || !navegacao.No(pasta, no))
        return;
    navegacao.Seleciona(pasta, no);
    SincronizaArvore(pasta);
}

} // namespace zovi
