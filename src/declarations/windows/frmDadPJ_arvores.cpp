// The code-tree choosers of sheet 02 and the window's event filter.
#include "declarations/arvoresCodigos.h"
#include "declarations/dadosCadastrais.h"
#include "declarations/windows/frmDadPJ.h"
#include "platform/ponteiro.h"
#include "store/declaracaoCorrente.h"
#include "store/mensagens.h"
#include "store/textos.h"
#include "widgets/qtVinculoCampos.h"

#include <QApplication>
#include <QComboBox>
#include <QFocusEvent>
#include <QHash>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTreeWidget>

namespace zovi {

namespace {

// 1,900 twips at 15 twips per pixel.
constexpr int AlturaArvore = 127;
constexpr int LarguraMinimaArvore = 420;
// The name after the code and " - ".
constexpr int InicioNomeNatureza = 7;
constexpr int InicioNomeAtividade = 10;
// The code lengths and the name offsets must change together: 4 characters of code plus 3 of " - "
// give 7, and 7 plus 3 give 10.
constexpr int TamanhoCodigoNatureza = 4;
constexpr int TamanhoCodigoAtividade = 7;

QString Chave(const QTreeWidgetItem *no) {
    return no ? no->data(0, Qt::UserRole).toString() : QString();
}

QTreeWidget *NovaArvore(QWidget *pai, const char *nome) {
    auto *arvore = new QTreeWidget(pai);
    arvore->setObjectName(nome);
    arvore->setHeaderHidden(true);
    arvore->setFrameShape(QFrame::Box);
    arvore->hide();
    return arvore;
}

// Parents must come before their children in the list, because porChave only knows the nodes
// already added. Keys should be unique: a repeated key takes over the children that follow it.
void PreencheArvore(QTreeWidget *arvore, const QList<NoArvore> &nos) {
    arvore->clear();
    QHash<QString, QTreeWidgetItem *> porChave;
    for (const NoArvore &no : nos) {
        // A node whose parent is not in the list stands at the root.
        QTreeWidgetItem *pai = porChave.value(no.pai);
        auto *item = pai ? new QTreeWidgetItem(pai) : new QTreeWidgetItem(arvore);
        item->setText(0, no.texto);
        item->setData(0, Qt::UserRole, no.chave);
        porChave.insert(no.chave, item);
    }
}

} // namespace

void frmDadPJ::MontaArvores() {
    trvNatJur = NovaArvore(this, "trvNatJur");
    trvNatJur->setAccessibleName("Seleção de Natureza Jurídica");
    trvAtEcon = NovaArvore(this, "trvAtEcon");
    trvAtEcon->setAccessibleName("Seleção de Atividade Econômica");
    for (QTreeWidget *arvore : {trvNatJur, trvAtEcon})
        arvore->installEventFilter(this);
    // The signal also fires when the arrow keys move through the tree, so a code is chosen and
    // committed without a click.
    connect(trvNatJur, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem *no) {
        ExecutaRelatandoErro([this, no] { trvNatJur_NodeClick(no); });
    });
    connect(trvAtEcon, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem *no) {
        ExecutaRelatandoErro([this, no] { trvAtEcon_NodeClick(no); });
    });
    connect(trvNatJur, &QTreeWidget::itemDoubleClicked, this, [this] { trvNatJur_DblClick(); });
    connect(trvAtEcon, &QTreeWidget::itemDoubleClicked, this, [this] { trvAtEcon_DblClick(); });
}

void frmDadPJ::cmdNatJur_Click() {
    if (!vinculo->LiberaFoco())
        return;
    if (MontarArvoreNatJur) {
        VinculaNaturezaJuridica(DaNatJur);
        PreencheArvore(trvNatJur, NosNaturezaJuridica(DaNatJur));
    }
    MostraArvore(trvNatJur, tdbmNatJur);
    // Cleared only after the filling has succeeded; if it throws, the next click builds the tree
    // again.
    MontarArvoreNatJur = false;
}

void frmDadPJ::cmdAtEcon_Click() {
    if (!vinculo->LiberaFoco())
        return;
    if (MontarArvoreAtEcon) {
        PonteiroAmpulheta();
        // The pointer must be restored on failure too; the error then goes on to
        // ExecutaRelatandoErro, which wraps this click.
        try {
            VinculaAtividadeEconomica(daAtEcon);
            PreencheArvore(trvAtEcon, NosAtividadeEconomica(daAtEcon));
        } catch (...) {
            PonteiroPadrao();
            throw;
        }
    }
    PonteiroPadrao();
    MostraArvore(trvAtEcon, TDBMAtEcon);
    MontarArvoreAtEcon = false;
}

// The tree opens under its code input.
void frmDadPJ::MostraArvore(QTreeWidget *arvore, QLineEdit *campo) {
    const QPoint canto = campo->mapTo(this, QPoint(0, campo->height()));
    // Reaches to 10 pixels from the window's right edge, but never below the minimum: with the
    // input at x = 10, a window 700 wide gives 680 and one 400 wide gives 420.
    const int largura = std::max(LarguraMinimaArvore, width() - canto.x() - 10);
    arvore->setGeometry(canto.x(), canto.y(), largura, AlturaArvore);
    arvore->raise();
    arvore->show();
    arvore->setFocus();
}

// The key length and the node are recorded even for a group node, since Enter and the double click
// look at them later. Only a choosable node goes on to fill the input and commit.
void frmDadPJ::trvNatJur_NodeClick(QTreeWidgetItem *no) {
    if (!no)
        return;
    TamanhoChaveNatJur = int(Chave(no).trimmed().size());
    IndiceNoNatJur = no;
    if (!ChaveNaturezaJuridicaEscolhivel(Chave(no)))
        return;
    EscolheNatJur(no);
    MensagemHabilitada = true;
    Confirma();
}

void frmDadPJ::trvAtEcon_NodeClick(QTreeWidgetItem *no) {
    if (!no)
        return;
    TipoNoAtEcon = Chave(no).left(4);
    IndiceNoAtEcon = no;
    // A group node ends here and the input keeps its code.
    if (!ChaveAtividadeEscolhivel(Chave(no)))
        return;
    EscolheAtEcon(no);
    MensagemHabilitada = true;
    Confirma();
}

// Splits the node's text by position: "1234 - Name" gives the code "1234" and, from position 7,
// "Name". RegDeclaracao gets both, so the choice becomes the value that a later refused code
// returns to.
void frmDadPJ::EscolheNatJur(QTreeWidgetItem *no) {
    const QString texto = no->text(0);
    tdbmNatJur->setText(texto.left(TamanhoCodigoNatureza));
    lblNatJur->setText(texto.mid(InicioNomeNatureza));
    RegDeclaracao.Co_Natureza_Juridica = texto.left(TamanhoCodigoNatureza);
    RegDeclaracao.No_Natureza_Juridica = texto.mid(InicioNomeNatureza);
}

void frmDadPJ::EscolheAtEcon(QTreeWidgetItem *no) {
    const QString texto = no->text(0);
    TDBMAtEcon->setText(texto.left(TamanhoCodigoAtividade));
    RegDeclaracao.Co_Atividade_Economica = texto.left(TamanhoCodigoAtividade);
    RegDeclaracao.No_Atividade = texto.mid(InicioNomeAtividade);
    // Has to come last, as it reads the name just stored in RegDeclaracao.
    MostraNomeAtEcon();
}

// Makes no commit itself: the focus goes back to the input, whose validator commits when it is
// left.
void frmDadPJ::trvNatJur_DblClick() {
    if (!IndiceNoNatJur || !ChaveNaturezaJuridicaEscolhivel(Chave(IndiceNoNatJur)))
        return;
    EscolheNatJur(IndiceNoNatJur);
    trvNatJur->hide();
    tdbmNatJur->setFocus();
}

void frmDadPJ::trvAtEcon_DblClick() {
    if (!IndiceNoAtEcon || !ChaveAtividadeEscolhivel(Chave(IndiceNoAtEcon)))
        return;
    EscolheAtEcon(IndiceNoAtEcon);
    trvAtEcon->hide();
    TDBMAtEcon->setFocus();
}

bool frmDadPJ::TeclaArvore(QTreeWidget *arvore, int tecla) {
    if (tecla == Qt::Key_Escape) {
        // Escape only closes the tree; a code already taken while moving through the nodes stays.
        arvore->hide();
        return true;
    }
    if (tecla != Qt::Key_Return && tecla != Qt::Key_Enter)
        return false;
    const QTreeWidgetItem *no = arvore->currentItem();
    if (no && no->childCount() == 0)
        arvore == trvNatJur ? trvNatJur_DblClick() : trvAtEcon_DblClick();
    // Covers a tree that the double-click step left open. A key longer than 4 characters, or one
    // starting with "AECO", counts as chosen; on other nodes Enter is swallowed and the tree stays
    // open.
    const bool escolhido =
        arvore == trvNatJur ? TamanhoChaveNatJur > 4 : TipoNoAtEcon == QLatin1String("AECO");
    if (escolhido && arvore->isVisible()) {
        arvore->hide();
        (arvore == trvNatJur ? tdbmNatJur : TDBMAtEcon)->setFocus();
    }
    return true;
}

bool frmDadPJ::eventFilter(QObject *objeto, QEvent *evento) {
    const QEvent::Type tipo = evento->type();
    if (objeto == trvNatJur || objeto == trvAtEcon) {
        auto *arvore = static_cast<QTreeWidget *>(objeto);
        // Forgets the key length of the last visit, so TeclaArvore measures only a node made
        // current since the focus arrived.
        if (tipo == QEvent::FocusIn && arvore == trvNatJur)
            TamanhoChaveNatJur = 0;
        // Losing the focus closes the tree, except to a popup, which gives the focus back when it
        // closes.
        if (tipo == QEvent::FocusOut &&
            static_cast<QFocusEvent *>(evento)->reason() != Qt::PopupFocusReason)
            arvore->hide();
        if (tipo == QEvent::KeyPress)
            return TeclaArvore(arvore, static_cast<QKeyEvent *>(evento)->key());
        return false;
    }
    if (objeto == cmbMunicipio && tipo == QEvent::KeyPress) {
        const int tecla = static_cast<QKeyEvent *>(evento)->key();
        // F4 would open the combo's list, so it is swallowed; Enter and Space below move on to the
        // next input instead.
        if (tecla == Qt::Key_F4)
            return true;
        if (tecla == Qt::Key_Return || tecla == Qt::Key_Enter || tecla == Qt::Key_Space) {
            focusNextChild();
            return true;
        }
        return false;
    }
    if (objeto == TDBMUF_Caixa_Postal && tipo == QEvent::FocusIn) {
        ExecutaRelatandoErro([this] { TDBMUF_Caixa_Postal_GotFocus(); });
        return false;
    }
    // The tooltip is set just before Qt shows it, so it follows the current name. With a blank
    // code it is emptied, and returning false lets the label go on handling the event.
    if ((objeto == lblNatJur || objeto == lblAtEcon) && tipo == QEvent::ToolTip) {
        const bool natureza = objeto == lblNatJur;
        const bool vazio =
            AparaBrancos(vinculo->Texto(natureza ? tdbmNatJur : TDBMAtEcon)).isEmpty();
        const QString nome = natureza ? RegDeclaracao.No_Natureza_Juridica.semBrancos()
                                      : RegDeclaracao.No_Atividade.semBrancos();
        static_cast<QLabel *>(objeto)->setToolTip(vazio ? QString() : nome);
        return false;
    }
    return QWidget::eventFilter(objeto, evento);
}

} // namespace zovi
