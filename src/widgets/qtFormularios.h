#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>

class QDialog;
class QEvent;
class QPushButton;
class QRect;
class QScrollArea;
class QWidget;

namespace zovi {

// Gives a dialog or message box the frame of the program's dialogs: its title bar alone, without
// buttons to minimise, maximise or close it (its own buttons and Esc close it). Window managers
// that draw their own buttons are given what they honour: the dialog window type, a size fixed
// as the dialog shows, and the window it stands over as its transient parent; a minimise that
// one still offers is undone, so that the dialog and the program beneath stay on screen.
void MolduraDialogo(QWidget *dialogo);

// The window a dialog or box stands over: the active one or, in the moment between a box and
// the window manager's activation of the window beneath, the modal window on top.
QWidget *JanelaSobreposta();

// Centres a dialog horizontally, 500 twips below the screen's vertical centre, moved up or left as
// far as it takes to show it whole. A dialog that may change size is first made no larger than
// the screen (nor smaller than its contents need).
void CentralizaFormulario(QWidget *formulario);

// Gives every input of the window that has no accessible name the text of its visible label:
// the nearest label just above it or just before it on the same line. Buttons are named by
// their caption, or by their tooltip when the caption is no word ("...").
void NomeiaEntradas(QWidget *janela);

// An input's accessible name as NomeiaEntradas leaves it, "" when it has none.
QString NomeEntrada(const QWidget *entrada);

// The width a window needs for its whole title beside the title bar's buttons.
int LarguraTitulo(const QString &titulo);

// The scroll area whose contents hold the widget, the nearest one; nullptr when none does.
QScrollArea *RolagemQueContem(const QWidget *widget);

// Scrolls the area that holds the widget, if one does, until the rectangle of the widget (in its
// coordinates) shows whole: where a window is wider than the area, what the user works on stays
// in sight.
void MostraNaRolagem(QWidget *widget, const QRect &retangulo);

// Runs its step at each resize of the widgets it is installed on as an event filter.
class AoRedimensionar : public QObject {
public:
    AoRedimensionar(QObject *dono, std::function<void()> passo);

protected:
    bool eventFilter(QObject *, QEvent *evento) override;

private:
    std::function<void()> passo;
};

// Finds the visible part of the scroll area that holds the widget and watches it: the step runs
// at each of its resizes. The watcher returned is the widget's; none, and the part left empty,
// where no scroll area holds the widget.
AoRedimensionar *VigiaAreaVisivel(QWidget *widget, QPointer<QWidget> &parte,
                                  std::function<void()> passo);

// Return or the keypad's Enter.
bool TeclaEnter(int tecla);

// The keys of a list dialog: Esc rejects it; Enter moves the focus to Ok and presses it when
// enabled. True when the event was one of those keys.
bool TeclaDialogo(QDialog *janela, QEvent *evento, QPushButton *ok);

} // namespace zovi
