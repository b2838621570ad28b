#pragma once

#include "platform/progresso.h"

#include <QWidget>

class QLabel;
class QProgressBar;
class QTimer;

namespace zovi {

// The splash window: shown first, it runs the start-up sequence one second after it appears
// and is unloaded by the main window's load. It shows the progress of a long start-up step (the
// full check of the database after a run that did not end cleanly) under its logo.
class frmAbertura : public QWidget, public Progresso {
    Q_OBJECT

public:
    explicit frmAbertura(QWidget *parent = nullptr);

    // Shrinks the logo to nothing about its centre.
    void AnimaAbertura();
    void Timer1_Timer();

    void DefineLegenda(const QString &legenda) override;
    void DefineValor(int valor) override;

protected:
    void closeEvent(QCloseEvent *evento) override;
    void keyPressEvent(QKeyEvent *evento) override;
    void mousePressEvent(QMouseEvent *evento) override;

private:
    void Form_Load();

    QLabel *Picture4 = nullptr;
    QLabel *Image1 = nullptr;
    QLabel *Picture2 = nullptr;
    QTimer *Timer1 = nullptr;
    QLabel *lblProgresso = nullptr;
    QProgressBar *barraProgresso = nullptr;
};

} // namespace zovi
