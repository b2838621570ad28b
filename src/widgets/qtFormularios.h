#pragma once

#include <QString>

class QDialog;
class QEvent;
class QPushButton;
class QWidget;

namespace zovi {

// Gives a dialog or message box the frame of the program's dialogs: its title bar alone, without
// buttons to minimise, maximise or close it (its own buttons and Esc close it).
void MolduraDialogo(QWidget *dialogo);

// Centres a dialog horizontally, 500 twips below the screen's vertical centre.
void CentralizaFormulario(QWidget *formulario);

// Gives every input of the window that has no accessible name the text of its visible label:
// the nearest label just above it or just before it on the same line. Buttons are named by
// their caption, or by their tooltip when the caption is no word ("...").
void NomeiaEntradas(QWidget *janela);

// An input's accessible name as NomeiaEntradas leaves it, "" when it has none.
QString NomeEntrada(const QWidget *entrada);

// The width a window needs for its whole title beside the title bar's buttons.
int LarguraTitulo(const QString &titulo);

// Return or the keypad's Enter.
bool TeclaEnter(int tecla);

// The keys of a list dialog: Esc rejects it; Enter moves the focus to Ok and presses it when
// enabled. True when the event was one of those keys.
bool TeclaDialogo(QDialog *janela, QEvent *evento, QPushButton *ok);

} // namespace zovi
