#pragma once

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QLineEdit>
#include <QMenu>
#include <QTest>
#include <QTimer>

namespace zovi::teste {

// Types over the whole text of the input, as a user who selects it first; an empty text
// deletes it.
inline void Digita(QLineEdit *campo, const QString &texto) {
    campo->setFocus();
    campo->selectAll();
    if (texto.isEmpty())
        QTest::keyClick(campo, Qt::Key_Delete);
    QTest::keyClicks(campo, texto);
}

// Pastes the clipboard through the input's context menu, as the right button opens it.
inline void ColaPeloMenu(QLineEdit *campo) {
    QTimer::singleShot(0, [] {
        auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        ASSERT_NE(menu, nullptr);
        for (QAction *acao : menu->actions())
            if (acao->text().startsWith("&Paste"))
                acao->trigger();
        menu->close();
    });
    QContextMenuEvent evento(QContextMenuEvent::Mouse, QPoint(2, 2),
                             campo->mapToGlobal(QPoint(2, 2)));
    QApplication::sendEvent(campo, &evento);
}

// Leaves the input with Tab.
inline void Sai(QWidget *campo) {
    QTest::keyClick(campo, Qt::Key_Tab);
}

} // namespace zovi::teste
