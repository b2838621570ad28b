#pragma once

#include <QSize>
#include <QTreeWidget>

namespace zovi {

// A tree of codes that drops under a field as a list does, inside the window that owns it.
// A name wider than the tree shows whole through a sideways scroll bar, and the tree stays
// inside the part of its window that shows: moved left, or above the field, and made smaller
// only where the window shows less than its size.
class ArvoreSuspensa : public QTreeWidget {
public:
    ArvoreSuspensa(QWidget *janela, QSize tamanho);

    // Shows the tree under the field (a child of its window, at any depth), with the keyboard.
    void AbreSob(const QWidget *campo);

private:
    QSize tamanho;
};

} // namespace zovi
