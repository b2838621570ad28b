/*
 * Keeps a single help window for the program and shows the topic of a context number in it.
 * ExibeAjuda builds the window on first use and later only changes its page and brings it forward.
 * Closing hides the window without destroying it, so JanelaAjuda still returns it afterwards.
 */
#include "shell/windows/frmAjuda.h"

#include "shell/ajuda.h"
#include "store/estadoPrograma.h"

#include <QKeyEvent>
#include <QPointer>
#include <QTextBrowser>
#include <QVBoxLayout>

namespace zovi {

namespace {
// Becomes null by itself when the parent window destroys the help, so the next ExibeAjuda builds a
// new one.
QPointer<frmAjuda> janelaAjuda;
}

frmAjuda::frmAjuda(QWidget *parent) : QWidget(parent, Qt::Window) {
    setObjectName("frmAjuda");
    setWindowTitle(TituloAplicacao + " - Ajuda");
    // The help never keeps the program running by itself.
    setAttribute(Qt::WA_QuitOnClose, false);
    resize(640, 520);
    navegador = new QTextBrowser(this);
    navegador->setOpenExternalLinks(true);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(navegador);
    navegador->installEventFilter(this);
}

// Esc closes the help, wherever the focus is in it.
bool frmAjuda::eventFilter(QObject *objeto, QEvent *evento) {
    // Accepting the ShortcutOverride makes Esc arrive as a key press instead of firing a shortcut
    // elsewhere; only that key press closes the window.
    if (evento->type() == QEvent::ShortcutOverride || evento->type() == QEvent::KeyPress) {
        if (static_cast<QKeyEvent *>(evento)->key() == Qt::Key_Escape) {
            if (evento->type() == QEvent::KeyPress)
                close();
            evento->accept();
            return true;
        }
    }
    return QWidget::eventFilter(objeto, evento);
}

void frmAjuda::keyPressEvent(QKeyEvent *evento) {
    if (evento->key() == Qt::Key_Escape)
        close();
    else
        QWidget::keyPressEvent(evento);
}

void frmAjuda::MostraTopico(int numero) {
    contexto = numero;
    const QUrl endereco = EnderecoAjuda(numero);
    if (endereco.isEmpty()) {
        navegador->setHtml(QString("<p>Tópico de ajuda %1 não encontrado.</p>").arg(numero));
        return;
    }
    navegador->setSource(endereco);
}

void ExibeAjuda(QWidget *janela, int contexto) {
    // The parent is fixed by the first call; later calls from other windows reuse the same help
    // window.
    if (!janelaAjuda)
        janelaAjuda = new frmAjuda(janela ? janela->window() : nullptr);
    janelaAjuda->MostraTopico(contexto);
    janelaAjuda->show();
    janelaAjuda->raise();
    janelaAjuda->activateWindow();
}

frmAjuda *JanelaAjuda() {
    return janelaAjuda;
}

void FechaAjuda() {
    if (janelaAjuda)
        janelaAjuda->close();
}

} // namespace zovi
