/*
 * Runs the entry of assets held abroad, with a grid whose value columns are totalled in a footer.
 * The asset type is typed as a code or picked from a drop-down tree, and both ways end in
 * MostraTipo, which shows the name and remembers the pair to restore if a later code is refused.
 * The tree is filled at its first opening in an edit and emptied when the next edit begins.
 * BensExterior supplies the types, the checks and the totals, while this window computes the
 * column widths and moves the footer labels whenever columns are resized or scrolled.
 */
#include "sheets/records/windows/frmBE_RelBensExterior.h"

#include "platform/caixaMensagem.h"
#include "sheets/records/bensExterior.h"
#include "shell/estadoComandos.h"
#include "store/declaracaoCorrente.h"
#include "store/mensagens.h"
#include "store/vinculosDados.h"
#include "widgets/qtArvoreSuspensa.h"
#include "widgets/qtComboCodigos.h"
#include "widgets/qtVinculoCampos.h"

#include <QApplication>
#include <QComboBox>
#include <QGridLayout>
#include <QHash>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTableView>
#include <QTreeWidget>

namespace zovi {

namespace {
// These positions follow the order given to DefineColunasGrade. The first five columns, 0 to 4,
// share the width; Nu_Ordem at 5 has a width of its own.
constexpr int QtdColunasDados = 5;
constexpr int ColunaDescricao = 2;
constexpr int ColunaAnoAnterior = 3;
constexpr int ColunaAnoCalendario = 4;
constexpr int ColunaOrdem = 5;
// The room a footer leaves at each side of its column, as a cell's text does.
constexpr int MargemRodape = 3;
// A twip is 1/1440 of an inch: at 96 dots per inch, 675 twips make 45 pixels and 900 make 60.
constexpr double LarguraOrdemTwips = 675.2126;
constexpr double LarguraRolagemTwips = 900;
constexpr int LinhasSemRolagem = 17;
constexpr double LarguraArvoreTwips = 8340;
constexpr double AlturaArvoreTwips = 1300;
} // namespace

frmBE_RelBensExterior::frmBE_RelBensExterior(QWidget *parent)
    : JanelaRegistros(std::make_unique<BensExterior>(), "Ficha 54 - Ativos no Exterior", "BE01",
                      parent),
      be(static_cast<BensExterior &>(familia)) {
    setObjectName("frmBE_RelBensExterior");
    daCB_PAIS.setParent(this);
    daCB_PAIS.setObjectName("daCB_PAIS");
    VinculaDataTabelaCodigos(daCB_PAIS, "CB_PAIS");

    cmdTipoAtivo = new QPushButton("...", Picture3);
    cmdTipoAtivo->setObjectName("cmdTipoAtivo");
    cmdTipoAtivo->setToolTip("Seleção do Tipo de Ativo");
    TDBMTipoAtivo = CriaCampo("TDBMTipoAtivo", "Co_Tipo_Bem", Entrada::Digitos, 4);
    lblTipoAtivo = new QLabel(Picture3);
    lblTipoAtivo->setObjectName("lblTipoAtivo");
    cmbPais = CriaLista("cmbPais", "Co_Pais");
    VinculaComboCodigos(cmbPais, &daCB_PAIS, "No_PAIS", "Co_Pais");
    TDBTDescricao = CriaCampo("TDBTDescricao", "No_Descricao", Entrada::Texto, 120);
    TDBNVa_AnoAnterior = CriaCampo("TDBNVa_AnoAnterior", "Va_AnoAnterior", Entrada::Valor, 18);
    TDBNVa_AnoCalendario =
        CriaCampo("TDBNVa_AnoCalendario", "Va_AnoCalendario", Entrada::Valor, 18);
    // The two titles serve both the panel's labels and the grid's headings, so they agree. They
    // are taken from the declaration's period when the window is built.
    const QString tituloAnterior =
        BensExterior::TituloValor(RegDeclaracao.Da_Periodo_Inicial.texto());
    const QString tituloCalendario =
        BensExterior::TituloValor(RegDeclaracao.Da_Periodo_Final.texto());
    lblAnoAnterior = new QLabel(tituloAnterior, Picture3);
    lblAnoAnterior->setObjectName("lblAnoAnterior");
    lblAnoCalendario = new QLabel(tituloCalendario, Picture3);
    lblAnoCalendario->setObjectName("lblAnoCalendario");

    QGridLayout *layout = LayoutPainel();
    layout->addWidget(new QLabel("Tipo de Ativo", Picture3), 0, 0, 1, 3);
    layout->addWidget(TDBMTipoAtivo, 1, 0);
    layout->addWidget(cmdTipoAtivo, 1, 1);
    layout->addWidget(lblTipoAtivo, 1, 2);
    layout->addWidget(new QLabel("País", Picture3), 0, 3);
    layout->addWidget(cmbPais, 1, 3);
    layout->addWidget(new QLabel("Discriminação", Picture3), 2, 0, 1, 3);
    layout->addWidget(TDBTDescricao, 3, 0, 1, 4);
    layout->addWidget(lblAnoAnterior, 4, 0, 1, 3);
    layout->addWidget(TDBNVa_AnoAnterior, 5, 0, 1, 3);
    layout->addWidget(lblAnoCalendario, 4, 3);
    layout->addWidget(TDBNVa_AnoCalendario, 5, 3);
    layout->setColumnStretch(2, 1);
    layout->setColumnStretch(3, 1);

    grade->setObjectName("TDBGBE_RelBensExterior");
    DefineColunasGrade({{"No_Tipo_Bem", "Tipo de Ativo"},
                        {"No_PAIS", "País"},
                        {"No_Descricao", "Discriminação"},
                        {"Va_AnoAnterior", tituloAnterior},
                        {"Va_AnoCalendario", tituloCalendario},
                        {"Nu_Ordem", "Ordem"}});
    // Otherwise the last column, Nu_Ordem, would swallow the remaining width and ignore the one
    // AcertaTamanhoColuna gives it.
    grade->horizontalHeader()->setStretchLastSection(false);

    // The footers: "TOTAL" under the description, each total under its value column.
    rodape = new QWidget(PicGrid);
    lblTotal = new QLabel("  TOTAL", rodape);
    lblTotal->setObjectName("lblTotal");
    lblTotalAnoAnterior = new QLabel(rodape);
    lblTotalAnoAnterior->setObjectName("lblTotalAnoAnterior");
    lblTotalAnoCalendario = new QLabel(rodape);
    lblTotalAnoCalendario->setObjectName("lblTotalAnoCalendario");
    for (QLabel *total : {lblTotalAnoAnterior, lblTotalAnoCalendario})
        total->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // The labels are in no layout, so the footer gets no height from them and needs a fixed one.
    rodape->setFixedHeight(lblTotal->sizeHint().height());
    PicGrid->layout()->addWidget(rodape);
    // Resizing a column and scrolling sideways both move the columns under the labels, so each one
    // places the footer again.
    connect(grade->horizontalHeader(), &QHeaderView::sectionResized, this,
            [this] { PosicionaRodape(); });
    connect(grade->horizontalScrollBar(), &QScrollBar::valueChanged, this,
            [this] { PosicionaRodape(); });

    TreTipoAtivo =
        new ArvoreSuspensa(this, QSize(Twips(LarguraArvoreTwips), Twips(AlturaArvoreTwips)));
    TreTipoAtivo->setObjectName("TreTipoAtivo");
    TreTipoAtivo->installEventFilter(this);
    // One click copies the type and leaves the tree open; a double click also closes it. Qt
    // reports the click before the double click, so the same node is then copied more than once,
    // with the same result.
    connect(TreTipoAtivo, &QTreeWidget::itemClicked, this,
            [this](QTreeWidgetItem *no) { EscolheNo(no, false); });
    connect(TreTipoAtivo, &QTreeWidget::itemDoubleClicked, this,
            [this](QTreeWidgetItem *no) { EscolheNo(no, true); });
    connect(cmdTipoAtivo, &QPushButton::clicked, this,
            [this] { ExecutaRelatandoErro([this] { cmdTipoAtivo_Click(); }); });
    // textEdited fires for typing but not for setText, so codes set by EscolheNo or by a refusal
    // do not pass here. Emptying the input also forgets the remembered type, and a later refusal
    // then goes back to an empty code.
    connect(TDBMTipoAtivo, &QLineEdit::textEdited, this, [this](const QString &texto) {
        if (texto.trimmed().isEmpty())
            MostraTipo({}, {});
    });
    saida->AoSair(TDBMTipoAtivo, [this] { return TDBMTipoAtivo_Validate(); });
    Conclui();
    // Gives the new window its state outside an edit: tree hidden, type name shown, totals filled
    // and columns sized.
    AoTerminarEdicao();
}

QWidget *frmBE_RelBensExterior::PrimeiroCampo() const {
    return cmdTipoAtivo;
}

void frmBE_RelBensExterior::LiberaCampos() {
    if (!familia.Editando())
        return;
    // The casts give the braced list one element type; a mix of QComboBox and QLineEdit pointers
    // would not compile.
    for (QWidget *campo :
         {static_cast<QWidget *>(cmbPais), static_cast<QWidget *>(TDBMTipoAtivo),
          static_cast<QWidget *>(TDBTDescricao), static_cast<QWidget *>(TDBNVa_AnoAnterior),
          static_cast<QWidget *>(TDBNVa_AnoCalendario)})
        campo->setEnabled(true);
}

void frmBE_RelBensExterior::AoIniciarEdicao() {
    LiberaCampos();
    // Emptying the tree and resetting the flag go together: the flag alone would add every node
    // twice at the next opening, and emptying alone would leave the tree blank.
    TreTipoAtivo->clear();
    arvoreMontada = false;
    // An inclusion must not keep the type name of the row shown before it.
    if (familia.Incluindo())
        MostraTipo({}, {});
    else
        AoMudarLinha();
}

void frmBE_RelBensExterior::AoTerminarEdicao() {
    TreTipoAtivo->hide();
    AoMudarLinha();
    TotalizaColunas();
    // Comes after the edit because an added or removed row can cross the limit at which room for a
    // scroll bar is reserved.
    AcertaTamanhoColuna();
}

// Looks the type up by the text in the input, not by the record, so the row must already be on the
// panel. A code that is not found clears the name and the remembered pair. It has no Editando
// test, since AoIniciarEdicao relies on it.
void frmBE_RelBensExterior::AoMudarLinha() {
    const auto tipo = BensExterior::BE_MostraTipoAtivo(TDBMTipoAtivo->text());
    if (tipo)
        MostraTipo(tipo->codigo, tipo->nome);
    else
        MostraTipo({}, {});
}

// The label may show a shortened name, so the full one is kept in the tooltip and in nomeTipo.
// TDBMTipoAtivo_Validate restores from codigoTipo and nomeTipo, so a type shown by any other route
// would not be the one that comes back.
void frmBE_RelBensExterior::MostraTipo(const QString &codigo, const QString &nome) {
    codigoTipo = codigo;
    nomeTipo = nome;
    lblTipoAtivo->setText(BensExterior::NomeTipoAbreviado(nome));
    lblTipoAtivo->setToolTip(nome);
}

void frmBE_RelBensExterior::TotalizaColunas() {
    // Without totals both labels are left blank instead of showing zeros.
    const auto totais = be.BE_TotalizaColunas();
    lblTotalAnoAnterior->setText(totais ? totais->anterior.Formata(2) : QString());
    lblTotalAnoCalendario->setText(totais ? totais->calendario.Formata(2) : QString());
}

void frmBE_RelBensExterior::AcertaTamanhoColuna() {
    const int ordem = Twips(LarguraOrdemTwips);
    grade->setColumnWidth(ColunaOrdem, ordem);
    // Up to 17 rows only the Ordem column is set aside; from 18 on, the wider reserve also leaves
    // room for the vertical scroll bar.
    const int reserva =
        familia.Quantidade() > LinhasSemRolagem ? Twips(LarguraRolagemTwips) : ordem;
    const int livre = grade->width() - 2 * grade->frameWidth() - reserva;
    // The data columns share the room; where a share is narrower than an amount's heading, the
    // amounts take their headings' width and the texts share the rest.
    const QHeaderView *cabecalho = grade->horizontalHeader();
    const int titulo = std::max(cabecalho->sectionSizeHint(ColunaAnoAnterior),
                                cabecalho->sectionSizeHint(ColunaAnoCalendario));
    // With 953 pixels free, each share is 190. Headings of 150 fit, so all five columns get 190.
    // Headings of 250 do not: the two amounts take 250 each and the three texts get (953 - 500) /
    // 3 = 151.
    const int parte = livre / QtdColunasDados;
    const int quantia = std::max(parte, titulo);
    const int texto = parte >= titulo ? parte : (livre - 2 * quantia) / (QtdColunasDados - 2);
    for (int coluna = 0; coluna < QtdColunasDados; ++coluna) {
        const bool valor = coluna == ColunaAnoAnterior || coluna == ColunaAnoCalendario;
        // In a very narrow grid the texts' share turns negative: 400 free with headings of 250
        // gives -33, which becomes 1.
        grade->setColumnWidth(coluna, std::max(1, valor ? quantia : texto));
    }
    // Needed even after setting the widths, because a width that stays the same emits no
    // sectionResized.
    PosicionaRodape();
}

// Each footer as wide as its column and at its place, as the list scrolls.
void frmBE_RelBensExterior::PosicionaRodape() {
    // The grid's viewport and the footer are not inside one another, so the left edge is mapped
    // through the window, their common ancestor.
    const int x0 = rodape->mapFrom(this, grade->viewport()->mapTo(this, QPoint())).x();
    const QList<std::pair<QLabel *, int>> lugares = {{lblTotal, ColunaDescricao},
                                                     {lblTotalAnoAnterior, ColunaAnoAnterior},
                                                     {lblTotalAnoCalendario, ColunaAnoCalendario}};
    // With x0 at 0, a column at 380 that is 190 wide puts its label at 383 with a width of 184. A
    // column scrolled off to the left has a negative position, and the footer clips its label.
    for (const auto &[rotulo, coluna] : lugares)
        rotulo->setGeometry(x0 + grade->columnViewportPosition(coluna) + MargemRodape, 0,
                            grade->columnWidth(coluna) - 2 * MargemRodape, rodape->height());
}

// The columns share the list's width as it is laid out, not the window's.
void frmBE_RelBensExterior::AcertaColunasDaLista() {
    AcertaTamanhoColuna();
}

void frmBE_RelBensExterior::cmdTipoAtivo_Click() {
    if (!familia.Editando())
        return;
    // Filled on demand, so an edit that never opens the tree does not read the types.
    if (!arvoreMontada) {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        QHash<QString, QTreeWidgetItem *> classes;
        // A class must come before its types in this list: a type finds its parent item in
        // classes, which holds only the nodes already met.
        for (const auto &no : BensExterior::BE_MontaArvoreTipoAtivo()) {
            QTreeWidgetItem *item = no.pai.isEmpty() ? new QTreeWidgetItem(TreTipoAtivo)
                                                     : new QTreeWidgetItem(classes.value(no.pai));
            item->setText(0, no.texto);
            // The key stays with the item because EscolheNo needs it to find the type again.
            item->setData(0, Qt::UserRole, no.chave);
            // Only nodes without a parent are registered, so the tree has two levels.
            if (no.pai.isEmpty())
                classes.insert(no.chave, item);
        }
        arvoreMontada = true;
        QApplication::restoreOverrideCursor();
    }
    TreTipoAtivo->AbreSob(TDBMTipoAtivo);
}

// A type node copies its code and name into the panel; a class node changes nothing.
void frmBE_RelBensExterior::EscolheNo(QTreeWidgetItem *no, bool fecha) {
    if (!no)
        return;
    // Rebuilds the node from the key and text stored in the item, leaving its parent empty; no
    // result means that the node is not a type.
    const auto tipo =
        BensExterior::TipoDoNo({no->data(0, Qt::UserRole).toString(), no->text(0), QString()});
    if (!tipo)
        return;
    // setText raises no textEdited, so the name has to be shown by the next call.
    TDBMTipoAtivo->setText(tipo->codigo);
    MostraTipo(tipo->codigo, tipo->nome);
    if (fecha) {
        TreTipoAtivo->hide();
        TDBMTipoAtivo->setFocus();
    }
}

bool frmBE_RelBensExterior::eventFilter(QObject *objeto, QEvent *evento) {
    if (objeto != TreTipoAtivo)
        return JanelaRegistros::eventFilter(objeto, evento);
    // The tree closes as soon as the focus goes elsewhere.
    if (evento->type() == QEvent::FocusOut) {
        TreTipoAtivo->hide();
    } else if (evento->type() == QEvent::KeyPress) {
        const int tecla = static_cast<QKeyEvent *>(evento)->key();
        // Escape closes the tree without choosing and is consumed, so that it does not reach the
        // rest of the window.
        if (tecla == Qt::Key_Escape) {
            TreTipoAtivo->hide();
            cmdTipoAtivo->setFocus();
            return true;
        }
        if (tecla == Qt::Key_Return || tecla == Qt::Key_Enter) {
            QTreeWidgetItem *no = TreTipoAtivo->currentItem();
            // Enter on a class with types below it chooses nothing and keeps the tree open. The
            // key is consumed either way.
            if (no && no->childCount() == 0)
                EscolheNo(no, true);
            return true;
        }
    }
    return false;
}

// A code that names no type is refused: the code and name last found come back.
bool frmBE_RelBensExterior::TDBMTipoAtivo_Validate() {
    // By now the focus is already on the next widget. A wrong code must not hold back a cancel,
    // and a move into the tree is about to replace the code anyway.
    if (!familia.Editando() || QApplication::focusWidget() == cmdCancelar ||
        QApplication::focusWidget() == TreTipoAtivo)
        return true;
    if (const auto recusa = be.CriticaTipoDigitado(TDBMTipoAtivo->text())) {
        MensagemHabilitada = true;
        ExibeMensagem(*recusa, Caixa::Critico, {}, {}, {}, {}, {}, ModoBE);
        // If a known code was shown and an unknown one is typed over it, the known code and its
        // name return together, and false reports the refusal.
        TDBMTipoAtivo->setText(codigoTipo);
        MostraTipo(codigoTipo, nomeTipo);
        return false;
    }
    // Updates the name and the remembered pair, which the next refusal will restore. Text that is
    // accepted but names no type leaves both as they are.
    if (const auto tipo = BensExterior::BE_MostraTipoAtivo(TDBMTipoAtivo->text()))
        MostraTipo(tipo->codigo, tipo->nome);
    return true;
}

} // namespace zovi
