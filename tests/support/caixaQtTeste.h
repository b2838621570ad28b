#pragma once

#include "platform/caixaMensagem.h"
#include "widgets/qtCaixaMensagem.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QMessageBox>
#include <QStringList>
#include <QTest>
#include <QTimer>

namespace zovi::teste {

// The program's own box, shown for real and answered with Enter as a user does once it is the
// modal window on top; the texts shown are kept in order. The box installed before comes back
// when it goes.
class CaixaQtComEnter : public QtCaixaMensagem {
public:
    CaixaQtComEnter() : anterior(&CaixaAtual()) {
        DefineCaixa(this);
        QObject::connect(&vigia, &QTimer::timeout, [] {
            if (auto *caixa = qobject_cast<QMessageBox *>(QApplication::activeModalWidget()))
                QTest::keyClick(caixa, Qt::Key_Return);
        });
        vigia.start(0);
    }
    ~CaixaQtComEnter() override { DefineCaixa(anterior); }
    CaixaQtComEnter(const CaixaQtComEnter &) = delete;
    CaixaQtComEnter &operator=(const CaixaQtComEnter &) = delete;

    int Mostra(const QString &texto, int estilo, const QString &titulo) override {
        textos.append(texto);
        return QtCaixaMensagem::Mostra(texto, estilo, titulo);
    }

    QStringList textos;

private:
    CaixaMensagem *anterior;
    QTimer vigia;
};

// Once the events a closed box left have run (no window manager does it here), the dialog is the
// active window and the next key, sent where the keyboard is, reaches it: Esc closes it.
inline void TeclaSeguinteFechaODialogo(QWidget &dialogo) {
    ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == &dialogo; }))
        << "active: "
        << (QApplication::activeWindow() ? qPrintable(QApplication::activeWindow()->objectName())
                                         : "none");
    QWidget *foco = QApplication::focusWidget();
    QTest::keyClick(foco ? foco : &dialogo, Qt::Key_Escape);
    EXPECT_FALSE(dialogo.isVisible());
}

} // namespace zovi::teste
