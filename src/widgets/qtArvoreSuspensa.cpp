#include "widgets/qtArvoreSuspensa.h"

#include "widgets/qtFormularios.h"

#include <QHeaderView>
#include <QScrollArea>

#include <algorithm>

namespace zovi {

ArvoreSuspensa::ArvoreSuspensa(QWidget *janela, QSize tamanho)
    : QTreeWidget(janela), tamanho(tamanho) {
    setHeaderHidden(true);
    header()->setStretchLastSection(false);
    header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    resize(tamanho);
    hide();
}

void ArvoreSuspensa::AbreSob(const QWidget *campo) {
    QWidget *janela = parentWidget();
    QRect visivel = janela->rect();
    if (const QScrollArea *rolagem = RolagemQueContem(janela))
        visivel &=
            QRect(janela->mapFrom(rolagem->viewport(), QPoint()), rolagem->viewport()->size());
    const QSize medida = tamanho.boundedTo(visivel.size());
    const QPoint abaixo = campo->mapTo(janela, QPoint(0, campo->height()));
    const int x =
        std::max(visivel.left(), std::min(abaixo.x(), visivel.right() + 1 - medida.width()));
    int y = abaixo.y();
    if (y + medida.height() > visivel.bottom() + 1) {
        // Above the field where it fits there, else as low as the window shows.
        const int acima = campo->mapTo(janela, QPoint()).y() - medida.height();
        y = acima >= visivel.top()
                ? acima
                : std::max(visivel.top(), visivel.bottom() + 1 - medida.height());
    }
    setGeometry(QRect(QPoint(x, y), medida));
    show();
    raise();
    setFocus();
}

} // namespace zovi
