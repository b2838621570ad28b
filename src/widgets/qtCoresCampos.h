#pragma once

#include <QString>

class QWidget;

namespace zovi {

// Paints the background of the window's fields whose group tag (the "tag" property) the
// layout case names: by the colour choice, or grey where the case always greys a group. A
// field disabled then, or later, is grey whatever the choice.
void ColoreCamposFicha(QWidget *janela, const QString &estado, int caso, int escolha);

// A field the window locks by itself, outside the groups, is drawn grey while it is disabled.
void CinzaQuandoFechado(QWidget *campo);

} // namespace zovi
