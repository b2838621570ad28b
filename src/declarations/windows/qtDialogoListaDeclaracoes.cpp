/*
 * Builds the frame shared by dialogs that pick a declaration from a list. A derived class passes
 * names, captions and positions to the constructor and supplies what Ok and Cancel do. Rows flow
 * from the data control through the model to the grid, and AtualizaLista binds the data control
 * again when the list has to be refreshed. Closing requests are turned into a click on Cancel, so
 * the derived class handles them in one place.
 */
#include "declarations/windows/qtDialogoListaDeclaracoes.h"

#include "shell/windows/frmAjuda.h"
#include "store/controleDados.h"
#include "store/listaDeclaracoes.h"
#include "store/vinculosDados.h"
#include "widgets/qtFormularios.h"
#include "widgets/qtListaDeclaracoes.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QWidget>

namespace zovi {

namespace {
constexpr int TwipsPorPixel = 15;
constexpr int LarguraJanela = 10515;
constexpr int AlturaJanela = 4500;
constexpr int LarguraBotao = 1365;
constexpr int AlturaBotao = 585;
// One button takes 1365 + 60 = 1425 twips, or 95 pixels: 91 of button and 4 of gap.
constexpr int EspacoBotoes = 60;
constexpr int TopoBotoes = 3570;

QRect Twips(int esquerda, int topo, int largura, int altura) {
    return {esquerda / TwipsPorPixel, topo / TwipsPorPixel, largura / TwipsPorPixel,
            altura / TwipsPorPixel};
}

} // namespace

DialogoListaDeclaracoes::DialogoListaDeclaracoes(QWidget *parent, const QString &nome,
                                                 const QString &titulo, const QString &rotulo,
                                                 const QString &nomeDados, const QString &nomeGrade,
                                                 int contextoAjuda, int esquerdaBotoes,
                                                 const QStringList &textos)
    : QDialog(parent) {
    setObjectName(nome);
    setWindowTitle(titulo);
    MolduraDialogo(this);
    setModal(true);
    setFixedSize(LarguraJanela / TwipsPorPixel, AlturaJanela / TwipsPorPixel);
    setStyleSheet("QDialog { background-color: #c0c0c0; }");

    lblTitulo = new QLabel(rotulo, this);
    lblTitulo->setObjectName("lblTitulo");
    lblTitulo->setGeometry(Twips(120, 240, 10275, 225));

    dados = new ControleDados(this);
    dados->setObjectName(nomeDados);
    // The model is built on the data control, which therefore has to exist first.
    modelo = new ModeloListaDeclaracoes(dados, this);
    grade = new QTableView(this);
    grade->setObjectName(nomeGrade);
    grade->setGeometry(Twips(120, 480, 10275, 2835));
    grade->setModel(modelo);
    grade->setSelectionBehavior(QAbstractItemView::SelectRows);
    grade->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grade->verticalHeader()->hide();
    // A focused grid or button receives keys before the window does, so the filter sits on each of
    // them.
    grade->installEventFilter(this);

    auto *painel = new QWidget(this);
    painel->setObjectName("picBotoes");
    painel->setGeometry(Twips(esquerdaBotoes, TopoBotoes,
                              int(textos.size()) * (LarguraBotao + EspacoBotoes), AlturaBotao));
    QFont fonte("Arial", 9);
    fonte.setBold(true);
    for (qsizetype i = 0; i < textos.size(); ++i) {
        auto *botao = new QPushButton(textos[i], painel);
        botao->setFont(fonte);
        // Otherwise QDialog would let Enter press whichever button has the focus; here the key
        // filter is given cmdOk as the target.
        botao->setAutoDefault(false);
        botao->setGeometry(
            Twips(int(i) * (LarguraBotao + EspacoBotoes), 0, LarguraBotao, AlturaBotao));
        botao->installEventFilter(this);
        botoes.append(botao);
    }
    // Buttons are told apart by position, so textos needs at least three captions for these to be
    // distinct. Extra ones go between the first and the last two, and are found with Botao().
    cmdOk = botoes.first();
    cmdOk->setObjectName("cmdOk");
    cmdCancelar = botoes[botoes.size() - 2];
    cmdCancelar->setObjectName("cmdCancelar");
    cmdAjuda = botoes.last();
    cmdAjuda->setObjectName("cmdAjuda");
    // The lambdas defer the virtual calls to the click, when the derived object is complete.
    connect(cmdOk, &QPushButton::clicked, this, [this] { cmdOk_Click(); });
    connect(cmdCancelar, &QPushButton::clicked, this, [this] { cmdCancelar_Click(); });
    connect(cmdAjuda, &QPushButton::clicked, this,
            [this, contextoAjuda] { ExibeAjuda(this, contextoAjuda); });

    AtualizaLista();
    LarguraColunasListaDeclaracoes(grade);
}

void DialogoListaDeclaracoes::AtualizaLista() {
    VinculaDataDeclaracoesListadas(*dados);
}

// A value that is missing or not numeric comes back as 0.
qint64 DialogoListaDeclaracoes::ChaveDaLinha(int linha) const {
    return modelo->Registro(linha).value("In_Declaracao").toLongLong();
}

// Compares the whole caption, mnemonic included: "&Ok" is found, "Ok" gives nullptr.
QPushButton *DialogoListaDeclaracoes::Botao(const QString &texto) const {
    for (QPushButton *botao : botoes)
        if (botao->text() == texto)
            return botao;
    return nullptr;
}

// Qt calls this for Esc and for the title bar's close button; while Cancel is disabled the dialog
// stays open. cmdCancelar_Click has to close with done() or QDialog::reject(), since a plain
// reject() would click Cancel again without end.
void DialogoListaDeclaracoes::reject() {
    if (cmdCancelar->isEnabled())
        cmdCancelar->click();
}

bool DialogoListaDeclaracoes::eventFilter(QObject *objeto, QEvent *evento) {
    // Returning true stops the key here, so the focused control does not act on it as well.
    if (TeclaDialogo(this, evento, cmdOk))
        return true;
    return QDialog::eventFilter(objeto, evento);
}

void DialogoListaDeclaracoes::showEvent(QShowEvent *evento) {
    QDialog::showEvent(evento);
    CentralizaFormulario(this);
    // Lets the arrow keys move through the list at once.
    if (grade->isEnabled())
        grade->setFocus();
}

} // namespace zovi
