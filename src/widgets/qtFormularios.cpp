/*
 * Window helpers shared by the program's forms: dialog frames and placement, accessible names for
 * inputs, the keys of list dialogs, and scrolling. MolduraDialogo sets the window flags and leaves
 * the rest to an event filter, because the final size and the native window are known only when
 * the dialog shows. NomeiaEntradas looks for an input's label first in its grid and, where the
 * parent has no layout, by position. The scrolling helpers rely on RolagemQueContem to find the
 * area around a widget.
 */
#include "widgets/qtFormularios.h"

#include "store/mensagens.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFontMetrics>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QDialog>
#include <QKeyEvent>
#include <QPushButton>
#include <QGuiApplication>
#include <QLabel>
#include <QGridLayout>
#include <QLineEdit>
#include <QMessageBox>
#include <QScreen>
#include <QStyle>
#include <QRegularExpression>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <QScrollArea>

#include <algorithm>

namespace zovi {

namespace {
constexpr int TwipsPorPixel = 15;
// The title bar's buttons and margins beside the title.
constexpr int BotoesTitulo = 120;
} // namespace

// Measured in the font Qt uses for the title bars of MDI sub-windows, with a fixed allowance in
// pixels for the buttons and margins.
int LarguraTitulo(const QString &titulo) {
    return QFontMetrics(QApplication::font("QMdiSubWindowTitleBar")).horizontalAdvance(titulo) +
           BotoesTitulo;
}

QWidget *JanelaSobreposta() {
    if (QWidget *ativa = QApplication::activeWindow())
        return ativa;
    return QApplication::activeModalWidget();
}

namespace {

const char *const PropriedadeMoldura = "molduraDialogo";

// Can still be null when there is no screen at all, so callers test the result.
const QScreen *TelaDe(const QWidget *janela) {
    return janela->screen() ? janela->screen() : QGuiApplication::primaryScreen();
}

// The frame the window manager adds; before it is known, a title bar's height.
QSize MolduraDe(const QWidget *janela) {
    const QSize moldura = janela->frameGeometry().size() - janela->size();
    return moldura.isEmpty() ? QSize(0, janela->style()->pixelMetric(QStyle::PM_TitleBarHeight))
                             : moldura;
}

// A window that may change size is made no larger than the screen, as far as its contents allow.
void CabeNaTela(QWidget *janela) {
    const QScreen *tela = TelaDe(janela);
    // Equal minimum and maximum sizes mark a window of fixed size, which is left as it is.
    if (!tela || janela->minimumSize() == janela->maximumSize())
        return;
    // The order of the two limits matters: the contents' minimum is applied last and wins over the
    // screen. With 1000 pixels available and a 30-pixel frame, a window 1200 high shrinks to 970,
    // or to 990 if its contents need 990.
    janela->resize(janela->size()
                       .boundedTo(tela->availableGeometry().size() - MolduraDe(janela))
                       .expandedTo(janela->minimumSizeHint()));
}

// What a fixed dialog needs once it is a window on screen.
class MolduraFixa : public QObject {
public:
    using QObject::QObject;

protected:
    // Only watches: it returns false, so the dialog still handles each event itself.
    bool eventFilter(QObject *objeto, QEvent *evento) override {
        auto *dialogo = static_cast<QWidget *>(objeto);
        if (evento->type() == QEvent::Show)
            Mostrado(dialogo);
        else if (evento->type() == QEvent::WindowStateChange && dialogo->isMinimized())
            QTimer::singleShot(0, dialogo, [dialogo] {
                // Runs from the event loop, once the minimising has been processed. The dialog is
                // the timer's context, so the call is dropped if the dialog is destroyed first.
                dialogo->setWindowState(dialogo->windowState() & ~Qt::WindowMinimized);
                dialogo->activateWindow();
            });
        return false;
    }

private:
    static void Mostrado(QWidget *dialogo) {
        // A message box fixes its own size as it shows.
        if (!qobject_cast<QMessageBox *>(dialogo) &&
            dialogo->minimumSize() != dialogo->maximumSize()) {
            // The fit to the screen must come before the size is fixed, since CabeNaTela skips
            // fixed windows. For the same reason a later show leaves the size alone.
            CabeNaTela(dialogo);
            dialogo->setFixedSize(dialogo->size());
        }
        // The native window exists by the time the dialog shows. A transient parent it already has
        // is kept.
        QWindow *janela = dialogo->windowHandle();
        if (!janela || janela->transientParent())
            return;
        // The dialog may itself be the active window by now, and it cannot be its own parent.
        QWidget *sob = JanelaSobreposta();
        if (sob && sob != dialogo && sob->windowHandle())
            janela->setTransientParent(sob->windowHandle());
    }
};

} // namespace

void MolduraDialogo(QWidget *dialogo) {
    // Changing the flags hides a window that is already visible, so this belongs before the dialog
    // is shown.
    dialogo->setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    if (dialogo->property(PropriedadeMoldura).toBool())
        return;
    // The property records that the filter is installed. A second call sets the flags again but
    // adds no second filter.
    dialogo->setProperty(PropriedadeMoldura, true);
    dialogo->installEventFilter(new MolduraFixa(dialogo));
}

void CentralizaFormulario(QWidget *formulario) {
    const QScreen *tela = TelaDe(formulario);
    if (!tela)
        return;
    // Goes before the size is read, so that the place is worked out for the final size.
    CabeNaTela(formulario);
    const QRect area = tela->availableGeometry();
    const QSize tamanho = formulario->size() + MolduraDe(formulario);
    // PosicaoCentralizada works in twips, 15 to a pixel: a screen 1920 pixels wide goes in as
    // 28800, and its answer is divided by 15 again below.
    const PosicaoTwips p =
        PosicaoCentralizada(area.width() * TwipsPorPixel, area.height() * TwipsPorPixel,
                            tamanho.width() * TwipsPorPixel, tamanho.height() * TwipsPorPixel);
    // Moved up or left where that place would put a part of it off the screen; its title bar
    // stays on the screen whatever its size.
    const auto dentro = [](int posicao, int inicio, int extensao, int tamanhoJanela) {
        // For an area from 0 to 1000, a window of 300 asked to stand at 900 goes to 700. One of
        // 1200 would get -200, and the outer max brings it back to 0, so its start stays in view.
        return std::max(inicio, std::min(posicao, inicio + extensao - tamanhoJanela));
    };
    formulario->move(
        dentro(area.left() + p.esquerda / TwipsPorPixel, area.left(), area.width(),
               tamanho.width()),
        dentro(area.top() + p.topo / TwipsPorPixel, area.top(), area.height(), tamanho.height()));
}

namespace {

bool EntradaDeDados(const QWidget *w) {
    // The line edit inside a combo or spin box is part of it.
    const QWidget *pai = w->parentWidget();
    if (qobject_cast<const QComboBox *>(pai) || qobject_cast<const QAbstractSpinBox *>(pai))
        return false;
    return qobject_cast<const QLineEdit *>(w) || qobject_cast<const QComboBox *>(w) ||
           qobject_cast<const QAbstractSpinBox *>(w) || qobject_cast<const QAbstractItemView *>(w);
}

// "&Nome" gives "Nome". Line breaks and runs of blanks in a caption become single blanks.
QString SemAtalho(QString texto) {
    return texto.remove('&').simplified();
}

bool TemPalavra(const QString &texto) {
    for (const QChar c : texto)
        if (c.isLetterOrNumber())
            return true;
    return false;
}

// Labels and inputs are compared in the window's coordinates.
QRect NaJanela(const QWidget *w, const QWidget *janela) {
    return {w->mapTo(janela, QPoint(0, 0)), w->size()};
}

// The grid that holds the widget, among the layouts of its parent.
const QGridLayout *GradeDe(const QLayout *layout, const QWidget *w) {
    if (!layout)
        return nullptr;
    // indexOf finds only the grid's direct items, so layouts nested inside it are searched one by
    // one below.
    if (auto *grade = qobject_cast<const QGridLayout *>(layout); grade && grade->indexOf(w) >= 0)
        return grade;
    for (int i = 0; i < layout->count(); ++i)
        if (const QGridLayout *grade = GradeDe(layout->itemAt(i)->layout(), w))
            return grade;
    return nullptr;
}

// In a grid: the label of the cell above the input, or of the cell before it.
const QLabel *RotuloNaGrade(const QWidget *entrada) {
    const QWidget *pai = entrada->parentWidget();
    const QGridLayout *grade = pai ? GradeDe(pai->layout(), entrada) : nullptr;
    if (!grade)
        return nullptr;
    int linha = 0, coluna = 0, linhas = 0, colunas = 0;
    grade->getItemPosition(grade->indexOf(entrada), &linha, &coluna, &linhas, &colunas);
    // The cell above is tried first. An input at row 2, column 1 looks at (1, 1) and then (2, 0);
    // an index of -1, from the first row or column, is skipped.
    for (const auto &[l, c] : {std::pair{linha - 1, coluna}, std::pair{linha, coluna - 1}}) {
        const QLayoutItem *item = l >= 0 && c >= 0 ? grade->itemAtPosition(l, c) : nullptr;
        if (auto *rotulo = item ? qobject_cast<const QLabel *>(item->widget()) : nullptr;
            rotulo && TemPalavra(rotulo->text()))
            return rotulo;
    }
    return nullptr;
}

// Among the input's sibling labels, the one whose text stands just above the input (overlapping
// its columns) or just before it on its line; the nearer one wins.
const QLabel *RotuloDaEntrada(const QWidget *entrada, const QWidget *janela,
                              const QList<QLabel *> &rotulos) {
    const QRect lugar = NaJanela(entrada, janela);
    const QLabel *melhor = nullptr;
    int menor = 0;
    for (const QLabel *rotulo : rotulos) {
        if (!TemPalavra(rotulo->text()))
            continue;
        QRect r = NaJanela(rotulo, janela);
        // A label's box can be wider than its text. The empty part must not count as standing
        // above an input.
        r.setWidth(std::min(r.width(), rotulo->sizeHint().width()));
        int distancia = -1;
        const bool colunas = r.left() < lugar.right() && r.right() > lugar.left();
        const bool linha = r.top() < lugar.bottom() && r.bottom() > lugar.top();
        // A label above may be at most one input height away, one before it at most 200 pixels.
        // For an input 20 high with its top at 100, a label ending at 95 counts with distance 5,
        // while one ending at 75 is too far.
        if (colunas && r.bottom() <= lugar.top() + 2 && lugar.top() - r.bottom() <= lugar.height())
            distancia = lugar.top() - r.bottom();
        else if (linha && r.right() <= lugar.left() + 2 && lugar.left() - r.right() <= 200)
            distancia = lugar.left() - r.right();
        // A distance of -1 means the label is no candidate. On a tie the label found first stays.
        if (distancia >= 0 && (!melhor || distancia < menor)) {
            melhor = rotulo;
            menor = distancia;
        }
    }
    return melhor;
}

} // namespace

void NomeiaEntradas(QWidget *janela) {
    for (QWidget *w : janela->findChildren<QWidget *>()) {
        // A name already given is kept, so a window can set its own names beforehand and the call
        // can be repeated.
        if (!w->accessibleName().isEmpty())
            continue;
        if (auto *botao = qobject_cast<QAbstractButton *>(w)) {
            const QString texto = SemAtalho(botao->text());
            botao->setAccessibleName(TemPalavra(texto) ? texto : botao->toolTip());
        } else if (EntradaDeDados(w)) {
            const QLabel *rotulo = RotuloNaGrade(w);
            // Places count only where the window sets them itself, not through layouts.
            if (!rotulo && w->parentWidget() && !w->parentWidget()->layout())
                rotulo = RotuloDaEntrada(
                    w, janela,
                    w->parentWidget()->findChildren<QLabel *>(Qt::FindDirectChildrenOnly));
            // SemAtalho trims the ends first, so the colon is the last character when it is
            // removed: "Nome: " gives "Nome".
            if (rotulo)
                w->setAccessibleName(SemAtalho(rotulo->text()).remove(QRegularExpression(":$")));
        }
    }
}

QString NomeEntrada(const QWidget *entrada) {
    return entrada->accessibleName().trimmed();
}

bool TeclaEnter(int tecla) {
    return tecla == Qt::Key_Return || tecla == Qt::Key_Enter;
}

bool TeclaDialogo(QDialog *janela, QEvent *evento, QPushButton *ok) {
    if (evento->type() != QEvent::KeyPress)
        return false;
    const int tecla = static_cast<QKeyEvent *>(evento)->key();
    if (tecla == Qt::Key_Escape) {
        janela->reject();
        return true;
    }
    if (TeclaEnter(tecla)) {
        if (ok->isEnabled()) {
            // Moving the focus first lets the field being edited finish with its focus-out
            // handling before the click acts.
            ok->setFocus();
            ok->click();
        }
        // Enter is consumed even while Ok is disabled, so it does not reach the dialog's own
        // handling of the key.
        return true;
    }
    return false;
}

QScrollArea *RolagemQueContem(const QWidget *widget) {
    for (QWidget *acima = widget->parentWidget(); acima; acima = acima->parentWidget()) {
        auto *rolagem = qobject_cast<QScrollArea *>(acima);
        // A scroll area's own scroll bars are also its descendants, so the test is made on its
        // contents. The contents widget is not its own ancestor; for it the search goes on to an
        // outer area.
        if (rolagem && rolagem->widget() && rolagem->widget()->isAncestorOf(widget))
            return rolagem;
    }
    return nullptr;
}

void MostraNaRolagem(QWidget *widget, const QRect &retangulo) {
    QScrollArea *rolagem = RolagemQueContem(widget);
    if (!rolagem)
        return;
    const QRect r(widget->mapTo(rolagem->widget(), retangulo.topLeft()), retangulo.size());
    // ensureVisible takes a point and margins around it, so the rectangle is given as its centre
    // and half its size, plus one for rounding: a width of 101 asks for 51 on each side.
    rolagem->ensureVisible(r.center().x(), r.center().y(), r.width() / 2 + 1, r.height() / 2 + 1);
}

AoRedimensionar::AoRedimensionar(QObject *dono, std::function<void()> passo)
    : QObject(dono), passo(std::move(passo)) {}

bool AoRedimensionar::eventFilter(QObject *, QEvent *evento) {
    if (evento->type() == QEvent::Resize)
        passo();
    // The step is an extra; the resize still reaches the widget.
    return false;
}

AoRedimensionar *VigiaAreaVisivel(QWidget *widget, QPointer<QWidget> &parte,
                                  std::function<void()> passo) {
    const QScrollArea *rolagem = RolagemQueContem(widget);
    if (!rolagem)
        return nullptr;
    // The viewport is watched rather than the area, because it also changes size when a scroll bar
    // appears or goes. The guarded pointer becomes null if the viewport is destroyed.
    parte = rolagem->viewport();
    auto *vigia = new AoRedimensionar(widget, std::move(passo));
    parte->installEventFilter(vigia);
    return vigia;
}

} // namespace zovi
