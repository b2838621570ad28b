#include "widgets/qtRotuloCortado.h"

#include <QFontMetrics>

namespace zovi {

RotuloCortado::RotuloCortado(QWidget *parent) : QLabel(parent) {
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
}

void RotuloCortado::DefineTexto(const QString &texto) {
    completo = texto;
    Corta();
}

QSize RotuloCortado::minimumSizeHint() const {
    return {0, QLabel::minimumSizeHint().height()};
}

QSize RotuloCortado::sizeHint() const {
    return {fontMetrics().horizontalAdvance(completo), QLabel::sizeHint().height()};
}

void RotuloCortado::resizeEvent(QResizeEvent *evento) {
    QLabel::resizeEvent(evento);
    Corta();
}

void RotuloCortado::showEvent(QShowEvent *evento) {
    QLabel::showEvent(evento);
    Corta();
}

// Until it is shown the label has no width of its own: it holds the whole text.
void RotuloCortado::Corta() {
    setText(isVisible() ? fontMetrics().elidedText(completo, Qt::ElideRight, contentsRect().width())
                        : completo);
}

} // namespace zovi
