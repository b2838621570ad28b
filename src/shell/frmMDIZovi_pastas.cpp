// The folder panel: folder buttons, one tree of sheets per folder, opening a folder, the
// initial sheet of a declaration and the sub-entries that follow the establishments.
#include "shell/frmMDIZovi.h"

#include "shell/arvoreFichas.h"
#include "shell/estadoComandos.h"
#include "shell/qtInicio.h"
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
constexpr int AlturaBotaoPasta = 25; // 375 twips
constexpr int ChaveNoPapel = Qt::UserRole;
const QString TabelaEstabelecimentos = "IPI_ESTABELECIMENTOS";

QString ChaveDoNo(const QTreeWidgetItem *no) {
    return no ? no->data(0, ChaveNoPapel).toString() : QString();
}
} // namespace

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
        connect(botao, &QPushButton::clicked, this,
                [this, i] { ExecutaProtegido([this, i] { AbrePasta(i); }); });
        botoesPastas[i] = botao;

        auto *arvore = new QTreeWidget(picTreeView);
        arvore->setObjectName("trvForms");
        arvore->setProperty("Index", i);
        arvore->setHeaderHidden(true);
        arvore->setFont(QFont("Arial", 8));
        arvore->setExpandsOnDoubleClick(false);
        arvore->hide();
        arvore->setEnabled(false);
        arvore->installEventFilter(this);
        arvore->viewport()->installEventFilter(this);
        connect(arvore, &QTreeWidget::itemClicked, this, [this, i](QTreeWidgetItem *no) {
            ExecutaProtegido([this, i, no] {
                RegistraCliqueNo(i, no);
                AbreFichaSelecionada(i);
            });
        });
        connect(arvore, &QTreeWidget::itemDoubleClicked, this,
                [this, i] { ExecutaProtegido([this, i] { TrataDuploCliqueNo(i); }); });
        arvores[i] = arvore;
    }
    ArrumaPastas();
}

bool MDIZovi::FiltraEventoPastas(QObject *objeto, QEvent *evento) {
    for (int i = 0; i < QtdPastas && botoesPastas[i] && arvores[i]; ++i) {
        if (objeto == botoesPastas[i]) {
            if (evento->type() == QEvent::MouseButtonPress)
                ControleMouseDown = "cmdForms";
            // A button the user reaches opens its folder; the panel's own moves of the focus
            // call AbrePasta themselves.
            if (evento->type() != QEvent::FocusIn || picTreeView->isHidden())
                return false;
            const auto razao = static_cast<QFocusEvent *>(evento)->reason();
            if (razao == Qt::MouseFocusReason || razao == Qt::TabFocusReason ||
                razao == Qt::BacktabFocusReason || razao == Qt::ShortcutFocusReason)
                ExecutaProtegido([this, i] { AbrePasta(i); });
            return false;
        }
        if (objeto == arvores[i]) {
            // The arrow keys do not move the selection: a sheet opens only by a click.
            if (evento->type() == QEvent::KeyPress) {
                const int tecla = static_cast<QKeyEvent *>(evento)->key();
                return tecla == Qt::Key_Up || tecla == Qt::Key_Down;
            }
            return false;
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
            QCoreApplication::sendEvent(objeto, &esquerdo);
            return true;
        }
    }
    return false;
}

void MDIZovi::MontaArvoreFichas() {
    zovi::MontaArvoreFichas();
    for (int i = 0; i < QtdPastas; ++i) {
        const bool usada = i <= UltimaPasta;
        botoesPastas[i]->setText(usada ? aPastas[i].Legenda : QString());
        botoesPastas[i]->setVisible(usada);
        botoesPastas[i]->setEnabled(usada);
    }
    ArrumaPastas();
}

void MDIZovi::LimpaArvores() {
    for (int i = 0; i < QtdPastas; ++i) {
        arvores[i]->clear();
        nos[i].clear();
        aNosPasta[i].IndiceNo = {};
        arvores[i]->hide();
        arvores[i]->setEnabled(false);
    }
}

void MDIZovi::OcultaPainelPastas() {
    picTreeView->hide();
    picTreeView->setEnabled(false);
}

void MDIZovi::HabilitaPastas(bool habilita) {
    for (int i = 0; i <= UltimaPasta; ++i)
        botoesPastas[i]->setEnabled(habilita);
    picTreeView->setEnabled(habilita);
}

int MDIZovi::PastaVisivel() const {
    for (int i = 0; i < QtdPastas; ++i)
        if (!arvores[i]->isHidden())
            return i;
    return -1;
}

// Buttons up to the open folder stack from the top, its tree fills the space below them and
// the later buttons stack from the bottom.
void MDIZovi::ArrumaPastas() {
    while (QLayoutItem *item = layoutPastas->takeAt(0))
        delete item;
    const int aberta = PastaVisivel();
    for (int i = 0; i <= UltimaPasta; ++i) {
        if (botoesPastas[i]->isHidden())
            continue;
        layoutPastas->addWidget(botoesPastas[i]);
        if (i == aberta)
            layoutPastas->addWidget(arvores[i], 1);
    }
    if (aberta < 0)
        layoutPastas->addStretch(1);
    layoutPastas->activate();
}

QTreeWidgetItem *MDIZovi::No(int pasta, int indice) const {
    return indice >= 1 && indice <= nos[pasta].size() ? nos[pasta][indice - 1] : nullptr;
}

int MDIZovi::IndiceDoNo(int pasta, const QTreeWidgetItem *no) const {
    return no ? int(nos[pasta].indexOf(const_cast<QTreeWidgetItem *>(no))) + 1 : 0;
}

int MDIZovi::EntradaDoNo(int pasta, int indice) const {
    const QTreeWidgetItem *no = No(pasta, indice);
    return no ? EntradaDaChave(ChaveDoNo(no)) : 0;
}

QTreeWidgetItem *MDIZovi::NoDaEntrada(int pasta, int entrada) const {
    QTreeWidgetItem *no = No(pasta, aNosPasta[pasta].IndiceNo[entrada]);
    return no && EntradaDaChave(ChaveDoNo(no)) == entrada ? no : nullptr;
}

QTreeWidgetItem *MDIZovi::NoPorChave(int pasta, const QString &chave) const {
    for (QTreeWidgetItem *no : nos[pasta])
        if (ChaveDoNo(no) == chave)
            return no;
    return nullptr;
}

void MDIZovi::PreencheNosPasta(int pasta) {
    TypeNoPasta &entradas = aNosPasta[pasta];
    for (int e = 1; e <= aPastas[pasta].QtdEntradas; ++e) {
        entradas.IndiceNo[e] = 0;
        if (!entradas.Exibido[e])
            continue;
        auto *no = new QTreeWidgetItem({entradas.Titulo[e]});
        no->setData(0, ChaveNoPapel, ChaveNo(pasta, e));
        if (entradas.Filho[e] == "1") {
            QTreeWidgetItem *pai = NoPorChave(pasta, "n" + entradas.NoPai[e]);
            if (!pai) {
                delete no;
                continue;
            }
            pai->addChild(no);
        } else {
            arvores[pasta]->addTopLevelItem(no);
        }
        nos[pasta].append(no);
        entradas.IndiceNo[e] = nos[pasta].size();
    }
}

void MDIZovi::cmdTreeView_GotFocus() {
    if (PastaCorrente < 0 || PastaCorrente >= QtdPastas)
        return;
    if (QTreeWidgetItem *no = No(PastaCorrente, NoPastaCorrente))
        arvores[PastaCorrente]->setCurrentItem(no);
}

void MDIZovi::AbrePasta(int pasta) {
    if (MensagemAberta || pasta < 0 || pasta > UltimaPasta)
        return;
    QTreeWidget *arvore = arvores[pasta];
    if (arvore->isHidden()) {
        FechaFichasAbertas();
        LimpaArvores();
        arvore->show();
        arvore->setEnabled(true);
        NoPastaCorrente = 1;
        const QString &legenda = aPastas[pasta].Legenda;
        if (legenda == PastaIPI) {
            HabilitaNosFilhos(PastaIPI, GrupoEstabelecimentos,
                              ContaRegistrosDeclaracao(TabelaEstabelecimentos));
        } else if (legenda == PastaInformacoes) {
            for (const QString &grupo :
                 {GrupoIncentivosFiscais, GrupoPrecosTransferencia, GrupoParticipacoesExterior,
                  GrupoDemonstracoesFinanceiras, GrupoInformacoesGerais})
                HabilitaNosFilhos(PastaInformacoes, grupo, 1);
        }
        PreencheNosPasta(pasta);
        ArrumaPastas();
        if (arvore->isEnabled())
            arvore->setFocus();
        AbreFichaSelecionada(pasta);
    } else {
        ArrumaPastas();
    }
    if (QWidget *janela = JanelaFicha())
        janela->setFocus();
}

void MDIZovi::SelecionaFichaInicial(int modo) {
    if (modo == 0) {
        NoPastaCorrente = 0;
        NoLembrado = NoDadosCadastrais;
        PastaLembrada = 0;
        FichaCorrente.clear();
        SeqEntSai39 = 0;
        SeqEntSai41 = 0;
        SeqEmpresaCorrente = 0;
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
    if (NoLembrado == NoDadosCadastrais) {
        QWidget *foco = QApplication::focusWidget();
        EnviaTecla(foco ? foco : JanelaFicha(), Qt::Key_Return);
        return;
    }
    const int pasta = PastaLembrada;
    AbrePasta(pasta);
    if (QTreeWidgetItem *primeiro = No(pasta, 1))
        primeiro->setExpanded(false);
    // A remembered node the folder no longer shows falls back to the folder's first node.
    int entrada = EntradaDoNo(pasta, 1);
    for (int i = 1; i <= aPastas[pasta].QtdEntradas; ++i) {
        const QTreeWidgetItem *no = No(pasta, i);
        if (no && no->text(0).toUpper() == NoLembrado) {
            entrada = EntradaDoNo(pasta, i);
            break;
        }
    }
    ExpandeGrupoPasta(NoLembrado, pasta);
    int indice = 1;
    const TypeNoPasta &entradas = aNosPasta[pasta];
    for (int e = entrada; e >= 1 && e <= aPastas[pasta].QtdEntradas; ++e) {
        if (entradas.Titulo[e].toUpper() == NoLembrado ||
            entradas.TextoExibido[e].toUpper() == NoLembrado) {
            if (entradas.IndiceNo[e] > 0)
                indice = entradas.IndiceNo[e];
            break;
        }
    }
    if (aPastas[pasta].Legenda == PastaIPI && ContaRegistrosDeclaracao(TabelaEstabelecimentos) > 0)
        AtualizaTextoNoFilho(GrupoEstabelecimentos, RegEstabelecimento.Nu_CNPJ_Estabelecimento);
    arvores[pasta]->setFocus();
    NoPastaCorrente = indice;
    arvores[pasta]->setCurrentItem(No(pasta, indice));
    AbreFichaSelecionada(pasta);
}

void MDIZovi::GuardaSelecaoArvore() {
    if (!JanelaFicha())
        return;
    const int pasta = PastaVisivel();
    if (pasta < 0)
        return;
    PastaLembrada = pasta;
    const QTreeWidgetItem *no = arvores[pasta]->currentItem();
    NoLembrado = no ? no->text(0).toUpper() : QString();
}

void MDIZovi::EsqueceSelecaoArvore() {
    NoLembrado.clear();
    PastaLembrada = 0;
}

void MDIZovi::DevolveFocoPasta() {
    const int pasta = PastaVisivel();
    if (pasta < 0)
        return;
    const bool livre = !MensagemAberta && ModoPrograma == ModoEdicao;
    if (livre)
        AbrePasta(pasta);
    PastaCorrente = pasta;
    if (livre)
        cmdTreeView_GotFocus();
}

void MDIZovi::AtualizaNosFilhos(int pasta, int ultima, int modo) {
    QTreeWidget *arvore = arvores[pasta];
    if (arvore->isHidden() || nos[pasta].isEmpty())
        return;
    const TypeNoPasta &entradas = aNosPasta[pasta];
    if (modo == 0) {
        if (QTreeWidgetItem *grupo = NoDaEntrada(pasta, GrupoDaEntrada(pasta, ultima)))
            grupo->setExpanded(false);
        return;
    }
    const int topo = GrupoDaEntrada(pasta, ultima);
    if (CliqueNoPendente) {
        // A click not yet handled is undone.
        CliqueNoPendente = false;
        NoPastaCorrente = NoAnterior;
        arvore->setCurrentItem(No(pasta, NoAnterior));
        return;
    }
    QString ultimaChave;
    const QTreeWidgetItem *corrente = No(pasta, NoPastaCorrente);
    if (!corrente || corrente->childCount() == 0) {
        TypeNoPasta &alteraveis = aNosPasta[pasta];
        for (int e = topo + 1; e <= aPastas[pasta].QtdEntradas && entradas.Filho[e] == "1"; ++e) {
            ultimaChave = entradas.Chave[e];
            if (!entradas.Exibido[e])
                continue;
            // Nodes still there from an earlier showing are kept, not added twice.
            if (QTreeWidgetItem *existente = NoPorChave(pasta, ChaveNo(pasta, e))) {
                alteraveis.IndiceNo[e] = IndiceDoNo(pasta, existente);
                continue;
            }
            QTreeWidgetItem *pai = NoPorChave(pasta, "n" + entradas.NoPai[e]);
            if (!pai)
                continue;
            auto *no = new QTreeWidgetItem({entradas.Titulo[e]});
            no->setData(0, ChaveNoPapel, ChaveNo(pasta, e));
            pai->addChild(no);
            nos[pasta].append(no);
            alteraveis.IndiceNo[e] = nos[pasta].size();
        }
    }
    ExpandeGrupoPasta(ultimaChave, pasta);
}

void MDIZovi::ExpandeGrupoPasta(const QString &texto, int pasta) {
    const TypeNoPasta &entradas = aNosPasta[pasta];
    const int quantidade = aPastas[pasta].QtdEntradas;
    const bool informacoes = aPastas[pasta].Legenda == PastaInformacoes;
    int grupo = 0;
    for (int e = 1; e <= quantidade && grupo == 0; ++e)
        if ((entradas.Titulo[e] == texto) == informacoes)
            grupo = e;
    if (grupo == 0)
        return;
    if (QTreeWidgetItem *no = NoDaEntrada(pasta, grupo))
        no->setExpanded(true);
    for (int e = grupo + 1; e <= quantidade && entradas.Filho[e] == "1"; ++e)
        if (entradas.TemFilhos[e] == "1" && entradas.Exibido[e])
            if (QTreeWidgetItem *no = NoDaEntrada(pasta, e))
                no->setExpanded(true);
}

void MDIZovi::AtualizaTextoNoFilho(const QString &entrada, const QString &texto) {
    const QString mostrado = entrada == GrupoEstabelecimentos ? TextoEstabelecimento(texto) : texto;
    const int pasta = PastaVisivel();
    // Without an establishment number the node keeps its caption.
    if (pasta < 0 || mostrado.isEmpty())
        return;
    int indiceGrupo = 0;
    for (int i = 1; i <= nos[pasta].size() && indiceGrupo == 0; ++i)
        if (No(pasta, i)->text(0) == entrada)
            indiceGrupo = i;
    if (indiceGrupo == 0 || No(pasta, indiceGrupo)->childCount() == 0)
        return;
    const int filho = EntradaDoNo(pasta, indiceGrupo) + 1;
    TypeNoPasta &entradas = aNosPasta[pasta];
    for (int i = indiceGrupo + 1; i <= nos[pasta].size(); ++i) {
        QTreeWidgetItem *no = No(pasta, i);
        if (EntradaDoNo(pasta, i) == filho && (no->text(0) == entradas.TextoExibido[filho] ||
                                               no->text(0) == entradas.Titulo[filho])) {
            no->setText(0, mostrado);
            break;
        }
    }
    entradas.TextoExibido[filho] = mostrado;
}

} // namespace zovi
