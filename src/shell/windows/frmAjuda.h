#pragma once

#include <QWidget>

class QTextBrowser;

namespace zovi {

// The help window: the help pages shown at a context number's topic.
class frmAjuda : public QWidget {
    Q_OBJECT

public:
    explicit frmAjuda(QWidget *parent = nullptr);

    void MostraTopico(int contexto);
    int ContextoExibido() const { return contexto; }
    QTextBrowser *Navegador() const { return navegador; }

protected:
    bool eventFilter(QObject *objeto, QEvent *evento) override;
    void keyPressEvent(QKeyEvent *evento) override;

private:
    QTextBrowser *navegador = nullptr;
    int contexto = -1;
};

// Opens the help at the topic with that context number, over the given window.
void ExibeAjuda(QWidget *janela, int contexto);

// The help window when one is open.
frmAjuda *JanelaAjuda();
void FechaAjuda();

} // namespace zovi
