/*
 * Builds the window shared by the dialogs that work on a grid of declarations and a folder, and
 * keeps its two pieces of state: pasta, the folder in use, and ordem, the selected rows in order
 * of choice. The tree and the typed field both lead to the subclass's PastaMudou, which has to
 * store the new folder in pasta. Selection changes update ordem and then the buttons. A subclass
 * calls DefineModelo first and only then points the dialog at a folder.
 */
#include "delivery/windows/qtDialogoSeguranca.h"

#include "delivery/windows/qtCaixaPastas.h"
#include "shell/windows/frmAjuda.h"
#include "widgets/qtFormularios.h"

#include <QComboBox>
#include <QFileSystemModel>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QTreeView>

namespace zovi {

DialogoSeguranca::DialogoSeguranca(QWidget *parent, const QString &nome, const QString &titulo,
                                   const QString &informativo, const QString &rotuloPasta,
                                   int contextoAjuda)
    : QDialog(parent) {
    setObjectName(nome);
    setWindowTitle(titulo);
    MolduraDialogo(this);
    setModal(true);

    LblInformativo = new QLabel(informativo, this);
    LblInformativo->setObjectName("LblInformativo");
    grade = new QTableView(this);
    grade->setObjectName("grdGERABKP_RESTAURA");
    grade->setSelectionBehavior(QAbstractItemView::SelectRows);
    grade->setSelectionMode(QAbstractItemView::MultiSelection);
    grade->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grade->verticalHeader()->hide();
    grade->installEventFilter(this);
    // cmdOk is created further down; the lambda reads the member only when a double-click comes.
    connect(grade, &QTableView::doubleClicked, this, [this] {
        if (cmdOk->isEnabled())
            cmdOk->click();
    });

    auto *rotulo = new QLabel(rotuloPasta, this);
    Dir1 = new QTreeView(this);
    Dir1->setObjectName("Dir1");
    // This gives the tree its model and with it its selection model, so the connection to
    // currentChanged has to come after it.
    pastas = PreparaArvorePastas(Dir1);
    Dir1->installEventFilter(this);
    rotulo->setBuddy(Dir1);
    connect(Dir1->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex &atual) {
                // A move to the folder already in pasta is ignored. The field is refreshed after
                // PastaMudou because it shows the pasta set there.
                if (atual.isValid() && pastas->filePath(atual) != pasta) {
                    PastaMudou(pastas->filePath(atual));
                    MostraPastaCaixa(cboPasta, pasta);
                }
            });
    // A click on the folder that is already current raises no currentChanged, so a list that
    // failed to load is asked for again here.
    connect(Dir1, &QTreeView::clicked, this, [this](const QModelIndex &clicada) {
        if (listaPorReler && clicada.isValid() && pastas->filePath(clicada) == pasta)
            PastaMudou(pasta);
    });
    // The folder can also be typed or pasted, or picked among removable media and recent ones.
    cboPasta = new QComboBox(this);
    cboPasta->setObjectName("cboPasta");
    PreparaCaixaPastas(cboPasta, [this](const QString &nova) { MudaPasta(nova); });
    lblEspaco = new QLabel(this);
    lblEspaco->setObjectName("lblEspaco");

    const auto botao = [this](const char *nomeBotao, const QString &texto) {
        auto *b = new QPushButton(texto, this);
        b->setObjectName(nomeBotao);
        // Without this a button would become the default just by taking the focus; AtualizaBotoes
        // alone chooses the default.
        b->setAutoDefault(false);
        b->installEventFilter(this);
        return b;
    };
    cmdOk = botao("cmdOk", "&Ok");
    cmdTodas = botao("cmdTodas", "&Todas");
    cmdCancelar = botao("cmdCancelar", "&Cancelar");
    cmdAjuda = botao("cmdAjuda", "&Ajuda");
    connect(cmdOk, &QPushButton::clicked, this, [this] { cmdOk_Click(); });
    connect(cmdTodas, &QPushButton::clicked, this, [this] { cmdTodas_Click(); });
    // Calls QDialog's reject directly: this class's own reject clicks this button and would come
    // back here without end.
    connect(cmdCancelar, &QPushButton::clicked, this, [this] { QDialog::reject(); });
    connect(cmdAjuda, &QPushButton::clicked, this,
            [this, contextoAjuda] { ExibeAjuda(this, contextoAjuda); });

    auto *layout = new QGridLayout(this);
    layout->addWidget(LblInformativo, 0, 0, 1, 2);
    layout->addWidget(grade, 1, 0, 4, 1);
    layout->addWidget(rotulo, 1, 1);
    layout->addWidget(cboPasta, 2, 1);
    layout->addWidget(Dir1, 3, 1);
    layout->addWidget(lblEspaco, 4, 1);
    auto *botoes = new QHBoxLayout;
    for (QPushButton *b : {cmdOk, cmdTodas, cmdCancelar, cmdAjuda})
        botoes->addWidget(b);
    layout->addLayout(botoes, 5, 0, 1, 2, Qt::AlignCenter);
    layout->setColumnStretch(0, 3);
    layout->setColumnStretch(1, 1);
    resize(900, 420);
}

void DialogoSeguranca::DefineModelo(QAbstractItemModel *modelo) {
    grade->setModel(modelo);
    // Setting a model gives the grid a new selection model, so this connection must follow
    // setModel.
    connect(grade->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &DialogoSeguranca::SelecaoMudou);
    // A model reset clears the selection without a selectionChanged signal, so the old row numbers
    // are dropped by hand.
    connect(modelo, &QAbstractItemModel::modelReset, this, [this] {
        ordem.clear();
        AtualizaBotoes();
    });
}

void DialogoSeguranca::MudaPasta(const QString &nova) {
    // The tree lists a folder it moves to; the folder it is at, only when its list is to be read
    // again.
    const bool reler = listaPorReler && pasta == nova;
    MostraPastaArvore(Dir1, nova);
    // Moving the tree normally runs PastaMudou already, which makes pasta equal to nova and avoids
    // a second reading. The direct call serves a folder the tree cannot show, or a repeat after a
    // failed reading; reler is taken before the move because PastaMudou may change the flag.
    if (pasta != nova || reler)
        PastaMudou(nova);
    MostraPastaCaixa(cboPasta, pasta);
}

// Compares ordem with the whole selection: rows no longer selected go, new ones are added at the
// end. With ordem 4, 1 and rows 1, 2, 4 now selected, the result is 4, 1, 2. A row deselected and
// chosen again moves to the end.
void DialogoSeguranca::SelecaoMudou(const QItemSelection &, const QItemSelection &) {
    QList<int> selecionadas;
    for (const QModelIndex &i : grade->selectionModel()->selectedRows())
        selecionadas.append(i.row());
    ordem.removeIf([&](int linha) { return !selecionadas.contains(linha); });
    for (int linha : selecionadas)
        if (!ordem.contains(linha))
            ordem.append(linha);
    AtualizaBotoes();
}

void DialogoSeguranca::AtualizaBotoes() {
    const bool alguma = !ordem.isEmpty();
    cmdOk->setEnabled(alguma);
    cmdOk->setDefault(alguma);
    cmdCancelar->setDefault(!alguma);
    cmdTodas->setEnabled(grade->model() && grade->model()->rowCount() > 0);
}

void DialogoSeguranca::cmdTodas_Click() {
    // With 3 of 5 rows chosen, the other two are added after them in ordem; with all 5 chosen, the
    // selection is cleared.
    const int linhas = grade->model() ? grade->model()->rowCount() : 0;
    if (linhas > 0 && ordem.size() == linhas)
        grade->clearSelection();
    else
        grade->selectAll();
    grade->setFocus();
}

// Esc and the window's close button arrive here too, so all of them do nothing while Cancelar is
// disabled.
void DialogoSeguranca::reject() {
    if (cmdCancelar->isEnabled())
        cmdCancelar->click();
}

bool DialogoSeguranca::eventFilter(QObject *objeto, QEvent *evento) {
    if (evento->type() == QEvent::KeyPress) {
        const int tecla = static_cast<QKeyEvent *>(evento)->key();
        if (tecla == Qt::Key_Escape) {
            reject();
            return true;
        }
        if (TeclaEnter(tecla) && objeto == Dir1) { // opens the highlighted folder
            Dir1->expand(Dir1->currentIndex());
            return true;
        }
        if (TeclaEnter(tecla)) {
            if (cmdOk->isEnabled()) {
                cmdOk->setFocus();
                cmdOk->click();
            }
            // Consumed even when Ok is disabled: passed on, Enter would press the default button,
            // which is then Cancelar.
            return true;
        }
    }
    return QDialog::eventFilter(objeto, evento);
}

void DialogoSeguranca::showEvent(QShowEvent *evento) {
    QDialog::showEvent(evento);
    CentralizaFormulario(this);
    grade->setFocus();
}

} // namespace zovi
