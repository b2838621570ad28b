#pragma once

#include <QLineEdit>
#include <QTest>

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

// Leaves the input with Tab.
inline void Sai(QWidget *campo) {
    QTest::keyClick(campo, Qt::Key_Tab);
}

} // namespace zovi::teste
