#pragma once

class QWidget;

namespace zovi {

// Centres a dialog horizontally, 500 twips below the screen's vertical centre.
void CentralizaFormulario(QWidget *formulario);

} // namespace zovi
