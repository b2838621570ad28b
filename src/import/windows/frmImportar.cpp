/*
 * Lets the user pick a declaration file by unit, folder and name, then runs the import in the same
 * window. Folder choices from the unit list and the tree, and the starting folder, go through
 * MudaPasta, which keeps pasta, both controls and the file list in step. cmdOk_Click swaps the
 * choice frame for the progress panel and calls dialogo.Importa. The window is registered as the
 * import's panel from the end of its constructor to its destructor, and its progress methods write
 * to the caption, the bar and the labels.
 */
#include "import/windows/frmImportar.h"

#include "delivery/gravacaoDeclaracao.h"
#include "delivery/pastasUsadas.h"
#include "delivery/windows/qtCaixaPastas.h"
#include "import/windows/frmErroImportacao.h"
#include "shell/windows/frmAjuda.h"
#include "store/declaracaoCorrente.h"
#include "store/estadoPrograma.h"
#include "widgets/qtFormularios.h"

#include <QApplication>
#include <QComboBox>
#include <QFileSystemModel>
#include <QDir>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QStyle>
#include <QTreeView>
#include <QVBoxLayout>

namespace zovi {

namespace {
// The longest name the program gives a written declaration, and the blank beside it in the list.
const QString NomeArquivoMaisLongo = "12345678000195-ZOVI-2005-2004-RETIF-INCDA.dec";
constexpr int MargemNomeArquivo = 12;

// The folder where the program writes declarations for delivery: offered in the unit list, as
// it lies under the per-user folder that the tree does not show.
QString PastaGravadas() {
    return QDir(DiretorioPrograma).filePath(PastaDeclaracoesGravadas);
}

// Word wrap lets a long value, such as a company name, fit a window whose size is fixed.
QLabel *Valor(QWidget *pai, const char *nome) {
    auto *rotulo = new QLabel(pai);
    rotulo->setObjectName(nome);
    rotulo->setWordWrap(true);
    return rotulo;
}
} // namespace

// The callback given to dialogo shows the errors stored under the key it receives. exec() blocks,
// so the caller goes on only after the list is closed and frmErroImportacao::done has run.
frmImportar::frmImportar(QWidget *parent)
    : QDialog(parent), dialogo([this](qint64 chave) {
          frmErroImportacao erros(chave, this);
          erros.exec();
      }) {
    setObjectName("frmImportar");
    setWindowTitle(QString::fromUtf8("Importar Declaração"));
    MolduraDialogo(this);
    setModal(true);

    Label1 = new QLabel("Selecionar a origem dos dados:", this);
    Label1->setObjectName("Label1");

    Frame1 = new QFrame(this);
    Frame1->setObjectName("Frame1");
    Frame1->setFrameStyle(QFrame::Box);
    DrvDrive = new QComboBox(Frame1);
    DrvDrive->setObjectName("DrvDrive");
    // Removable media first; a folder may be typed or pasted there too.
    PreparaCaixaPastas(DrvDrive, [this](const QString &nova) { MudaPasta(nova); });
    DirDiretorio = new QTreeView(Frame1);
    DirDiretorio->setObjectName("DirDiretorio");
    pastas = PreparaArvorePastas(DirDiretorio);
    Text1 = new QLineEdit(Frame1);
    Text1->setObjectName("Text1");
    lstArquivos = new QListWidget(Frame1);
    lstArquivos->setObjectName("lstArquivos");
    lstArquivos->setSortingEnabled(true);
    // The longest name of a written declaration shows whole, extension included.
    lstArquivos->setMinimumWidth(
        lstArquivos->fontMetrics().horizontalAdvance(NomeArquivoMaisLongo) +
        2 * lstArquivos->frameWidth() +
        lstArquivos->style()->pixelMetric(QStyle::PM_ScrollBarExtent) + 2 * lstArquivos->spacing() +
        MargemNomeArquivo);

    auto *grade = new QGridLayout(Frame1);
    // Each caption's letter takes the focus to its control.
    auto *rotuloUnidade = new QLabel("&Unidade Origem:", Frame1);
    rotuloUnidade->setBuddy(DrvDrive);
    auto *rotuloPasta = new QLabel("&Pasta Origem:", Frame1);
    rotuloPasta->setBuddy(DirDiretorio);
    grade->addWidget(rotuloUnidade, 0, 0);
    grade->addWidget(DrvDrive, 1, 0);
    grade->addWidget(rotuloPasta, 2, 0);
    grade->addWidget(DirDiretorio, 3, 0);
    grade->addWidget(new QLabel("Nome do Arquivo:", Frame1), 0, 1);
    grade->addWidget(Text1, 1, 1);
    grade->addWidget(lstArquivos, 3, 1);

    fraDeclaracao = new QFrame(this);
    fraDeclaracao->setObjectName("fraDeclaracao");
    ProgressBar1 = new QProgressBar(fraDeclaracao);
    ProgressBar1->setObjectName("ProgressBar1");
    ProgressBar1->setRange(0, 100);
    lblNome = Valor(fraDeclaracao, "lblNome");
    lblCGC = Valor(fraDeclaracao, "lblCGC");
    lblAnoCalendario = Valor(fraDeclaracao, "lblAnoCalendario");
    lblTipo = Valor(fraDeclaracao, "lblTipo");
    auto *painel = new QGridLayout(fraDeclaracao);
    painel->addWidget(ProgressBar1, 0, 0, 1, 3);
    painel->addWidget(new QLabel("<b>Nome Empresarial</b>", fraDeclaracao), 1, 0, 1, 3);
    painel->addWidget(lblNome, 2, 0, 1, 3);
    painel->addWidget(new QLabel("<b>CNPJ</b>", fraDeclaracao), 3, 0);
    painel->addWidget(new QLabel(QString::fromUtf8("<b>Ano-calendário</b>"), fraDeclaracao), 3, 1);
    painel->addWidget(new QLabel("<b>Tipo</b>", fraDeclaracao), 3, 2);
    painel->addWidget(lblCGC, 4, 0);
    painel->addWidget(lblAnoCalendario, 4, 1);
    painel->addWidget(lblTipo, 4, 2);
    // A hidden widget takes no room in the layout, so this panel and Frame1 can use the same place
    // in turn; cmdOk_Click does the swap.
    fraDeclaracao->hide();

    const auto botao = [this](const char *nome, const QString &texto) {
        auto *b = new QPushButton(texto, this);
        b->setObjectName(nome);
        b->setAutoDefault(false);
        return b;
    };
    cmdOk = botao("cmdOk", "&Ok");
    cmdCancelar = botao("cmdCancelar", "&Cancelar");
    cmdAjuda = botao("cmdAjuda", "&Ajuda");
    // Text1 starts empty and has emitted no textChanged yet, so the disabled state has to be set
    // by hand.
    cmdOk->setEnabled(false);
    auto *botoes = new QVBoxLayout;
    botoes->addWidget(cmdOk);
    botoes->addWidget(cmdCancelar);
    botoes->addWidget(cmdAjuda);
    botoes->addStretch();

    auto *corpo = new QHBoxLayout;
    auto *esquerda = new QVBoxLayout;
    esquerda->addWidget(Frame1);
    esquerda->addWidget(fraDeclaracao);
    corpo->addLayout(esquerda);
    corpo->addLayout(botoes);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(Label1);
    layout->addLayout(corpo);

    // A tree view gets a new selection model with each setModel call, so this connection must come
    // after PreparaArvorePastas. Giving the tree another model later would leave the connection on
    // the old selection.
    connect(DirDiretorio->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex &atual) {
                // The comparison ends the loop between tree and MudaPasta. When MudaPasta goes
                // from /a to /b it stores /b in pasta first; if moving the tree then emits
                // currentChanged for /b, the paths are equal and nothing more happens.
                if (atual.isValid() && pastas->filePath(atual) != pasta)
                    MudaPasta(pastas->filePath(atual));
            });
    // The import takes its file name from Text1 alone, whether it was picked in the list or typed.
    connect(lstArquivos, &QListWidget::currentTextChanged, Text1, &QLineEdit::setText);
    connect(lstArquivos, &QListWidget::itemDoubleClicked, this, [this] {
        if (cmdOk->isEnabled())
            cmdOk_Click();
    });
    // This is the one place that enables Ok. A name made only of blanks trims to empty and leaves
    // it disabled.
    connect(Text1, &QLineEdit::textChanged, this,
            [this](const QString &nome) { cmdOk->setEnabled(!nome.trimmed().isEmpty()); });
    connect(cmdOk, &QPushButton::clicked, this, &frmImportar::cmdOk_Click);
    connect(cmdCancelar, &QPushButton::clicked, this, &QDialog::reject);
    connect(cmdAjuda, &QPushButton::clicked, this, [this] { ExibeAjuda(this, AjudaImportacao); });

    // The folder list starts at the folder of the last import, else at home.
    MudaPasta(PastaInicial(UsoPasta::Importacao));
    // Registered only once the controls exist, because the panel methods write to them without
    // checking.
    DefinePainelImportacao(this);
    // A fixed dialog: no resize handle at its bottom edge.
    setFixedSize(QSize(640, 330).expandedTo(minimumSizeHint()));
    // The window sees Enter and Esc before its controls.
    for (QWidget *controle : findChildren<QWidget *>())
        controle->installEventFilter(this);
}

// Enter goes to Ok once Ok is enabled, Esc to Cancelar: the button takes the focus and is
// pressed. Enter in the unit list opens the folder typed there instead.
bool frmImportar::eventFilter(QObject *objeto, QEvent *evento) {
    if (evento->type() != QEvent::KeyPress)
        return QDialog::eventFilter(objeto, evento);
    const int tecla = static_cast<QKeyEvent *>(evento)->key();
    // The key can reach the filter through the combo box or through its inner line edit, so both
    // count as the unit list.
    const bool naUnidade = objeto == DrvDrive || objeto == DrvDrive->lineEdit();
    QPushButton *botao = nullptr;
    if ((tecla == Qt::Key_Return || tecla == Qt::Key_Enter) && !naUnidade)
        botao = cmdOk;
    else if (tecla == Qt::Key_Escape)
        botao = cmdCancelar;
    // A disabled button does not consume the key: Enter with no file name goes on to the base
    // class like other events.
    if (!botao || !botao->isEnabled())
        return QDialog::eventFilter(objeto, evento);
    // The buttons are no default buttons: the Enter that the button is sent presses it.
    botao->setFocus(Qt::OtherFocusReason);
    // click() runs the connected slot before it returns, so for Ok the whole import takes place
    // inside this filter. Returning true then keeps the key from reaching the control as well.
    botao->click();
    return true;
}

// Withdraws the panel so that the import code keeps no pointer to a destroyed window.
frmImportar::~frmImportar() {
    DefinePainelImportacao(nullptr);
}

void frmImportar::MudaPasta(const QString &nova) {
    // Must be set before the tree is moved, since the currentChanged handler compares the new path
    // with it.
    pasta = nova;
    MostraPastaArvore(DirDiretorio, nova);
    MostraPastaCaixa(DrvDrive, nova, {PastaGravadas()});
    PreencheArquivos();
    // A name from the previous folder must not carry over. If Text1 held one, clearing it emits
    // textChanged, which disables Ok.
    Text1->clear();
}

void frmImportar::PreencheArquivos() {
    lstArquivos->clear();
    lstArquivos->addItems(ArquivosImportacao(pasta));
}

void frmImportar::cmdOk_Click() {
    // Stored before the import starts, so the folder is kept whatever the outcome; the constructor
    // reads it back through PastaInicial.
    GuardaUltimaPasta(UsoPasta::Importacao, pasta);
    Frame1->hide();
    fraDeclaracao->show();
    Label1->setText(QString::fromUtf8("Importando declaração"));
    // The three buttons are off while the import holds this thread, so none of them can start a
    // second import or close the window midway.
    cmdOk->setEnabled(false);
    cmdCancelar->setEnabled(false);
    cmdAjuda->setEnabled(false);
    // Control does not return to the event loop before Importa, so the swapped frames are painted
    // at once here.
    repaint();
    dialogo.Importa(pasta, Text1->text());
    fraDeclaracao->hide();
    Frame1->show();
    Label1->setText("Selecionar a origem dos dados:");
    // Ok is not enabled again here; the next change of Text1 does that.
    cmdCancelar->setEnabled(true);
    cmdAjuda->setEnabled(true);
}

// Label1 serves both as the prompt and as the progress caption, which is why cmdOk_Click puts the
// prompt back afterwards.
void frmImportar::DefineLegenda(const QString &legenda) {
    Label1->setText(legenda);
}

void frmImportar::DefineValor(int valor) {
    // The bar's range is 0 to 100, and QProgressBar ignores a value outside it: 101 would leave
    // the bar as it was.
    ProgressBar1->setValue(valor);
    // Lets the window repaint during the import. Clicks and keys are held back, not lost, and
    // arrive when events are next processed without this flag.
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

// setText only schedules painting, so the values appear at the next event processing, such as the
// one in DefineValor.
void frmImportar::MostraDeclaracao(const QString &nome, const QString &cnpj, const QString &ano,
                                   const QString &tipo) {
    lblNome->setText(nome);
    lblCGC->setText(cnpj);
    lblAnoCalendario->setText(ano);
    lblTipo->setText(tipo);
}

// Runs however the dialog is closed, after an import or without one, so no current declaration or
// unfinished import is left behind when the caller resumes.
void frmImportar::done(int resultado) {
    LimpaDeclaracaoCorrente();
    DialogoImportacao::RemoveImportacoesInacabadas();
    QDialog::done(resultado);
}

} // namespace zovi
